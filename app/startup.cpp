#include "app/startup.h"

#include "app/app.h"
#include "app/menubar1.h"
#include "app/ox_application.h"
#include "entry/main_window.h"

#include <memory>

namespace app {

App* earlyStartup()
{
    auto* app = new App;
    app->setMenuBar(MenuBar1::instance());
    App::registerAppObject(app);
    // The main window shows the application's menu bar.
    MainWindow::setMenuBarSource([] { return MenuBar1::instance(); });

    app->_AddMenuHandler(QStringLiteral("SaveVendor"), [app] { return app->_SaveVendor_Action(); });
    app->_AddMenuHandler(QStringLiteral("SetupPageSetup"),
                         [app] { return app->_SetupPageSetup_Action(); });
    return app;
}

void lateStartup() { MainWindow::instance(); }

int run(int argc, char** argv)
{
    OxApplication qtApp(argc, argv);
    int code = 1;
    std::unique_ptr<App> application;
    try {
        application.reset(earlyStartup());
        lateStartup();
        code = qtApp.exec();
    } catch (...) {
        // A failure during start-up: reported, and the run ends without an event loop.
        OxApplication::reportCurrentException();
    }
    delete MainWindow::existing();
    MainWindow::setMenuBarSource({});
    delete MenuBar1::instance();
    return code;
}

}  // namespace app
