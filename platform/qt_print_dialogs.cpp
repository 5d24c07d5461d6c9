// Qt's page setup and print dialogs, and printing without a dialog.
//
// Qt 6.4's page setup panel (in the page setup dialog, and in the print dialog's
// properties) shows a page size that is not in its list as the list's first size, Letter,
// and confirming the dialog unchanged then sets Letter. So the panel is shown our page
// layout when it opens (as an entry of its own when the printer lists neither the size nor
// "Custom"), and a dialog confirmed without the page size or orientation being changed
// keeps the layout exactly as it was given. What was confirmed is read from the panel: a
// printer that has no such paper does not take the layout and keeps one of its own.
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/printer.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

namespace plat {

namespace {

// The controls of a page setup panel (in the page setup dialog, or in the print dialog's
// properties), found by their names.
struct Panel {
    explicit Panel(QWidget* panel)
        : sizes(panel->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))),
          units(panel->findChild<QComboBox*>(QStringLiteral("unitCombo"))),
          width(panel->findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"))),
          height(panel->findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"))),
          portrait(panel->findChild<QRadioButton*>(QStringLiteral("portrait"))),
          landscape(panel->findChild<QRadioButton*>(QStringLiteral("landscape")))
    {
        const char* const names[] = {"leftMargin", "topMargin", "rightMargin", "bottomMargin"};
        for (int i = 0; i < 4; ++i)
            margins[i] = panel->findChild<QDoubleSpinBox*>(QString::fromLatin1(names[i]));
    }
    bool found() const { return sizes && units && width && height && portrait && landscape; }
    // The unit its sizes and margins are shown in.
    QPageLayout::Unit unit() const
    {
        const QVariant data = units->currentData();
        return data.isValid() ? data.value<QPageLayout::Unit>() : QPageLayout::Point;
    }

    QComboBox* sizes;
    QComboBox* units;
    QDoubleSpinBox* width;
    QDoubleSpinBox* height;
    QRadioButton* portrait;
    QRadioButton* landscape;
    QDoubleSpinBox* margins[4];  // left, top, right, bottom; any may be missing
};

// Sets the page setup panel inside `panel` to `layout`: the paper in the size list, or
// "Custom" with the size, the orientation and the margins. False when the panel is not found.
bool showLayout(QWidget* panel, const QPageLayout& layout)
{
    const Panel p(panel);
    if (!p.found())
        return false;

    int listed = -1, custom = -1;
    for (int i = 0; i < p.sizes->count(); ++i) {
        const QVariant data = p.sizes->itemData(i);
        if (data.canConvert<QPageSize>()) {
            if (listed < 0 && samePaper(data.value<QPageSize>(), layout.pageSize()))
                listed = i;
        } else if (!data.isValid()) {
            custom = i;  // the only entry without a size
        }
    }
    if (listed < 0 && custom < 0) {
        // A printer that lists neither the paper nor "Custom" (it takes no custom size):
        // the paper is shown all the same, as an entry of its own, rather than the list's
        // first paper. Printing names a printer that has no such paper.
        p.sizes->addItem(layout.pageSize().name(), QVariant::fromValue(layout.pageSize()));
        listed = p.sizes->count() - 1;
    }
    p.sizes->setCurrentIndex(listed >= 0 ? listed : custom);
    // Clicked, so that the panel turns its page (and a custom size) as a person's click does.
    (layout.orientation() == QPageLayout::Landscape ? p.landscape : p.portrait)->click();
    if (listed < 0) {
        // The panel shows the size as the page stands, in its unit.
        const QSizeF size = layout.fullRect(p.unit()).size();
        p.width->setValue(size.width());
        p.height->setValue(size.height());
    }

    const QMarginsF m = layout.margins(p.unit());
    const double margins[] = {m.left(), m.top(), m.right(), m.bottom()};
    for (int i = 0; i < 4; ++i)
        if (p.margins[i])
            p.margins[i]->setValue(margins[i]);
    return true;
}

// The page layout the panel inside `panel` shows, or `otherwise` when the panel is not
// found. It is read from the panel rather than from the printer: a printer that does not
// take the paper keeps a layout of its own.
QPageLayout shownLayout(QWidget* panel, const QPageLayout& otherwise)
{
    const Panel p(panel);
    if (!p.found())
        return otherwise;
    const QPageLayout::Unit unit = p.unit();
    const auto orientation = p.landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    QPageSize size;
    if (const QVariant data = p.sizes->currentData(); data.canConvert<QPageSize>()) {
        size = data.value<QPageSize>();
    } else {
        // "Custom": the size as the page stands.
        QSizeF standing(p.width->value(), p.height->value());
        if (orientation == QPageLayout::Landscape)
            standing.transpose();
        size = QPageSize(standing, QPageSize::Unit(unit), QString(), QPageSize::ExactMatch);
    }
    double margins[4] = {};
    for (int i = 0; i < 4; ++i)
        margins[i] = p.margins[i] ? p.margins[i]->value() : 0;
    const QPageLayout layout(size, orientation,
                             QMarginsF(margins[0], margins[1], margins[2], margins[3]), unit);
    return layout.isValid() ? layout : otherwise;
}

// The layout confirmed in a dialog that was given `given`: the given one, exactly, unless the
// paper or the orientation was changed.
QPageLayout confirmedLayout(const QPageLayout& given, const QPageLayout& chosen)
{
    if (samePaper(given.pageSize(), chosen.pageSize())
        && given.orientation() == chosen.orientation()) {
        QPageLayout kept = given;
        if (kept.setMargins(chosen.margins(given.units())))
            return kept;
        return given;
    }
    return chosen;
}

// While a print dialog is open: shows the page layout on its properties' page setup panel
// when that first opens, and remembers whether a properties dialog was confirmed.
class PropertiesWatch : public QObject {
public:
    PropertiesWatch(QDialog* printDialog, const QPageLayout& layout)
        : printDialog_(printDialog), layout_(layout)
    {
        qApp->installEventFilter(this);
    }
    ~PropertiesWatch() override { qApp->removeEventFilter(this); }

    // A properties dialog that was confirmed and still belongs to the print dialog (choosing
    // another printer makes a new one).
    bool confirmed() const
    {
        return confirmed_ && belongsToPrintDialog(confirmed_);
    }
    // The page layout its panel showed when it was confirmed.
    const QPageLayout& shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog != printDialog_ && belongsToPrintDialog(dialog)
                && !prepared_.contains(dialog)) {
                prepared_.append(dialog);
                showLayout(dialog, layout_);
                connect(dialog, &QDialog::accepted, this, [this, dialog] {
                    confirmed_ = dialog;
                    shown_ = shownLayout(dialog, layout_);
                });
            }
        }
        return false;
    }

private:
    bool belongsToPrintDialog(const QObject* o) const
    {
        for (const QObject* p = o->parent(); p; p = p->parent())
            if (p == printDialog_)
                return true;
        return false;
    }

    QDialog* printDialog_;
    QPageLayout layout_;
    QList<QPointer<QDialog>> prepared_;
    QPointer<QDialog> confirmed_;
    QPageLayout shown_;
};

}  // namespace

bool QtDialogs::pageSetupDialog(PrinterSetup& setup)
{
    QPrinter printer(QPrinter::HighResolution);
    setup.applyTo(printer);
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    showLayout(&dialog, setup.pageLayout);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QPageLayout given = setup.pageLayout;
    setup.readFrom(printer);
    setup.pageLayout = confirmedLayout(given, shownLayout(&dialog, printer.pageLayout()));
    return true;
}

std::unique_ptr<PageGraphics> QtDialogs::openPrinterDialog(PrinterSetup& setup, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    setup.applyTo(printer);
    const QPageLayout given = setup.pageLayout;
    {
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setMinMax(1, 1);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        PropertiesWatch watch(&dialog, given);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
        setup.readFrom(printer);
        // The page is the one set up unless the dialog's properties changed it.
        setup.pageLayout = watch.confirmed() ? confirmedLayout(given, watch.shown()) : given;
    }
    return QtDialogs::openPrinter(setup, error);
}

std::unique_ptr<PageGraphics> QtDialogs::openPrinter(PrinterSetup& setup, QString* error)
{
    QString why;
    auto page = openPrinterPage(setup, &why);
    if (!page) {
        if (error)
            *error = why;
        else
            dialogs().msgBox(why);
    }
    return page;
}

}  // namespace plat
