#pragma once
// The file tests' stand-in for a disk and its file system (file_system_shim.cpp), preloaded
// into the test program by preload_main.cpp and set up through FileSystemShim. It acts on
// the files of one folder only: a disk that fills up, a sync, close or rename that fails,
// a write that loses data, a file system without a rename that refuses to replace and
// without hard links (exFAT), a file that appears under a name just before it is taken.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace testing_support {

// The shim for the life of the object, acting on `folder`.
class FileSystemShim {
public:
    // Whether the shim is loaded in this process.
    static bool loaded() { return dlsym(RTLD_DEFAULT, "ox_shim_reset") != nullptr; }

    // From now on, acts on the files in `folder`, nothing staged yet.
    explicit FileSystemShim(const QString& folder)
    {
        EXPECT_TRUE(loaded()) << "the file system shim is not preloaded";
        call<void (*)(const char*)>("ox_shim_reset", folder.toLocal8Bit().constData());
    }
    ~FileSystemShim() { call<void (*)(const char*)>("ox_shim_reset", nullptr); }
    FileSystemShim(const FileSystemShim&) = delete;
    FileSystemShim& operator=(const FileSystemShim&) = delete;

    // renameat2 with flags fails with EINVAL, link and linkat with EPERM.
    void withoutNoReplaceRename() { call<void (*)(int)>("ox_shim_no_noreplace_rename", 1); }
    // The disk takes `bytes` more: a write past that writes what fits, and the next fails
    // with ENOSPC.
    void diskRoom(long long bytes) { call<void (*)(long long)>("ox_shim_disk_room", bytes); }
    // Each write loses its last `bytes` bytes and says it wrote them all.
    void loseTail(long long bytes) { call<void (*)(long long)>("ox_shim_lose_tail", bytes); }
    // "fsync" (of a file, not of the folder), "close" (of a file open for writing) or
    // "rename" fails with `error`; close still closes.
    void fail(const char* what, int error) { call<void (*)(const char*, int)>("ox_shim_fail", what, error); }
    // A file with `content` appears at `path` just before something is renamed or linked
    // there.
    void plant(const QString& path, const QByteArray& content)
    {
        call<void (*)(const char*, const char*)>("ox_shim_plant", path.toLocal8Bit().constData(),
                                                  content.constData());
    }
    // What was done in the folder, in order: "fsync PATH", "fsync-folder PATH",
    // "renameat2 PATH", "rename PATH", "link PATH".
    QStringList events() const
    {
        const auto get = reinterpret_cast<int (*)(char*, int)>(dlsym(RTLD_DEFAULT, "ox_shim_events"));
        if (!get)
            return {};
        QByteArray text(get(nullptr, 0) + 1, '\0');
        get(text.data(), int(text.size()));
        return QString::fromLocal8Bit(text.constData()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    template <typename F, typename... Args>
    static void call(const char* name, Args... args)
    {
        if (auto f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name)))
            f(args...);
    }
};

}  // namespace testing_support
