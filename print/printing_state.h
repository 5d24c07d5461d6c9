#pragma once
// One print at a time. While a print command prints (a batch run, or "Print Label" or "Text
// Only" from their dialogs to the end of the hand-over), the windows keep the commands that
// would start another print disabled, and each print command does nothing when started
// meanwhile. The windows go on handling every event while a print waits (for the print
// system, or between the labels of a run), so a click made meanwhile meets a disabled
// button and is gone; input held back instead would arrive once the print ended, and start
// another one.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <utility>
#include <vector>

namespace print {

// Whether a print command is printing, and when that changes. One for the program.
class PrintingState : public QObject {
    Q_OBJECT
public:
    static PrintingState& instance();
    bool printing() const { return printing_; }

signals:
    void printingChanged(bool printing);

private:
    friend class Printing;
    bool printing_ = false;
};

// Marks a print command as printing for its lifetime. Made while another is alive, it
// changes nothing.
class Printing {
public:
    Printing();
    ~Printing();
    Printing(const Printing&) = delete;
    Printing& operator=(const Printing&) = delete;

private:
    bool marked_ = false;
};

// Disables the controls for its lifetime; then each gets back the enabled state that was
// set on it, and a control deleted meanwhile is left alone.
class ControlsDisabled {
public:
    explicit ControlsDisabled(std::initializer_list<QWidget*> controls);
    ~ControlsDisabled();
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> saved_;
};

}  // namespace print
