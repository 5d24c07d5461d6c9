#pragma once
// What the catalogue of bad input shares: the batch window opened as a user opens it, with
// its CSV files made in a temporary folder and the dialogs answered by the scripted
// stand-in; bytes that are not text; and the count of open file handles.
#include "batch/batch_print.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "print/print_settings.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/scripted_dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace hardening {

// The scripted dialogs, with a hook that runs right after the open-file dialog has given
// its answer and before the program reads the file.
class Dialogs : public testing_support::ScriptedDialogs {
public:
    std::function<void(const QString& path)> afterFileChosen;

    std::optional<QString> openFile(const QString& filter, const QString& firstFolder,
                                    const QString& title) override
    {
        std::optional<QString> path = ScriptedDialogs::openFile(filter, firstFolder, title);
        if (path && afterFileChosen)
            afterFileChosen(*path);
        return path;
    }
};

// `size` bytes that are no text: every byte value, NUL included, in a fixed pseudo-random
// order, so that a failure can be repeated.
inline QByteArray binaryBytes(qsizetype size, quint32 seed = 12345)
{
    QByteArray out(size, Qt::Uninitialized);
    quint32 x = seed;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        out[i] = char(x >> 24);
    }
    return out;
}

// What the process's file handles point to (files, pipes, sockets), one entry a handle.
inline QStringList openFileHandles()
{
    const QDir fds(QStringLiteral("/proc/self/fd"));
    QStringList out;
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        out << QFile::symLinkTarget(fds.filePath(fd));
    out.sort();
    return out;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The batch window as "Batch Print" opens it, with the clock in 2024.
class BatchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        plat::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
        plat::setDesktopFolder(folder.path());
        Module1::gPrintSettings.clear();
        Module1::g_PageSetup.reset();
        Module1::FirstPrint = false;
        w = batch::BatchPrint::open({});
    }
    void TearDown() override
    {
        if (batch::BatchPrint* open = batch::BatchPrint::instance())
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        plat::setClock({});
        plat::setDesktopFolder({});
        Module1::gPrintSettings.clear();
        Module1::g_PageSetup.reset();
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    // Writes `bytes` to a CSV file and reads it with "Read CSV", header box as given.
    void importBytes(const QByteArray& bytes, bool header = false,
                     const QString& name = QStringLiteral("rows.csv"))
    {
        writeBytes(path(name), bytes);
        importFile(path(name), header);
    }
    void importFile(const QString& file, bool header = false)
    {
        w->CheckBox1->setChecked(header);
        dialogs.chooseFile(file);
        w->ReadCSV1->click();
    }

    QStringList statuses() const
    {
        QStringList out;
        for (int r = 0; r < w->list().listCount(); ++r)
            out << w->list().cell(r, batch::kStatusColumn);
        return out;
    }
    QStringList rowCells(int row) const
    {
        QStringList out;
        for (int c = 0; c < batch::kColumnCount; ++c)
            out << w->list().cell(row, c);
        return out;
    }

    QTemporaryDir folder;
    Dialogs dialogs;
    batch::BatchPrint* w = nullptr;
};

}  // namespace hardening
