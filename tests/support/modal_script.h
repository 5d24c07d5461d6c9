#pragma once
// Answers Qt's real modal dialogs while they are open, the way a person would: each step
// waits for a dialog of its kind to be the active modal window, then acts on it (sets its
// controls, presses its buttons). Steps run in order, each once; a message box that no step
// expects is recorded and closed, and a step that never comes fails the test and closes the
// dialog in its place, so a test never hangs.
#include <QDialog>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

class ModalScript : public QObject {
public:
    enum class Kind { PageSetup, Print, PrintProperties, MessageBox };

    ModalScript();
    ~ModalScript() override;

    // A step: when a dialog of `kind` is the active modal window, `act` runs on it. `act`
    // leaves the dialog open or closes it, as the script needs.
    void then(Kind kind, std::function<void(QDialog*)> act);

    // Ready-made steps.
    // The page setup dialog confirmed as it opens.
    void confirmPageSetup();
    // The page setup dialog with its paper set to `layout` (the size list's entry, or
    // "Custom" with the size in points), then confirmed.
    void choosePageSetup(const QPageLayout& layout);
    // The print dialog: "Print to File (PDF)" into `path`, `copies`, then Print.
    void printToFile(const QString& path, int copies = 1);
    // The print dialog: the printer `name`, `copies`, then Print.
    void printToPrinter(const QString& name, int copies = 1);
    // The print dialog: `path` as above, then its "Properties", where `properties` runs
    // (it must close the properties dialog), then Print.
    void printToFileThroughProperties(const QString& path, std::function<void(QDialog*)> properties);
    // The print dialog: the printer `name`, then its "Properties", where `properties` runs
    // (it must close the properties dialog), then Print.
    void printToPrinterThroughProperties(const QString& name,
                                         std::function<void(QDialog*)> properties);
    // The print dialog cancelled.
    void cancelPrint();
    // A message box: its text appended to `texts`, then closed.
    void readMessage(std::vector<QString>* texts);

    // A custom page of `width` x `height` points lying across (landscape), no margins, as a
    // person sets it up with "Custom" in points.
    static QPageLayout customPage(double width, double height)
    {
        return QPageLayout(QPageSize(QSizeF(height, width), QPageSize::Point, QString(),
                                     QPageSize::ExactMatch),
                           QPageLayout::Landscape, QMarginsF(), QPageLayout::Point);
    }

    // Sets a page setup panel (in the page setup dialog or the print dialog's properties)
    // to `layout`, as a person would choose it.
    static void setPanel(QDialog* dialog, const QPageLayout& layout);
    // What a page setup panel shows: its size list's text, and the page size in points.
    static QString panelPaperName(QDialog* dialog);
    static QSizeF panelPaperPoints(QDialog* dialog);

    bool done() const { return steps_.empty(); }
    // Texts of the message boxes that no step expected.
    std::vector<QString> unexpectedMessages;
    // What the steps saw: a free-form record a step may append to.
    std::vector<QString> notes;

private:
    void poll();

    struct Step {
        Kind kind;
        std::function<void(QDialog*)> act;
    };
    std::deque<Step> steps_;
    QTimer timer_;
    int idleTicks_ = 0;
    QPointer<QDialog> acting_;
};

// A page setup as a person makes it in the page setup dialog, and the page it prints on, in
// points as the page stands.
struct PageSetupChoice {
    std::string what;
    std::function<void(ModalScript&)> answer;
    QSizeF page;
};
// The dialog confirmed as it opens: the 6 x 4 inch label page.
inline PageSetupChoice unchangedPageSetup()
{
    return {"4 x 6 in confirmed unchanged", [](ModalScript& s) { s.confirmPageSetup(); }, {432, 288}};
}
// "Custom", `width` x `height` points lying across.
inline PageSetupChoice customPageSetup(double width, double height)
{
    return {"custom " + std::to_string(int(width)) + " x " + std::to_string(int(height)) + " points",
            [=](ModalScript& s) { s.choosePageSetup(ModalScript::customPage(width, height)); },
            {width, height}};
}

}  // namespace testing_support
