#include "app/app.h"

#include "entry/main_window.h"
#include "entry/vendor_file.h"
#include "platform/dialogs.h"
#include "print/print_settings.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

App* App::s_app = nullptr;

App::App() = default;

App::~App()
{
    if (s_app == this)
        s_app = nullptr;
}

App* App::instance() { return s_app; }

void App::registerAppObject(App* app) { s_app = app; }

void App::setMenuBar(QMenuBar* bar)
{
    menuBar_ = bar;
    connectStandardItems();
}

void App::_AddMenuHandler(const QString& name, MenuHandler handler)
{
    const bool first = !handlers_.contains(name);
    handlers_.insert(name, std::move(handler));
    if (!first || !menuBar_)
        return;
    if (QAction* item = menuBar_->findChild<QAction*>(name))
        connect(item, &QAction::triggered, this, [this, name] { runMenuHandler(name); });
}

bool App::runMenuHandler(const QString& name)
{
    const auto it = handlers_.constFind(name);
    if (it == handlers_.constEnd())
        return false;
    return (*it)();
}

void App::connectStandardItems()
{
    if (!menuBar_)
        return;
    const auto onItem = [this](const char* name, auto fn) {
        QAction* item = menuBar_->findChild<QAction*>(QString::fromLatin1(name));
        if (item)
            connect(item, &QAction::triggered, this, fn);
        return item;
    };
    // Runs `op` on the focused text field, if the focus is in one. The items that change a
    // text leave a read-only field (a label data field) alone: only Copy and Select All act
    // on one, and the others are shown disabled there (updateEditItems).
    textChangingItems_.clear();
    const auto onField = [this, onItem](const char* name, bool changesText, auto op) {
        QAction* item = onItem(name, [changesText, op] {
            auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (field && !(changesText && field->isReadOnly()))
                op(field);
        });
        if (item && changesText)
            textChangingItems_ << item;
    };
    onField("EditUndo", true, [](QLineEdit* f) { f->undo(); });
    onField("EditCut", true, [](QLineEdit* f) { f->cut(); });
    onField("EditCopy", false, [](QLineEdit* f) { f->copy(); });
    onField("EditPaste", true, [](QLineEdit* f) { f->paste(); });
    // Delete removes the selection; without one it does nothing (QLineEdit::del() would
    // delete the character after the cursor).
    onField("EditClear", true, [](QLineEdit* f) {
        if (f->hasSelectedText())
            f->del();
    });
    onField("EditSelectAll", false, [](QLineEdit* f) { f->selectAll(); });
    onItem("FileQuit", [] { QCoreApplication::quit(); });

    connect(qApp, &QApplication::focusChanged, this, &App::updateEditItems, Qt::UniqueConnection);
    if (auto* edit = menuBar_->findChild<QMenu*>(QStringLiteral("EditMenu")))
        connect(edit, &QMenu::aboutToShow, this, &App::updateEditItems, Qt::UniqueConnection);
    updateEditItems();
}

void App::updateEditItems()
{
    const auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    const bool readOnly = field && field->isReadOnly();
    for (const QPointer<QAction>& item : std::as_const(textChangingItems_))
        if (item)
            item->setEnabled(!readOnly);
}

bool App::_SaveVendor_Action()
{
    MainWindow* window = MainWindow::instance();
    const entry::VendorData data{window->VendorID->text(), window->Made_In->text()};
    if (!entry::saveVendorFile(data)) {
        plat::dialogs().msgBox(QStringLiteral("The Vendor file could not be created!"));
        return false;
    }
    window->pVendorID = data.vendorId;
    window->pMadeIn = data.madeIn;
    return true;
}

bool App::_SetupPageSetup_Action() { return print::SetupPageSetup_Action(); }
