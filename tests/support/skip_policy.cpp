#include "tests/support/skip_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

namespace testing_support {

namespace {

// Stands in front of the result printer and hands it every event. With CI set, a test
// that ends skipped gets a failure first, so that the printer, and the test's result, see
// a failed test.
class SkipsFail : public ::testing::TestEventListener {
public:
    explicit SkipsFail(::testing::TestEventListener* printer) : printer_(printer) {}

    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        // Called under GoogleTest's lock: nothing here may ask GoogleTest anything.
        if (result.skipped() && result.message() && *result.message())
            reason_ = result.message();
        printer_->OnTestPartResult(result);
    }
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        reason_.clear();
        printer_->OnTestStart(test);
    }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (test.result()->Skipped()) {
            // Still inside the test: the failure counts for it.
            ADD_FAILURE_AT(test.file(), test.line())
                << test.test_suite_name() << "." << test.name()
                << " was skipped, and with CI set a skipped test fails. The reason: "
                << (reason_.empty() ? std::string("none given") : reason_);
        }
        printer_->OnTestEnd(test);
    }

    void OnTestProgramStart(const ::testing::UnitTest& u) override { printer_->OnTestProgramStart(u); }
    void OnTestIterationStart(const ::testing::UnitTest& u, int i) override
    {
        printer_->OnTestIterationStart(u, i);
    }
    void OnEnvironmentsSetUpStart(const ::testing::UnitTest& u) override
    {
        printer_->OnEnvironmentsSetUpStart(u);
    }
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest& u) override
    {
        printer_->OnEnvironmentsSetUpEnd(u);
    }
    void OnTestSuiteStart(const ::testing::TestSuite& s) override { printer_->OnTestSuiteStart(s); }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
    void OnTestCaseStart(const ::testing::TestCase& s) override { printer_->OnTestCaseStart(s); }
    void OnTestCaseEnd(const ::testing::TestCase& s) override { printer_->OnTestCaseEnd(s); }
#endif
    void OnTestDisabled(const ::testing::TestInfo& t) override { printer_->OnTestDisabled(t); }
    void OnTestSuiteEnd(const ::testing::TestSuite& s) override { printer_->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest& u) override
    {
        printer_->OnEnvironmentsTearDownStart(u);
    }
    void OnEnvironmentsTearDownEnd(const ::testing::UnitTest& u) override
    {
        printer_->OnEnvironmentsTearDownEnd(u);
    }
    void OnTestIterationEnd(const ::testing::UnitTest& u, int i) override
    {
        printer_->OnTestIterationEnd(u, i);
    }
    void OnTestProgramEnd(const ::testing::UnitTest& u) override { printer_->OnTestProgramEnd(u); }

private:
    std::unique_ptr<::testing::TestEventListener> printer_;
    std::string reason_;  // of the running test's last skip
};

}  // namespace

bool skipsFail()
{
    const char* value = std::getenv("CI");
    if (!value)
        return false;
    std::string v(value);
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return !v.empty() && v != "0" && v != "false";
}

void installSkipPolicy()
{
    if (!skipsFail())
        return;
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    ::testing::TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    if (printer)
        listeners.Append(new SkipsFail(printer));
}

}  // namespace testing_support
