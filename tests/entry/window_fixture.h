#pragma once
// A main window made as start-up makes it (built, then opened), with its Documents folder in
// a temporary folder, a fixed clock and the scripted dialogs.
#include "entry/main_window.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/scripted_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace entry_tests {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        documents = home.filePath(QStringLiteral("Documents"));
        QDir().mkpath(documents);
        plat::setDocumentsFolder(documents);
        setYear(2024);
    }
    void TearDown() override
    {
        window.reset();
        plat::setDocumentsFolder(QString());
        plat::setClock({});
    }

    static void setYear(int year)
    {
        plat::setClock([year] { return QDateTime(QDate(year, 6, 15), QTime(10, 30)); });
    }

    // Builds the window and runs its Open handler.
    MainWindow& open()
    {
        window = std::make_unique<MainWindow>();
        window->Event_Open();
        return *window;
    }

    QString vendorFile() const { return QDir(documents).filePath(QStringLiteral("Viv512Vendor.txt")); }

    void writeVendorFile(const QByteArray& bytes) const
    {
        QFile f(vendorFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray readVendorFile() const
    {
        QFile f(vendorFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Empties a field as a user would (select all, delete), then types `text`.
    static void retype(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(field, text);
    }

    // US_StockNum, NumSpaces, WQ, Destination, DC.
    static QStringList labelData(const MainWindow& w)
    {
        return {w.US_StockNum->text(), w.NumSpaces->text(), w.WQ->text(), w.Destination->text(),
                w.DC->text()};
    }

    QTemporaryDir home;
    QString documents;
    testing_support::ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

}  // namespace entry_tests
