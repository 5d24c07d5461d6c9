// A shared library that the file tests preload (LD_PRELOAD) to stage what a disk or a file
// system does that a test machine's own does not: no rename that refuses to replace and no
// hard links (an exFAT stick), a disk that fills up, a failing sync or close, a write that
// loses data, a file that appears under a name just before it is taken. It only touches
// files in the one folder a test names, and does nothing until a test sets it up through
// tests/support/file_system_shim.h, which finds the ox_shim_ functions in the process.
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct State {
    std::string folder;  // with a trailing "/"
    bool noReplaceRenameMissing = false;
    long long room = -1;
    long long lostTail = 0;
    int fsyncError = 0;
    int closeError = 0;
    int renameError = 0;
    std::string plantPath, plantContent;
    std::string events;
};

std::mutex g_mutex;
State g_state;
std::atomic<bool> g_active{false};

// Whether `path` is the folder or lies in it.
bool concerns(const State& s, const std::string& path)
{
    return !s.folder.empty()
           && (path.compare(0, s.folder.size(), s.folder) == 0 || path + "/" == s.folder);
}

std::string pathOf(int fd)
{
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, size_t(n)) : std::string();
}

// The absolute form of `path`, taken from the folder `dirfd` (the program's own paths are
// absolute already).
std::string absolute(int dirfd, const char* path)
{
    if (path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    const std::string base =
        dirfd == AT_FDCWD ? std::string(::getcwd(cwd, sizeof cwd) ? cwd : "") : pathOf(dirfd);
    return base + "/" + path;
}

// Before a name is taken: the planted file appears there, once.
void plantBefore(State& s, const std::string& destination)
{
    if (s.plantPath.empty() || destination != s.plantPath)
        return;
    const int fd = ::open(s.plantPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        // The stood-in calls would wait for the lock held here.
        next<ssize_t (*)(int, const void*, size_t)>("write")(fd, s.plantContent.data(),
                                                            s.plantContent.size());
        next<int (*)(int)>("close")(fd);
    }
    s.plantPath.clear();
}

// A name about to be taken by a rename or a link: the event recorded, the planted file
// made. The error to fail the call with, or 0.
int beforePlacing(const char* call, int dirfd, const char* destination, bool refused)
{
    if (!g_active.load())
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string dst = absolute(dirfd, destination);
    if (!concerns(g_state, dst))
        return 0;
    g_state.events += std::string(call) + " " + dst + "\n";
    plantBefore(g_state, dst);
    return refused ? (std::strcmp(call, "link") == 0 ? EPERM : EINVAL) : 0;
}

}  // namespace

extern "C" {

// ---- The test's side ---------------------------------------------------------------------

void ox_shim_reset(const char* folder)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state = State{};
    if (folder && *folder) {
        g_state.folder = folder;
        if (g_state.folder.back() != '/')
            g_state.folder += '/';
    }
    g_active.store(!g_state.folder.empty());
}

void ox_shim_no_noreplace_rename(int on)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.noReplaceRenameMissing = on != 0;
}

void ox_shim_disk_room(long long bytes)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.room = bytes;
}

void ox_shim_lose_tail(long long bytes)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.lostTail = bytes;
}

void ox_shim_fail(const char* call, int error)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (std::strcmp(call, "fsync") == 0)
        g_state.fsyncError = error;
    else if (std::strcmp(call, "close") == 0)
        g_state.closeError = error;
    else if (std::strcmp(call, "rename") == 0)
        g_state.renameError = error;
}

void ox_shim_plant(const char* path, const char* content)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state.plantPath = path;
    g_state.plantContent = content;
}

int ox_shim_events(char* out, int size)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const int n = int(g_state.events.size());
    if (out && size > n)
        std::memcpy(out, g_state.events.c_str(), size_t(n) + 1);
    return n;
}

// ---- The calls it stands in for ----------------------------------------------------------

ssize_t write(int fd, const void* buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (!g_active.load() || count == 0)
        return real(fd, buffer, count);
    std::unique_lock<std::mutex> lock(g_mutex);
    if (!concerns(g_state, pathOf(fd)))
        return (lock.unlock(), real(fd, buffer, count));
    size_t taken = count;
    if (g_state.room >= 0) {
        if (g_state.room == 0) {
            errno = ENOSPC;
            return -1;
        }
        taken = std::min<size_t>(count, size_t(g_state.room));
        g_state.room -= (long long)taken;
    }
    // A file system that loses the end of what it was given, and says it wrote it all.
    const size_t lost = std::min<size_t>(taken, size_t(g_state.lostTail));
    lock.unlock();
    const ssize_t n = real(fd, buffer, taken - lost);
    return n < 0 || lost == 0 ? n : n + ssize_t(lost);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (g_active.load()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        const std::string path = pathOf(fd);
        if (concerns(g_state, path)) {
            struct stat st;
            const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
            g_state.events += std::string(folder ? "fsync-folder " : "fsync ") + path + "\n";
            if (g_state.fsyncError && !folder) {
                errno = g_state.fsyncError;
                return -1;
            }
        }
    }
    return real(fd);
}

int close(int fd)
{
    static const auto real = next<int (*)(int)>("close");
    int error = 0;
    if (g_active.load()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        struct stat st;
        if (g_state.closeError && concerns(g_state, pathOf(fd)) && ::fstat(fd, &st) == 0
            && S_ISREG(st.st_mode) && (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY)
            error = g_state.closeError;
    }
    const int result = real(fd);
    if (error) {
        errno = error;
        return -1;
    }
    return result;
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags)
{
    static const auto real =
        next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        refused = flags != 0 && g_state.noReplaceRenameMissing;
    }
    if (const int e = beforePlacing("renameat2", newdirfd, newpath, refused)) {
        errno = e;
        return -1;
    }
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

int rename(const char* oldpath, const char* newpath)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    beforePlacing("rename", AT_FDCWD, newpath, false);
    if (g_active.load()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_state.renameError && concerns(g_state, absolute(AT_FDCWD, newpath))) {
            errno = g_state.renameError;
            return -1;
        }
    }
    return real(oldpath, newpath);
}

int link(const char* oldpath, const char* newpath)
{
    static const auto real = next<int (*)(const char*, const char*)>("link");
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        refused = g_state.noReplaceRenameMissing;
    }
    if (const int e = beforePlacing("link", AT_FDCWD, newpath, refused)) {
        errno = e;
        return -1;
    }
    return real(oldpath, newpath);
}

int linkat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, int flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    bool refused = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        refused = g_state.noReplaceRenameMissing;
    }
    if (const int e = beforePlacing("link", newdirfd, newpath, refused)) {
        errno = e;
        return -1;
    }
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

}  // extern "C"
