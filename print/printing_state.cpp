#include "print/printing_state.h"

namespace print {

PrintingState& PrintingState::instance()
{
    static PrintingState state;
    return state;
}

Printing::Printing()
{
    PrintingState& state = PrintingState::instance();
    if (state.printing_)
        return;
    marked_ = true;
    state.printing_ = true;
    emit state.printingChanged(true);
}

Printing::~Printing()
{
    if (!marked_)
        return;
    PrintingState& state = PrintingState::instance();
    state.printing_ = false;
    emit state.printingChanged(false);
}

ControlsDisabled::ControlsDisabled(std::initializer_list<QWidget*> controls)
{
    for (QWidget* w : controls) {
        if (!w)
            continue;
        // The state set on the control itself, not the one it has from a disabled parent.
        saved_.emplace_back(w, !w->testAttribute(Qt::WA_ForceDisabled));
        w->setEnabled(false);
    }
}

ControlsDisabled::~ControlsDisabled()
{
    for (const auto& [w, enabled] : saved_)
        if (w)
            w->setEnabled(enabled);
}

}  // namespace print
