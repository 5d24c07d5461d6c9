#pragma once
// Runs code as on a disk that takes only so many bytes more: the process's file size limit
// is lowered for the while, and a write past it fails (SIGXFSZ ignored) instead of ending
// the process.
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace testing_support {

template <typename Run>
void withFileSizeLimit(rlim_t bytes, Run&& run)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    run();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
}

}  // namespace testing_support
