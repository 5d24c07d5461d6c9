#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace testing_support {

ScriptedDialogs::ScriptedDialogs() { plat::setDialogs(this); }
ScriptedDialogs::~ScriptedDialogs() { plat::setDialogs(nullptr); }

std::vector<QString> ScriptedDialogs::kinds() const
{
    std::vector<QString> out;
    for (const auto& s : shown)
        out.push_back(s.kind);
    return out;
}

std::vector<QString> ScriptedDialogs::messages() const
{
    std::vector<QString> out;
    for (const auto& s : shown)
        if (s.kind == QLatin1String("msgBox") || s.kind == QLatin1String("messageDialog"))
            out.push_back(s.text);
    return out;
}

ScriptedDialogs::Answer ScriptedDialogs::next(const char* kind)
{
    if (answers.empty()) {
        ADD_FAILURE() << "no scripted answer for the " << kind << " dialog; cancelled";
        return {false, {}};
    }
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedDialogs::msgBox(const QString& text) { shown.push_back({"msgBox", text}); }

void ScriptedDialogs::messageDialog(int icon, const QString& message)
{
    shown.push_back({"messageDialog", message, icon});
}

std::optional<QString> ScriptedDialogs::openFile(const QString& filter,
                                                 const QString& firstFolder, const QString& title)
{
    shown.push_back({"openFile", title});
    lastFilter = filter;
    lastFirstFolder = firstFolder;
    Answer a = next("open file");
    if (!a.confirm)
        return std::nullopt;
    return a.path;
}

bool ScriptedDialogs::pageSetupDialog(plat::PrinterSetup& setup)
{
    shown.push_back({"pageSetup", setup.setupString()});
    Answer a = next("page setup");
    if (a.confirm && onPageSetupConfirmed)
        onPageSetupConfirmed(setup);
    return a.confirm;
}

std::unique_ptr<plat::PageGraphics> ScriptedDialogs::openPrinterDialog(plat::PrinterSetup& setup,
                                                                       QString* error)
{
    shown.push_back({"printDialog", setup.setupString()});
    Answer a = next("print");
    if (!a.confirm || !pageFactory)
        return nullptr;
    auto page = pageFactory(setup);
    if (!page && error)
        *error = pageError;
    return page;
}

std::unique_ptr<plat::PageGraphics> ScriptedDialogs::openPrinter(plat::PrinterSetup& setup,
                                                                 QString* error)
{
    shown.push_back({"openPrinter", setup.setupString()});
    auto page = pageFactory ? pageFactory(setup) : nullptr;
    if (!page && error)
        *error = pageError;
    return page;
}

void ScriptedDialogs::reportException(const QString& what)
{
    shown.push_back({"exception", what});
}

}  // namespace testing_support
