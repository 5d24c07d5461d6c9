#include "entry/main_window.h"

#include "batch/batch_print.h"
#include "entry/main_window_layout.h"
#include "entry/round_rectangle.h"
#include "entry/vendor_file.h"
#include "label/label_calc.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "print/label_page.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <type_traits>
#include <variant>

MainWindow* MainWindow::s_instance = nullptr;

namespace {

std::function<QMenuBar*()>& menuBarSource()
{
    static std::function<QMenuBar*()> source;
    return source;
}

QFont fontOf(const entry::LayoutFont& font)
{
    QFont f = QFont();
    if (font.family)
        f.setFamily(QString::fromLatin1(font.family));
    // The layout's sizes are points of a 72-per-inch screen: one point is one pixel of the
    // layout's geometry, so the texts keep their proportions to the controls.
    if (font.size > 0)
        f.setPixelSize(font.size);
    f.setBold(font.bold);
    return f;
}

}  // namespace

// ---- Building ---------------------------------------------------------------------------

MainWindow::MainWindow()
{
    Layout();
    CreateControls();
    wireHandlers();
    if (!s_instance)
        s_instance = this;
}

MainWindow::~MainWindow()
{
    // The menu bar is the application's and outlives the window: take it back before the
    // window deletes its children.
    if (QWidget* bar = menuWidget()) {
        bar->hide();
        bar->setParent(nullptr);
    }
    if (s_instance == this)
        s_instance = nullptr;
}

MainWindow* MainWindow::instance()
{
    if (!s_instance) {
        auto* w = new MainWindow;
        w->Event_Open();
        w->show();
    }
    return s_instance;
}

MainWindow* MainWindow::existing() { return s_instance; }

void MainWindow::setMenuBarSource(std::function<QMenuBar*()> source)
{
    menuBarSource() = std::move(source);
}

void MainWindow::Layout()
{
    setObjectName(QStringLiteral("MainWindow"));
    if (menuBarSource()) {
        if (QMenuBar* bar = menuBarSource()()) {
            setMenuBar(bar);
            for (QMenu* menu : bar->findChildren<QMenu*>())
                connect(menu, &QMenu::aboutToShow, this, &MainWindow::Event_EnableMenuItems);
        }
    }
    setWindowTitle(QStringLiteral("  "));
    // Fixed size, no maximise and no full screen: a title bar with minimise and close.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The controls' positions are in the content area, which lies under the menu bar.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(kContentWidth, kContentHeight);
    setCentralWidget(content);
    // The window's size follows from the content and the menu bar, and cannot change.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void MainWindow::CreateControls()
{
    QWidget* content = centralWidget();
    // Made in creation order as children of the content area, so a control made later lies
    // above one made earlier (each frame beneath the controls on it).
    for (const entry::LayoutRow& row : entry::mainWindowLayout()) {
        const QString name = QString::fromLatin1(row.name);
        const QString text = QString::fromUtf8(row.text);
        QWidget* made = std::visit(
            [&](auto member) -> QWidget* {
                using Control = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                auto* c = new Control(content);
                this->*member = c;
                if constexpr (std::is_same_v<Control, QPushButton>) {
                    c->setText(text);
                    if (row.flags & entry::kDefaultButton)
                        c->setDefault(true);
                } else if constexpr (std::is_same_v<Control, QLineEdit>) {
                    c->setText(text);
                    if (row.limit > 0)
                        c->setMaxLength(row.limit);
                    c->setAlignment(row.alignment | Qt::AlignVCenter);
                    if (row.flags & entry::kReadOnly) {
                        // Focus from a click, so that a value can be selected and copied;
                        // none from Tab.
                        c->setReadOnly(true);
                        c->setFocusPolicy(Qt::ClickFocus);
                    }
                } else if constexpr (std::is_same_v<Control, QComboBox>) {
                    c->addItems(text.split(QLatin1Char('\r')));
                    c->setCurrentIndex(0);
                } else if constexpr (std::is_same_v<Control, QLabel>) {
                    c->setTextFormat(Qt::PlainText);
                    c->setText(text);
                    const bool multi = row.flags & entry::kMultiLine;
                    c->setWordWrap(multi);
                    c->setAlignment(row.alignment | (multi ? Qt::AlignTop : Qt::AlignVCenter));
                    setTextColor(c, QColor::fromRgb(row.colour));
                } else {
                    c->setFillColor(QColor::fromRgb(row.frame.fill));
                    c->setBorderColor(QColor::fromRgb(row.frame.border));
                    c->setBorderWidth(row.frame.borderWidth);
                    c->setOval(row.frame.ovalWidth, row.frame.ovalHeight);
                }
                return c;
            },
            row.member);
        made->setObjectName(name);
        made->setGeometry(row.geometry);
        if (!std::holds_alternative<RoundRectangle* MainWindow::*>(row.member))
            made->setFont(fontOf(row.font));
        if (*row.helpTag)
            made->setToolTip(QString::fromUtf8(row.helpTag));
        if (row.flags & entry::kHidden)
            made->setVisible(false);
    }

    // Tab moves through the tab stops in the order of their tab index.
    std::vector<const entry::LayoutRow*> stops;
    for (const entry::LayoutRow& row : entry::mainWindowLayout())
        if (row.tabIndex > 0)
            stops.push_back(&row);
    std::sort(stops.begin(), stops.end(),
              [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
    for (size_t i = 1; i < stops.size(); ++i)
        setTabOrder(content->findChild<QWidget*>(QString::fromLatin1(stops[i - 1]->name)),
                    content->findChild<QWidget*>(QString::fromLatin1(stops[i]->name)));
}

void MainWindow::wireHandlers()
{
    // Attached after every control has its layout values, so building runs no handler.
    connect(TestData, &QPushButton::clicked, this, &MainWindow::TestData_Action);
    connect(Calculate, &QPushButton::clicked, this, &MainWindow::Calculate_Action);
    connect(PrintTextOnly, &QPushButton::clicked, this, &MainWindow::PrintTextOnly_Action);
    connect(PrintBatch, &QPushButton::clicked, this, &MainWindow::PrintBatch_Action);
    connect(PrintLabels, &QPushButton::clicked, this, &MainWindow::PrintLabels_Action);
    connect(StartOver, &QPushButton::clicked, this, &MainWindow::StartOver_Action);
    // One print at a time: the print commands are held while any of them prints.
    connect(&print::PrintingState::instance(), &print::PrintingState::printingChanged, this,
            [this](bool printing) {
                if (printing)
                    printCommandsHeld_.emplace(
                        std::initializer_list<QWidget*>{PrintLabels, PrintTextOnly});
                else
                    printCommandsHeld_.reset();
            });

    // Direct connections: a text set from code runs the handler before the setter returns.
    const auto onChange = [this](QLineEdit* field, void (MainWindow::*handler)(QLineEdit*)) {
        connect(field, &QLineEdit::textChanged, this, [this, field, handler] {
            (this->*handler)(field);
        }, Qt::DirectConnection);
    };
    onChange(QTY, &MainWindow::QTY_TextChange);
    onChange(US_SKU, &MainWindow::US_SKU_TextChange);
    onChange(Partial_Qty, &MainWindow::Partial_Qty_TextChange);
    onChange(SAP_MatNum, &MainWindow::SAP_MatNum_TextChange);
    onChange(PO_Number, &MainWindow::PO_Number_TextChange);
    onChange(PD_Year, &MainWindow::PD_Year_TextChange);
    onChange(PD_Month, &MainWindow::PD_Month_TextChange);
    onChange(PD_Day, &MainWindow::PD_Day_TextChange);
}

QColor MainWindow::textColor(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

void MainWindow::setTextColor(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// ---- Window events ----------------------------------------------------------------------

void MainWindow::Event_Open()
{
    Calculate->setEnabled(false);
    ErrMess->setText(QString());
    ErrMess->setVisible(false);
    RecLoc->setCurrentIndex(0);
    ProdLocPrefix->setCurrentIndex(0);

    // The remembered vendor values. Neither field has a text handler, so "Calculate" stays
    // as it is.
    if (const auto data = entry::loadVendorFile()) {
        pVendorID = data->vendorId;
        pMadeIn = data->madeIn;
        VendorID->setText(pVendorID);
        Made_In->setText(pMadeIn);
    }
}

void MainWindow::Event_Close() { QCoreApplication::exit(0); }

void MainWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        Event_Close();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter press the default button while it is enabled, wherever the focus is
    // (a focused field passes them on to the window).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        Calculate->isEnabled() && Calculate->isVisible()) {
        event->accept();
        Calculate->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::Event_EnableMenuItems()
{
    if (QAction* item = AboutRevision14())
        item->setEnabled(true);
}

// ---- Menu entries -----------------------------------------------------------------------

QAction* MainWindow::menuEntry(const char* name) const
{
    QWidget* bar = menuWidget();
    if (!bar)
        return nullptr;
    return bar->findChild<QAction*>(QString::fromLatin1(name));
}

QAction* MainWindow::FileMenu() const { return menuEntry("FileMenu"); }
QAction* MainWindow::SetupPageSetup() const { return menuEntry("SetupPageSetup"); }
QAction* MainWindow::UntitledSeparator0() const { return menuEntry("UntitledSeparator0"); }
QAction* MainWindow::FileQuit() const { return menuEntry("FileQuit"); }
QAction* MainWindow::EditMenu() const { return menuEntry("EditMenu"); }
QAction* MainWindow::EditUndo() const { return menuEntry("EditUndo"); }
QAction* MainWindow::UntitledMenu1() const { return menuEntry("UntitledMenu1"); }
QAction* MainWindow::EditCut() const { return menuEntry("EditCut"); }
QAction* MainWindow::EditCopy() const { return menuEntry("EditCopy"); }
QAction* MainWindow::EditPaste() const { return menuEntry("EditPaste"); }
QAction* MainWindow::EditClear() const { return menuEntry("EditClear"); }
QAction* MainWindow::UntitledSeparator() const { return menuEntry("UntitledSeparator"); }
QAction* MainWindow::SaveVendor() const { return menuEntry("SaveVendor"); }
QAction* MainWindow::UntitledMenu0() const { return menuEntry("UntitledMenu0"); }
QAction* MainWindow::EditSelectAll() const { return menuEntry("EditSelectAll"); }
QAction* MainWindow::AboutMenu() const { return menuEntry("AboutMenu"); }
QAction* MainWindow::AboutRevision14() const { return menuEntry("AboutRevision14"); }

// ---- Entry handling ---------------------------------------------------------------------

void MainWindow::applyEnablingRule(std::initializer_list<const QLineEdit*> required)
{
    // A text of blanks counts as filled: only the empty text does not.
    bool complete = true;
    for (const QLineEdit* f : required)
        if (f->text().isEmpty())
            complete = false;
    Calculate->setEnabled(complete);
    US_StockNum->setText(QString());
    NumSpaces->setText(QString());
    WQ->setText(QString());
    DC->setText(QString());
}

void MainWindow::QTY_TextChange(QLineEdit* field)
{
    applyEnablingRule({US_SKU, field, PD_Month, PD_Day, PD_Year});
}

void MainWindow::US_SKU_TextChange(QLineEdit* field)
{
    applyEnablingRule({field, QTY, PD_Month, PD_Day, PD_Year});
}

void MainWindow::Partial_Qty_TextChange(QLineEdit* field)
{
    applyEnablingRule({US_SKU, QTY, PD_Month, PD_Day, PD_Year, field});
}

void MainWindow::SAP_MatNum_TextChange(QLineEdit* field)
{
    applyEnablingRule({QTY, PD_Month, PD_Day, PD_Year, field});
}

void MainWindow::PO_Number_TextChange(QLineEdit* field)
{
    applyEnablingRule({US_SKU, PD_Month, PD_Day, PD_Year, field});
}

void MainWindow::PD_Year_TextChange(QLineEdit* field)
{
    applyEnablingRule({US_SKU, QTY, PD_Month, PD_Day, field});
}

void MainWindow::PD_Month_TextChange(QLineEdit* field)
{
    applyEnablingRule({US_SKU, QTY, field, PD_Day, PD_Year});
}

void MainWindow::PD_Day_TextChange(QLineEdit* field)
{
    applyEnablingRule({US_SKU, QTY, PD_Month, field, PD_Year});
}

void MainWindow::TestData_Action()
{
    US_SKU->setText(QStringLiteral("399EGC1255"));
    SAP_MatNum->setText(QStringLiteral("42621"));
    QTY->setText(QStringLiteral("40"));
    VendorID->setText(!pVendorID.isEmpty() ? pVendorID : QStringLiteral("732515"));
    PO_Number->setText(QStringLiteral("454025934"));
    Made_In->setText(!pMadeIn.isEmpty() ? pMadeIn : QStringLiteral("US MO"));
    PD_Month->setText(QStringLiteral("1"));
    PD_Day->setText(QStringLiteral("5"));
    PD_Year->setText(QStringLiteral("2016"));
    Description->setText(QStringLiteral("Today is a great day! Carpe Diem!"));
}

void MainWindow::StartOver_Action()
{
    US_SKU->setText(QString());
    QTY->setText(QString());
    Partial_Qty->setText(QStringLiteral("0"));
    VendorID->setText(pVendorID);
    PO_Number->setText(QString());
    Made_In->setText(pMadeIn);
    SAP_MatNum->setText(QString());
    PD_Year->setText(QString());
    PD_Month->setText(QString());
    PD_Day->setText(QString());
    US_StockNum->setText(QString());
    NumSpaces->setText(QString());
    WQ->setText(QString());
    Destination->setText(QString());
    DC->setText(QString());
    Calculate->setEnabled(false);
    ErrMess->setText(QString());
    ErrMess->setVisible(false);
    ProdLocPrefix->setCurrentIndex(0);
    RecLoc->setCurrentIndex(0);
}

// ---- Calculate --------------------------------------------------------------------------

void MainWindow::Calculate_Action()
{
    const auto colour = [](label::Rgb c) { return QColor(c.r, c.g, c.b); };

    ErrMess->setVisible(false);
    ErrMess->setText(QString());
    setTextColor(ErrMess, colour(label::kStatusRed));

    label::LabelInput input;
    input.usSku = US_SKU->text();
    input.qty = QTY->text();
    input.day = PD_Day->text();
    input.month = PD_Month->text();
    input.year = PD_Year->text();
    input.prodLocPosition = ProdLocPrefix->currentIndex();
    input.recLoc = RecLoc->currentText();
    const label::CalcOutcome out = label::calculateLabel(input, plat::now().date().year());

    if (out.stop == label::Stop::Quantity) {
        plat::dialogs().msgBox(out.messageBoxText);
        return;
    }
    // The completed year goes in first: its text handler empties four label data fields,
    // and the values written below then stand.
    if (out.completedYear)
        PD_Year->setText(*out.completedYear);
    if (out.data) {
        NumSpaces->setText(out.data->numSpaces);
        US_StockNum->setText(out.data->usStockNum);
        WQ->setText(out.data->wq);
        DC->setText(out.data->dc);
        Destination->setText(out.data->destination);
    }
    setTextColor(ErrMess, colour(out.status.colour));
    ErrMess->setText(out.status.text);
    ErrMess->setVisible(out.status.shown);
}

// ---- Printing and batch -----------------------------------------------------------------

print::LabelFields MainWindow::labelFields() const
{
    print::LabelFields f;
    f.status = ErrMess->text();
    f.sapMatNum = SAP_MatNum->text();
    f.description = Description->text();
    f.qty = QTY->text();
    f.partialQty = Partial_Qty->text();
    f.destination = Destination->text();
    f.dc = DC->text();
    f.vendorId = VendorID->text();
    f.poNumber = PO_Number->text();
    f.madeIn = Made_In->text();
    f.usStockNum = US_StockNum->text();
    f.usSku = US_SKU->text();
    f.wq = WQ->text();
    return f;
}

void MainWindow::PrintTextOnly_Action()
{
    // The printed time is that of the press, however long the dialogs stay open.
    print::printTextOnlyCommand(labelFields(), plat::now());
}

// The batch window: the open one, or a new, empty one. Its "Done" presses "Start Over" here.
void MainWindow::PrintBatch_Action()
{
    const QPointer<MainWindow> self(this);
    batch::BatchPrint::open([self] {
        if (self)
            self->StartOver->click();
    });
}

void MainWindow::PrintLabels_Action() { print::printLabelCommand(labelFields()); }
