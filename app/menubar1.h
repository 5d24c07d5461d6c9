#pragma once
// The menu bar of the application and of its main window: File, Edit and About.
#include <QMenuBar>
#include <QString>
#include <vector>

class MenuBar1 : public QMenuBar {
    Q_OBJECT
public:
    // One entry of the menu table.
    struct Entry {
        enum Kind { Menu, Item, Separator };
        Kind kind;
        const char* name;      // the key by which handlers and look-ups find the entry
        const char* text;      // "&" marks the mnemonic; "" for a separator
        const char* shortcut;  // a key sequence; "" for none
        // The shortcut works in every window of the application, not only in the one that
        // shows the menu bar (the batch window has none of its own). The editing items'
        // shortcuts stay with that window: a text field elsewhere keeps its own keys.
        bool everyWindow = false;
    };
    // The menus and their entries, in the order in which they are built and shown: each
    // entry belongs to the menu above it.
    static const std::vector<Entry>& table();

    // The one menu bar of the run, made (with its menus) on first use.
    static MenuBar1* instance();

    ~MenuBar1() override;

private:
    MenuBar1();
    void Untitled0();
    void Untitled1();
    void Untitled2();
    // Builds the entries of the menu `menuName` from the table.
    void buildMenu(const char* menuName);

    static MenuBar1* s_implicitInstance;
};
