#include "app/menubar1.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

MenuBar1* MenuBar1::s_implicitInstance = nullptr;

const std::vector<MenuBar1::Entry>& MenuBar1::table()
{
    static const std::vector<Entry> entries = {
        {Entry::Menu, "FileMenu", "&File", ""},
        {Entry::Item, "SetupPageSetup", "Page Setup...", "Ctrl+P", true},
        {Entry::Separator, "UntitledSeparator0", "", ""},
        {Entry::Item, "FileQuit", "&Quit", "Ctrl+Q", true},
        {Entry::Menu, "EditMenu", "&Edit", ""},
        {Entry::Item, "EditUndo", "&Undo", "Ctrl+Z"},
        {Entry::Separator, "UntitledMenu1", "", ""},
        {Entry::Item, "EditCut", "Cu&t", "Ctrl+X"},
        {Entry::Item, "EditCopy", "&Copy", "Ctrl+C"},
        {Entry::Item, "EditPaste", "&Paste", "Ctrl+V"},
        {Entry::Item, "EditClear", "&Delete", ""},
        {Entry::Separator, "UntitledSeparator", "", ""},
        {Entry::Item, "SaveVendor", "Save Vendor Data", "Ctrl+I", true},
        {Entry::Separator, "UntitledMenu0", "", ""},
        {Entry::Item, "EditSelectAll", "Select &All", "Ctrl+A"},
        {Entry::Menu, "AboutMenu", "About", ""},
        {Entry::Item, "AboutRevision14", "Revision 1.4", ""},
    };
    return entries;
}

MenuBar1* MenuBar1::instance()
{
    if (!s_implicitInstance)
        s_implicitInstance = new MenuBar1;
    return s_implicitInstance;
}

MenuBar1::MenuBar1()
{
    setObjectName(QStringLiteral("MenuBar1"));
    Untitled0();
    Untitled1();
    Untitled2();
}

MenuBar1::~MenuBar1()
{
    if (s_implicitInstance == this)
        s_implicitInstance = nullptr;
}

void MenuBar1::Untitled0() { buildMenu("FileMenu"); }
void MenuBar1::Untitled1() { buildMenu("EditMenu"); }
void MenuBar1::Untitled2() { buildMenu("AboutMenu"); }

void MenuBar1::buildMenu(const char* menuName)
{
    const auto& entries = table();
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.kind == Entry::Menu && qstrcmp(e.name, menuName) == 0;
    });
    if (it == entries.end())
        return;

    auto* menu = new QMenu(QString::fromUtf8(it->text), this);
    menu->setObjectName(QString::fromLatin1(it->name));
    menu->menuAction()->setObjectName(QString::fromLatin1(it->name));
    addMenu(menu);

    for (++it; it != entries.end() && it->kind != Entry::Menu; ++it) {
        auto* action = new QAction(QString::fromUtf8(it->text), menu);
        action->setObjectName(QString::fromLatin1(it->name));
        if (it->kind == Entry::Separator)
            action->setSeparator(true);  // a line only: a style draws a separator's text too
        if (*it->shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(it->shortcut)));
        if (it->everyWindow)
            action->setShortcutContext(Qt::ApplicationShortcut);
        if (qstrcmp(it->name, "FileQuit") == 0)
            action->setMenuRole(QAction::QuitRole);
        else
            action->setMenuRole(QAction::NoRole);
        menu->addAction(action);
    }
}
