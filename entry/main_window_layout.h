#pragma once
// The main window's layout as data: one row per control, in creation order. The window is
// built from it; tests walk it.
#include "entry/main_window.h"

#include <QRect>
#include <QRgb>
#include <variant>
#include <vector>

namespace entry {

// Which member a row makes; the member's type is the control's class.
using ControlMember =
    std::variant<QPushButton* MainWindow::*, QLineEdit* MainWindow::*, QComboBox* MainWindow::*,
                 QLabel* MainWindow::*, RoundRectangle* MainWindow::*>;

struct LayoutFont {
    const char* family = nullptr;  // null: the system font
    int size = 0;                  // in points of the layout (one point per pixel); 0: default
    bool bold = false;
};

struct FrameStyle {
    QRgb fill = 0;
    QRgb border = 0;
    int borderWidth = 0;  // 0: no border
    int ovalWidth = 0;
    int ovalHeight = 0;
};

enum ControlFlag : unsigned {
    kNoFlags = 0,
    kReadOnly = 1,       // a read-only text field: focus from a click, not from Tab
    kDefaultButton = 2,  // Return presses it while it is enabled
    kHidden = 4,
    kMultiLine = 8,
};

struct LayoutRow {
    int number;            // place in the creation order, 1 to 60
    ControlMember member;
    const char* name;      // the member's name and the control's objectName
    const char* group;     // the frame it lies on; "" for the window itself
    QRect geometry;        // in the content area
    const char* text;      // caption or text; a list's entries, separated by '\r'
    LayoutFont font;
    Qt::Alignment alignment;
    QRgb colour;           // a label's text colour
    int limit;             // most characters that can be typed; 0 for no limit
    int tabIndex;          // place in the tab order; 0 for none
    const char* helpTag;
    unsigned flags;
    FrameStyle frame;       // frames only
};

const std::vector<LayoutRow>& mainWindowLayout();

}  // namespace entry
