#pragma once
// Start-up and the run, from the process entry to the exit code.

class App;

namespace app {

// Makes the application object with its menu bar, registers it and adds its menu
// handlers. Needs a QApplication.
App* earlyStartup();
// Makes the main window, the default window, and shows it.
void lateStartup();
// The whole run: the Qt application, start-up, the event loop. Returns the exit code.
int run(int argc, char** argv);

}  // namespace app
