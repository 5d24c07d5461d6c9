// Start-up, the menu bar and its handlers.
#include "app/app.h"
#include "app/menubar1.h"
#include "app/startup.h"
#include "batch/batch_list_view.h"
#include "batch/batch_print.h"
#include "entry/main_window.h"
#include "platform/folders.h"
#include "print/print_settings.h"
#include "tests/platform/qstring_print.h"
#include "tests/support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The application as start-up leaves it, with its Documents folder in a temporary folder.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        documents = home.filePath(QStringLiteral("Documents"));
        plat::setDocumentsFolder(documents);
        app = app::earlyStartup();
        app::lateStartup();
        window = MainWindow::existing();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        delete MainWindow::existing();
        MainWindow::setMenuBarSource({});
        delete MenuBar1::instance();
        delete app;
        App::registerAppObject(nullptr);
        plat::setDocumentsFolder(QString());
    }

    void activate()
    {
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QByteArray vendorFile() const
    {
        QFile f(QDir(documents).filePath(QStringLiteral("Viv512Vendor.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir home;
    QString documents;
    testing_support::ScriptedDialogs dialogs;
    App* app = nullptr;
    MainWindow* window = nullptr;
};

struct MenuRow {
    const char* menu;
    const char* name;
    const char* text;
    const char* shortcut;
    bool separator = false;
};

TEST_F(AppTest, TheMenuBarHoldsTheMenuTable)
{
    // A separator is a line only: no text beside it.
    const MenuRow expected[] = {
        {"FileMenu", "SetupPageSetup", "Page Setup...", "Ctrl+P"},
        {"FileMenu", "UntitledSeparator0", "", "", true},
        {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q"},
        {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z"},
        {"EditMenu", "UntitledMenu1", "", "", true},
        {"EditMenu", "EditCut", "Cu&t", "Ctrl+X"},
        {"EditMenu", "EditCopy", "&Copy", "Ctrl+C"},
        {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
        {"EditMenu", "EditClear", "&Delete", ""},
        {"EditMenu", "UntitledSeparator", "", "", true},
        {"EditMenu", "SaveVendor", "Save Vendor Data", "Ctrl+I"},
        {"EditMenu", "UntitledMenu0", "", "", true},
        {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A"},
        {"AboutMenu", "AboutRevision14", "Revision 1.4", ""},
    };
    QMenuBar* bar = MenuBar1::instance();
    QStringList menus;
    std::vector<std::string> texts;  // menu, name, text, shortcut of every entry
    std::vector<bool> separators;
    for (QAction* top : bar->actions()) {
        ASSERT_NE(top->menu(), nullptr);
        EXPECT_TRUE(top->isVisible());
        EXPECT_TRUE(top->isEnabled());
        menus << top->objectName() + QLatin1Char('=') + top->text();
        for (QAction* item : top->menu()->actions()) {
            SCOPED_TRACE(item->objectName().toStdString());
            EXPECT_TRUE(item->isVisible());
            EXPECT_EQ(item->menuRole(), item->objectName() == QLatin1String("FileQuit")
                                            ? QAction::QuitRole
                                            : QAction::NoRole);
            texts.push_back(top->objectName().toStdString());
            texts.push_back(item->objectName().toStdString());
            texts.push_back(item->text().toStdString());
            texts.push_back(item->shortcut().toString(QKeySequence::PortableText).toStdString());
            separators.push_back(item->isSeparator());
        }
    }
    EXPECT_EQ(menus, QStringList({"FileMenu=&File", "EditMenu=&Edit", "AboutMenu=About"}));
    ASSERT_EQ(texts.size(), 4 * std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(texts[4 * i], expected[i].menu);
        EXPECT_EQ(texts[4 * i + 1], expected[i].name);
        EXPECT_EQ(texts[4 * i + 2], expected[i].text);
        EXPECT_EQ(texts[4 * i + 3], expected[i].shortcut);
        EXPECT_EQ(separators[i], expected[i].separator);
    }
}

TEST_F(AppTest, OneMenuBarServesTheApplicationAndTheWindow)
{
    QMenuBar* bar = MenuBar1::instance();
    EXPECT_EQ(MenuBar1::instance(), bar);
    EXPECT_EQ(bar->findChildren<QMenu*>().size(), 3);  // built once
    EXPECT_EQ(app->MenuBar(), bar);
    EXPECT_EQ(App::instance(), app);
    EXPECT_EQ(window->menuWidget(), bar);
    EXPECT_EQ(window->SaveVendor(), bar->findChild<QAction*>("SaveVendor"));
    EXPECT_EQ(window->FileMenu()->menu()->title(), QStringLiteral("&File"));
    EXPECT_EQ(window->FileQuit()->menuRole(), QAction::QuitRole);
    EXPECT_TRUE(app->hasMenuHandler("SaveVendor"));
    EXPECT_TRUE(app->hasMenuHandler("SetupPageSetup"));
    EXPECT_FALSE(app->hasMenuHandler("FileQuit"));
}

TEST_F(AppTest, TheContentAreaLiesUnderTheMenuBar)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const int barHeight = window->menuWidget()->height();
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(window->centralWidget()->geometry(), QRect(0, barHeight, 648, 670));
    EXPECT_EQ(window->size(), QSize(648, 670 + barHeight));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->Calculate->isEnabled());  // opened
}

TEST_F(AppTest, Revision14IsEnabledWheneverAMenuIsShown)
{
    QAction* revision = window->AboutRevision14();
    ASSERT_NE(revision, nullptr);
    for (QAction* menu : {window->FileMenu(), window->EditMenu(), window->AboutMenu()}) {
        revision->setEnabled(false);
        emit menu->menu()->aboutToShow();
        EXPECT_TRUE(revision->isEnabled()) << menu->objectName().toStdString();
    }
}

// Choosing "Revision 1.4" does nothing: no dialog, no file, the form as it was, and the run
// goes on (the event loop ends only by the test's own timer).
TEST_F(AppTest, Revision14DoesNothing)
{
    window->TestData->click();
    window->Calculate->click();
    const auto form = [this] {
        QStringList state;
        for (QLineEdit* f : window->centralWidget()->findChildren<QLineEdit*>())
            state << f->objectName() + u'=' + f->text();
        state << window->ErrMess->text() << QString::number(window->ErrMess->isVisible())
              << QString::number(window->Calculate->isEnabled())
              << QString::number(window->ProdLocPrefix->currentIndex())
              << QString::number(window->RecLoc->currentIndex());
        return state;
    };
    const QStringList before = form();
    Module1::gPrintSettings.clear();

    QTimer goOn;
    goOn.setSingleShot(true);
    QObject::connect(&goOn, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    goOn.start(200);
    QAction* revision = window->AboutRevision14();
    QTimer::singleShot(0, revision, [revision] { revision->trigger(); });
    EXPECT_EQ(QCoreApplication::exec(), 7);

    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(vendorFile(), QByteArray("<missing>"));
    EXPECT_TRUE(Module1::gPrintSettings.isEmpty());
    EXPECT_EQ(form(), before);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AppTest, SaveVendorDataFromTheMenuAndItsShortcut)
{
    window->VendorID->setText(QStringLiteral(" 7325 "));
    window->Made_In->setText(QStringLiteral("US MO"));
    window->SaveVendor()->trigger();
    // The Documents folder did not exist yet: it was made.
    EXPECT_EQ(vendorFile(), QByteArray("VendorID:, 7325 \nMade_In:,US MO\n"));
    EXPECT_EQ(window->pVendorID, QStringLiteral(" 7325 "));  // untrimmed for this run
    EXPECT_EQ(window->pMadeIn, QStringLiteral("US MO"));

    activate();
    window->VendorID->setFocus();
    window->VendorID->setText(QStringLiteral("8"));
    QTest::keyClick(window->VendorID, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(vendorFile(), QByteArray("VendorID:,8\nMade_In:,US MO\n"));
    EXPECT_EQ(window->pVendorID, QStringLiteral("8"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(AppTest, AFailedSaveIsReportedAndForgetsNothing)
{
    ASSERT_TRUE(app->_SaveVendor_Action());
    window->VendorID->setText(QStringLiteral("NEW"));
    // A folder now stands where the file must go.
    QFile::remove(QDir(documents).filePath(QStringLiteral("Viv512Vendor.txt")));
    QDir().mkpath(QDir(documents).filePath(QStringLiteral("Viv512Vendor.txt")));
    window->pVendorID = QStringLiteral("OLD");
    EXPECT_FALSE(app->_SaveVendor_Action());
    EXPECT_EQ(dialogs.messages(), std::vector<QString>{"The Vendor file could not be created!"});
    EXPECT_EQ(window->pVendorID, QStringLiteral("OLD"));
    window->StartOver->click();
    EXPECT_EQ(window->VendorID->text(), QStringLiteral("OLD"));
}

TEST_F(AppTest, PageSetupRunsItsHandler)
{
    // The menu item and its shortcut reach the page setup dialog; only a confirmed choice
    // is kept.
    Module1::gPrintSettings.clear();
    dialogs.cancel();
    window->SetupPageSetup()->trigger();
    EXPECT_EQ(dialogs.kinds(), std::vector<QString>{"pageSetup"});
    EXPECT_TRUE(Module1::gPrintSettings.isEmpty());
    dialogs.confirm();
    window->SetupPageSetup()->trigger();
    EXPECT_FALSE(Module1::gPrintSettings.isEmpty());
    Module1::gPrintSettings.clear();
    activate();
    dialogs.confirm();
    QTest::keyClick(window->US_SKU, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"pageSetup", "pageSetup", "pageSetup"}));
    EXPECT_FALSE(Module1::gPrintSettings.isEmpty());
    EXPECT_EQ(vendorFile(), QByteArray("<missing>"));
    // Handled whether the dialog is cancelled or confirmed.
    dialogs.cancel();
    EXPECT_TRUE(app->_SetupPageSetup_Action());
    dialogs.confirm();
    EXPECT_TRUE(app->_SetupPageSetup_Action());
    Module1::gPrintSettings.clear();
}

TEST_F(AppTest, TheEditItemsActOnTheFocusedField)
{
    activate();
    QClipboard* clipboard = QApplication::clipboard();
    window->US_SKU->setText(QStringLiteral("399EGC"));
    window->US_SKU->setFocus();
    // Copy takes the selection and leaves the field as it was.
    window->US_SKU->setSelection(0, 3);
    window->EditCopy()->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("399"));
    EXPECT_EQ(window->US_SKU->text(), QStringLiteral("399EGC"));
    window->EditSelectAll()->trigger();
    window->EditCut()->trigger();
    EXPECT_EQ(window->US_SKU->text(), QString());
    EXPECT_EQ(clipboard->text(), QStringLiteral("399EGC"));
    window->EditPaste()->trigger();
    window->EditPaste()->trigger();
    EXPECT_EQ(window->US_SKU->text(), QStringLiteral("399EGC399EGC"));
    window->EditUndo()->trigger();
    EXPECT_EQ(window->US_SKU->text(), QStringLiteral("399EGC"));
    // Delete removes the selection, and does nothing without one.
    window->US_SKU->setCursorPosition(0);
    window->EditClear()->trigger();
    EXPECT_EQ(window->US_SKU->text(), QStringLiteral("399EGC"));
    window->US_SKU->setCursorPosition(3);
    window->EditClear()->trigger();
    EXPECT_EQ(window->US_SKU->text(), QStringLiteral("399EGC"));
    window->US_SKU->setSelection(1, 2);
    window->EditClear()->trigger();
    EXPECT_EQ(window->US_SKU->text(), QStringLiteral("3EGC"));
    window->EditSelectAll()->trigger();
    window->EditClear()->trigger();
    EXPECT_EQ(window->US_SKU->text(), QString());
}

// The batch window has no menu bar of its own, but the application's commands keep their
// shortcuts while it is active, with the handlers of the menu bar.
class BatchWindowShortcutTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window->PrintBatch->click();
        batchWindow = batch::BatchPrint::instance();
        ASSERT_NE(batchWindow, nullptr);
        QApplication::setActiveWindow(batchWindow);
        ASSERT_TRUE(QTest::qWaitForWindowActive(batchWindow));
    }
    void TearDown() override
    {
        if (batchWindow)
            batchWindow->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppTest::TearDown();
    }
    QPointer<batch::BatchPrint> batchWindow;
};

TEST_F(BatchWindowShortcutTest, PageSetupSaveVendorDataAndQuit)
{
    EXPECT_EQ(batchWindow->findChild<QMenuBar*>(), nullptr);
    QWidget* list = batchWindow->Listbox2;

    Module1::gPrintSettings.clear();
    dialogs.confirm();
    QTest::keyClick(list, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.kinds(), std::vector<QString>{"pageSetup"});
    EXPECT_FALSE(Module1::gPrintSettings.isEmpty());
    Module1::gPrintSettings.clear();

    window->VendorID->setText(QStringLiteral("732515"));
    window->Made_In->setText(QStringLiteral("US MO"));
    QTest::keyClick(list, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(vendorFile(), QByteArray("VendorID:,732515\nMade_In:,US MO\n"));
    EXPECT_EQ(window->pVendorID, QStringLiteral("732515"));

    // Ctrl+Q ends the event loop with the exit code 0; were it dead, the fallback would end
    // it with 1.
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    fallback.start(5000);
    QTimer::singleShot(0, list, [list] { QTest::keyClick(list, Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(dialogs.kinds(), std::vector<QString>{"pageSetup"});
}

TEST_F(BatchWindowShortcutTest, ACellEditorKeepsItsOwnEditingKeys)
{
    batchWindow->list().addRow();
    batchWindow->list().setCell(0, 0, QStringLiteral("399EGC"));
    const QModelIndex cell = batchWindow->list().index(0, 0);
    QTest::mouseClick(batchWindow->Listbox2->viewport(), Qt::LeftButton, {},
                      batchWindow->Listbox2->visualRect(cell).center());
    auto* editor = qobject_cast<QLineEdit*>(batchWindow->Listbox2->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();

    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("399EGC"));
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("399EGC"));
    editor->setSelection(3, 3);
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("399"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("EGC"));
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("EGC399"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("399"));
    EXPECT_TRUE(dialogs.shown.empty());
}

// The label data fields, as "Calculate" leaves them for the sample product.
class LabelDataTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        activate();
        window->TestData->click();
        window->Calculate->click();
        fields = {window->US_StockNum, window->NumSpaces, window->WQ, window->Destination,
                  window->DC};
        for (QLineEdit* f : fields)
            ASSERT_FALSE(f->text().isEmpty()) << f->objectName().toStdString();
    }
    std::vector<QLineEdit*> fields;
};

TEST_F(LabelDataTest, ACalculatedValueIsCopiedFromItsOwnField)
{
    QClipboard* clipboard = QApplication::clipboard();
    for (QLineEdit* f : fields) {
        SCOPED_TRACE(f->objectName().toStdString());
        // The SKU field holds a selection of its own, which must not be the one copied.
        window->US_SKU->setFocus();
        window->US_SKU->setSelection(1, 9);
        QTest::mouseDClick(f, Qt::LeftButton);  // selects the value, a single word
        EXPECT_EQ(QApplication::focusWidget(), f);
        EXPECT_EQ(f->selectedText(), f->text());
        clipboard->clear();
        QTest::keyClick(f, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), f->text());
        clipboard->clear();
        window->EditCopy()->trigger();
        EXPECT_EQ(clipboard->text(), f->text());
    }
}

// The Edit menu as it opens: Undo, Cut, Paste and Delete, which would do nothing in a label
// data field, are shown disabled while the focus is in one; Copy and Select All stay enabled.
// Back in a field that can be typed in, all are enabled.
TEST_F(LabelDataTest, TheEditMenuShowsTheItemsThatWouldChangeALabelDataFieldDisabled)
{
    QMenu* menu = window->EditMenu()->menu();
    const std::vector<QAction*> changing{window->EditUndo(), window->EditCut(),
                                         window->EditPaste(), window->EditClear()};
    const std::vector<QAction*> reading{window->EditCopy(), window->EditSelectAll()};
    const auto expectShown = [&](bool changingEnabled) {
        emit menu->aboutToShow();
        for (QAction* item : changing)
            EXPECT_EQ(item->isEnabled(), changingEnabled) << item->objectName().toStdString();
        for (QAction* item : reading)
            EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    };
    for (QLineEdit* f : fields) {
        SCOPED_TRACE(f->objectName().toStdString());
        QTest::mouseClick(f, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), f);
        expectShown(false);
        QTest::mouseClick(window->US_SKU, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), window->US_SKU);
        expectShown(true);
    }
}

TEST_F(LabelDataTest, NeitherKeysNorTheEditMenuChangeALabelDataField)
{
    QClipboard* clipboard = QApplication::clipboard();
    for (QLineEdit* f : fields) {
        SCOPED_TRACE(f->objectName().toStdString());
        const QString value = f->text();
        QTest::mouseClick(f, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), f);
        clipboard->setText(QStringLiteral("PASTED"));
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Delete, {}},
            {Qt::Key_Backspace, {}},          {Qt::Key_7, {}},
        };
        for (const auto& [key, modifiers] : keys) {
            f->selectAll();
            QTest::keyClick(f, key, modifiers);
            EXPECT_EQ(f->text(), value) << QKeySequence(key | modifiers).toString().toStdString();
        }
        for (QAction* item : {window->EditPaste(), window->EditCut(), window->EditClear(),
                              window->EditUndo()}) {
            f->selectAll();
            item->trigger();
            EXPECT_EQ(f->text(), value) << item->objectName().toStdString();
        }
        EXPECT_EQ(clipboard->text(), QStringLiteral("PASTED"));
    }
}

}  // namespace
