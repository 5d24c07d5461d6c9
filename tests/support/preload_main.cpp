// Main of a test program that runs with the file system shim preloaded: the program starts
// itself again with the shim in LD_PRELOAD (after a sanitizer's runtime, which must come
// first), then runs its tests headless. The tools the tests start run without it.
#include "tests/support/file_system_shim.h"
#include "tests/support/skip_policy.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <string>
#include <unistd.h>

namespace {

// The path of a sanitizer's runtime loaded in this process; empty when there is none.
std::string sanitizerRuntime()
{
    std::string found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/libasan.so") || std::strstr(name, "/libtsan.so"))) {
                *static_cast<std::string*>(out) = name;
                return 1;
            }
            return 0;
        },
        &found);
    return found;
}

}  // namespace

int main(int argc, char** argv)
{
    constexpr const char* kStarted = "OX_FILE_SYSTEM_SHIM_STARTED";
    if (!testing_support::FileSystemShim::loaded()) {
        if (std::getenv(kStarted)) {
            std::fprintf(stderr, "the file system shim %s could not be preloaded\n", OX_FILE_SYSTEM_SHIM);
            return 1;
        }
        std::string preload = sanitizerRuntime();
        preload += (preload.empty() ? "" : " ") + std::string(OX_FILE_SYSTEM_SHIM);
        if (const char* earlier = std::getenv("LD_PRELOAD"); earlier && *earlier)
            preload += std::string(" ") + earlier;
        setenv("LD_PRELOAD", preload.c_str(), 1);
        setenv(kStarted, "1", 1);
        execv("/proc/self/exe", argv);
        std::perror("starting the test program again");
        return 1;
    }
    // What was preloaded before stays so for the tools the tests start; the rest goes.
    const std::string preload = std::getenv("LD_PRELOAD") ? std::getenv("LD_PRELOAD") : "";
    const size_t shim = preload.find(OX_FILE_SYSTEM_SHIM);
    const std::string earlier =
        shim == std::string::npos ? preload : preload.substr(shim + std::strlen(OX_FILE_SYSTEM_SHIM));
    if (earlier.find_first_not_of(' ') == std::string::npos)
        unsetenv("LD_PRELOAD");
    else
        setenv("LD_PRELOAD", earlier.c_str() + earlier.find_first_not_of(' '), 1);
    unsetenv(kStarted);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::installSkipPolicy();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
