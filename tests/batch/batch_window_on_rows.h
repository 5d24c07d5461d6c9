#pragma once
// The batch window as a user leaves it before "Print Batch": rows read from a CSV file and
// calculated, with Qt's own dialogs answering everything but the open-file dialog, whose
// file is chosen here. Gone, with the run's print settings, when the object goes.
#include "batch/batch_print.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "print/print_settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

namespace testing_support {

class BatchWindowOnRows {
public:
    BatchWindowOnRows() { resetPrintSettings(); }
    ~BatchWindowOnRows()
    {
        if (window) {
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        plat::setDialogs(nullptr);
        plat::setClock({});
        resetPrintSettings();
    }
    BatchWindowOnRows(const BatchWindowOnRows&) = delete;
    BatchWindowOnRows& operator=(const BatchWindowOnRows&) = delete;

    // Opens the window on `rows` (CSV lines without a heading, saved as rows.csv in
    // `folder`), reads and calculates them; "Print Batch" is then enabled.
    void open(const QString& folder, const QByteArray& rows)
    {
        plat::setClock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
        plat::setDialogs(&dialogs_);
        window = batch::BatchPrint::open({});
        dialogs_.path = QDir(folder).filePath(QStringLiteral("rows.csv"));
        QFile f(dialogs_.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rows);
        f.close();
        window->CheckBox1->setChecked(false);
        window->ReadCSV1->click();
        window->CalculateBatch->click();
        ASSERT_TRUE(window->PrintBatch->isEnabled());
    }

    // A new run of the program: no page setup chosen, no batch setup.
    static void resetPrintSettings()
    {
        Module1::gPrintSettings.clear();
        Module1::g_PageSetup.reset();
        Module1::FirstPrint = false;
    }

    batch::BatchPrint* window = nullptr;

private:
    class QtDialogsWithFile : public plat::QtDialogs {
    public:
        std::optional<QString> openFile(const QString&, const QString&, const QString&) override
        {
            return path;
        }
        QString path;
    };
    QtDialogsWithFile dialogs_;
};

}  // namespace testing_support
