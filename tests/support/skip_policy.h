#pragma once
// What a skipped test means. Locally a skip stays a skip, its reason shown with it. When
// the environment variable CI is set (to anything but "", "0" or "false"), a skipped test
// fails instead: a test that cannot run there has not passed. Its program then exits
// non-zero and names the test and the reason, and prints no "[  SKIPPED ]" line (which
// ctest would read as a skip).
namespace testing_support {

// True when CI is set as above.
bool skipsFail();

// Installs the policy in this test program; call it after InitGoogleTest.
void installSkipPolicy();

}  // namespace testing_support
