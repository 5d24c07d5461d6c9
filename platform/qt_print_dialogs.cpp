// Qt's page setup and print dialogs, and printing without a dialog.
//
// Qt 6.4's page setup panel (in the page setup dialog, and in the print dialog's
// properties) shows a page size that is not in its list as the list's first size, Letter,
// and confirming the dialog unchanged then sets Letter. So the panel is shown our page
// layout when it opens, and a dialog confirmed without the page size being changed keeps
// the layout exactly as it was given.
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

// Sets the page setup panel inside `panel` (its controls are found by their names) to
// `layout`: the paper in the size list, or "Custom" with the size, the orientation and the
// margins. False when the panel is not found.
bool showLayout(QWidget* panel, const QPageLayout& layout)
{
    auto* sizes = panel->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    auto* width = panel->findChild<QDoubleSpinBox*>(QStringLiteral("pageWidth"));
    auto* height = panel->findChild<QDoubleSpinBox*>(QStringLiteral("pageHeight"));
    auto* units = panel->findChild<QComboBox*>(QStringLiteral("unitCombo"));
    auto* portrait = panel->findChild<QRadioButton*>(QStringLiteral("portrait"));
    auto* landscape = panel->findChild<QRadioButton*>(QStringLiteral("landscape"));
    if (!sizes || !width || !height || !units || !portrait || !landscape)
        return false;

    (layout.orientation() == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);

    int listed = -1, custom = -1;
    for (int i = 0; i < sizes->count(); ++i) {
        const QVariant data = sizes->itemData(i);
        if (data.canConvert<QPageSize>()) {
            if (listed < 0 && samePaper(data.value<QPageSize>(), layout.pageSize()))
                listed = i;
        } else if (!data.isValid()) {
            custom = i;  // the only entry without a size
        }
    }
    if (listed >= 0) {
        sizes->setCurrentIndex(listed);
    } else if (custom >= 0) {
        sizes->setCurrentIndex(custom);
        // The panel shows the size as the page stands, in its unit.
        const QVariant unitData = units->currentData();
        const auto unit = unitData.isValid() ? unitData.value<QPageLayout::Unit>()
                                             : QPageLayout::Point;
        const QSizeF size = layout.fullRect(unit).size();
        width->setValue(size.width());
        height->setValue(size.height());
    }

    const QVariant unitData = units->currentData();
    const auto unit = unitData.isValid() ? unitData.value<QPageLayout::Unit>() : QPageLayout::Point;
    const QMarginsF m = layout.margins(unit);
    const std::pair<const char*, double> margins[] = {
        {"leftMargin", m.left()}, {"topMargin", m.top()},
        {"rightMargin", m.right()}, {"bottomMargin", m.bottom()}};
    for (const auto& [name, value] : margins)
        if (auto* box = panel->findChild<QDoubleSpinBox*>(QString::fromLatin1(name)))
            box->setValue(value);
    return true;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog != printDialog_ && belongsToPrintDialog(dialog)
                && !prepared_.contains(dialog)) {
                prepared_.append(dialog);
                showLayout(dialog, layout_);
                connect(dialog, &QDialog::accepted, this, [this, dialog] { confirmed_ = dialog; });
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
    setup.pageLayout = confirmedLayout(given, printer.pageLayout());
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
        setup.pageLayout = watch.confirmed() ? confirmedLayout(given, printer.pageLayout()) : given;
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
