#pragma once
// The application object: the application's menu bar and the menu handlers, registered by
// the name of the menu item that runs them.
#include <QAction>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QMenuBar;

class App : public QObject {
    Q_OBJECT
public:
    App();
    ~App() override;

    // The registered application object; null before start-up registered one.
    static App* instance();
    // Makes `app` the application object.
    static void registerAppObject(App* app);

    QMenuBar* MenuBar() const { return menuBar_; }
    void setMenuBar(QMenuBar* bar);

    // When the entry `name` of the menu bar is chosen, `handler` runs; its result tells
    // whether the choice was handled.
    using MenuHandler = std::function<bool()>;
    void _AddMenuHandler(const QString& name, MenuHandler handler);
    bool hasMenuHandler(const QString& name) const { return handlers_.contains(name); }

    // The menu handlers.
    bool _SaveVendor_Action();
    bool _SetupPageSetup_Action();

private:
    // Runs the handler registered for `name`; false when there is none.
    bool runMenuHandler(const QString& name);
    // The Edit menu's standard items act on the focused text field; "&Quit" quits.
    void connectStandardItems();
    // The Edit items that change a text are enabled unless the focus is in a read-only
    // field (a label data field), where they would do nothing.
    void updateEditItems();

    QMenuBar* menuBar_ = nullptr;
    QList<QPointer<QAction>> textChangingItems_;
    QHash<QString, MenuHandler> handlers_;
    static App* s_app;
};
