#pragma once
// Every place where the program waits for a person goes through Dialogs.
// Production code gets Qt's dialogs; tests install a scripted stand-in.
#include <QString>
#include <memory>
#include <optional>

namespace plat {

class PrinterSetup;
class PageGraphics;

class Dialogs {
public:
    virtual ~Dialogs();

    // A modal box with the text and an OK button.
    virtual void msgBox(const QString& text) = 0;
    // A modal message dialog with an icon (0 note, 1 caution, 2 stop, 3 question).
    virtual void messageDialog(int icon, const QString& message) = 0;
    // The open-file dialog: a chosen path, or none when cancelled.
    virtual std::optional<QString> openFile(const QString& filter, const QString& firstFolder,
                                            const QString& title) = 0;
    // The page setup dialog on `setup`: true when confirmed (and `setup` then holds the choice).
    virtual bool pageSetupDialog(PrinterSetup& setup) = 0;
    // The print dialog: the page to draw on, or null when cancelled or when the printer could
    // not be opened. The dialog may change the printer and output file held by `setup`.
    // Why the page could not be opened goes to `error` when one is given (the caller reports
    // it; it stays empty when the dialog was cancelled), else to a box.
    virtual std::unique_ptr<PageGraphics> openPrinterDialog(PrinterSetup& setup,
                                                            QString* error = nullptr) = 0;
    // A page on the printer of `setup` without a dialog, or null when it cannot be opened.
    // The reason goes to `error` when one is given (the caller reports it), else to a box.
    virtual std::unique_ptr<PageGraphics> openPrinter(PrinterSetup& setup,
                                                      QString* error = nullptr) = 0;
    // The report of an exception that escaped a handler.
    virtual void reportException(const QString& what) = 0;
};

// The dialogs in force: Qt's unless a test installed others.
Dialogs& dialogs();
// Installs `d` (not owned) in place of Qt's dialogs; null restores Qt's.
void setDialogs(Dialogs* d);

// Qt's dialogs. The printing members live beside the printing code.
class QtDialogs : public Dialogs {
public:
    void msgBox(const QString& text) override;
    void messageDialog(int icon, const QString& message) override;
    std::optional<QString> openFile(const QString& filter, const QString& firstFolder,
                                    const QString& title) override;
    bool pageSetupDialog(PrinterSetup& setup) override;
    std::unique_ptr<PageGraphics> openPrinterDialog(PrinterSetup& setup,
                                                    QString* error = nullptr) override;
    std::unique_ptr<PageGraphics> openPrinter(PrinterSetup& setup,
                                              QString* error = nullptr) override;
    void reportException(const QString& what) override;
};

}  // namespace plat
