// A test program whose tests skip in every way a test can, for the test of the skip policy.
// Not a test of its own: ctest never runs it.
#include <gtest/gtest.h>

TEST(Probe, Passes) {}

TEST(Probe, SkipsInItsBody)
{
    GTEST_SKIP() << "the reason given in the body";
}

class ProbeSetUp : public ::testing::Test {
protected:
    void SetUp() override { GTEST_SKIP() << "the reason given in SetUp"; }
};

TEST_F(ProbeSetUp, SkipsInSetUp) {}
