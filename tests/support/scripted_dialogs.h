#pragma once
// A stand-in for the dialogs: records what was shown, in order, and answers from a queue.
// Installed for its lifetime.
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/printer.h"

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

class ScriptedDialogs : public plat::Dialogs {
public:
    struct Shown {
        QString kind;  // "msgBox", "messageDialog", "openFile", "pageSetup", "printDialog",
                       // "openPrinter", "exception"
        QString text;  // the message, the dialog title, or the printer setup's string
        int icon = -1;
    };
    struct Answer {
        bool confirm = false;
        QString path;  // the file chosen in an open dialog
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Queue answers for the dialogs that wait for a choice (open file, page setup, print).
    void confirm() { answers.push_back({true, {}}); }
    void cancel() { answers.push_back({false, {}}); }
    void chooseFile(const QString& path) { answers.push_back({true, path}); }

    // Kinds of what was shown, in order.
    std::vector<QString> kinds() const;
    // Texts of the message boxes and message dialogs, in order.
    std::vector<QString> messages() const;

    std::vector<Shown> shown;
    std::deque<Answer> answers;
    // Makes the page for a confirmed print dialog or for openPrinter; null means the
    // printer could not be opened. Set by printing tests.
    std::function<std::unique_ptr<plat::PageGraphics>(plat::PrinterSetup&)> pageFactory;
    // Why a page could not be opened, when pageFactory gives none.
    QString pageError = QStringLiteral("the printer could not be opened");
    // Applied to the setup when a page setup dialog is confirmed.
    std::function<void(plat::PrinterSetup&)> onPageSetupConfirmed;

    void msgBox(const QString& text) override;
    void messageDialog(int icon, const QString& message) override;
    std::optional<QString> openFile(const QString& filter, const QString& firstFolder,
                                    const QString& title) override;
    bool pageSetupDialog(plat::PrinterSetup& setup) override;
    std::unique_ptr<plat::PageGraphics> openPrinterDialog(plat::PrinterSetup& setup,
                                                          QString* error = nullptr) override;
    std::unique_ptr<plat::PageGraphics> openPrinter(plat::PrinterSetup& setup,
                                                    QString* error = nullptr) override;
    void reportException(const QString& what) override;

    // What the last open-file dialog was given.
    QString lastFilter, lastFirstFolder;

private:
    Answer next(const char* kind);
};

}  // namespace testing_support
