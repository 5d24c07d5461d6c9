#pragma once
// The Qt application of the run. An exception that escapes a handler is caught where the
// event was delivered, shown in a report, and the run goes on.
#include <QApplication>

class OxApplication : public QApplication {
    Q_OBJECT
public:
    OxApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the report of an exception that escaped: its message, or a note that it had none.
    static void reportCurrentException() noexcept;
};
