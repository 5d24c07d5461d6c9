#pragma once
// One print at a time: while a batch run prints, the windows keep the commands that would
// start another run or a print of their own disabled. The run says when it prints; each
// window listens and holds its own commands.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <utility>
#include <vector>

namespace print {

// Whether a batch run is printing, and when that changes. One for the program.
class BatchRunState : public QObject {
    Q_OBJECT
public:
    static BatchRunState& instance();
    bool printing() const { return printing_; }

signals:
    void printingChanged(bool printing);

private:
    friend class BatchRunPrinting;
    bool printing_ = false;
};

// Marks a batch run as printing for its lifetime.
class BatchRunPrinting {
public:
    BatchRunPrinting();
    ~BatchRunPrinting();
    BatchRunPrinting(const BatchRunPrinting&) = delete;
    BatchRunPrinting& operator=(const BatchRunPrinting&) = delete;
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
