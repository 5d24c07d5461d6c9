#include "tests/support/modal_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace testing_support {

namespace {

constexpr int kTickMs = 10;
constexpr int kPatienceTicks = 1500;  // 15 s with the wrong dialog open

bool isKind(QDialog* d, ModalScript::Kind kind)
{
    switch (kind) {
    case ModalScript::Kind::PageSetup: return qobject_cast<QPageSetupDialog*>(d) != nullptr;
    case ModalScript::Kind::Print: return qobject_cast<QPrintDialog*>(d) != nullptr;
    case ModalScript::Kind::MessageBox: return qobject_cast<QMessageBox*>(d) != nullptr;
    case ModalScript::Kind::PrintProperties:
        return !qobject_cast<QPageSetupDialog*>(d) && !qobject_cast<QPrintDialog*>(d)
               && d->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    }
    return false;
}

template <typename T>
T* child(QDialog* d, const char* name)
{
    T* w = d->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << "the dialog has no control " << name;
    return w;
}

void closeMessageBox(QMessageBox* box)
{
    if (QAbstractButton* b = box->defaultButton())
        b->click();
    else if (QAbstractButton* e = box->escapeButton())
        e->click();
    else
        box->accept();
}

}  // namespace

ModalScript::ModalScript()
{
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    timer_.start(kTickMs);
}

ModalScript::~ModalScript()
{
    timer_.stop();
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted dialog steps never came";
    EXPECT_TRUE(unexpectedMessages.empty())
        << "unexpected message: "
        << (unexpectedMessages.empty() ? std::string() : unexpectedMessages.front().toStdString());
}

void ModalScript::then(Kind kind, std::function<void(QDialog*)> act)
{
    steps_.push_back({kind, std::move(act)});
}

void ModalScript::poll()
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
        idleTicks_ = 0;
        return;
    }
    if (dialog == acting_)
        return;  // a step is still at work on it
    acting_ = nullptr;
    if (!steps_.empty() && isKind(dialog, steps_.front().kind)) {
        idleTicks_ = 0;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        acting_ = dialog;
        // Acted on from the event loop, not inside this tick: an action may open a dialog
        // of its own.
        QTimer::singleShot(0, dialog, [dialog, act = std::move(step.act)] { act(dialog); });
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        unexpectedMessages.push_back(box->text());
        closeMessageBox(box);
        return;
    }
    if (++idleTicks_ > kPatienceTicks) {
        ADD_FAILURE() << "a dialog (" << dialog->metaObject()->className()
                      << ") stayed open that no scripted step expected; rejected";
        idleTicks_ = 0;
        dialog->reject();
    }
}

void ModalScript::confirmPageSetup()
{
    then(Kind::PageSetup, [](QDialog* d) { d->accept(); });
}

void ModalScript::choosePageSetup(const QPageLayout& layout)
{
    then(Kind::PageSetup, [layout](QDialog* d) {
        setPanel(d, layout);
        d->accept();
    });
}

void ModalScript::printToFile(const QString& path, int copies)
{
    then(Kind::Print, [path, copies](QDialog* d) {
        auto* printers = child<QComboBox>(d, "printers");
        auto* file = child<QLineEdit>(d, "filename");
        if (printers && file) {
            printers->setCurrentIndex(printers->count() - 1);  // "Print to File (PDF)"
            file->setText(path);
        }
        if (copies != 1) {
            auto* box = child<QSpinBox>(d, "copies");
            EXPECT_TRUE(box && box->isEnabled()) << "no copies to choose for a file";
            if (box)
                box->setValue(copies);
        }
        d->accept();
    });
}

void ModalScript::printToPrinter(const QString& name, int copies)
{
    then(Kind::Print, [name, copies](QDialog* d) {
        auto* printers = child<QComboBox>(d, "printers");
        const int index = printers ? printers->findText(name) : -1;
        EXPECT_GE(index, 0) << "the print dialog does not list " << name.toStdString();
        if (index >= 0)
            printers->setCurrentIndex(index);
        if (auto* box = child<QSpinBox>(d, "copies"))
            box->setValue(copies);
        d->accept();
    });
}

void ModalScript::printToFileThroughProperties(const QString& path,
                                               std::function<void(QDialog*)> properties)
{
    then(Kind::Print, [path](QDialog* d) {
        auto* printers = child<QComboBox>(d, "printers");
        auto* file = child<QLineEdit>(d, "filename");
        auto* button = child<QPushButton>(d, "properties");
        if (printers && file) {
            printers->setCurrentIndex(printers->count() - 1);
            file->setText(path);
        }
        if (button)
            button->click();  // the properties dialog runs here, answered by the next step
    });
    then(Kind::PrintProperties, std::move(properties));
    then(Kind::Print, [](QDialog* d) { d->accept(); });
}

void ModalScript::printToPrinterThroughProperties(const QString& name,
                                                   std::function<void(QDialog*)> properties)
{
    then(Kind::Print, [name](QDialog* d) {
        auto* printers = child<QComboBox>(d, "printers");
        auto* button = child<QPushButton>(d, "properties");
        const int index = printers ? printers->findText(name) : -1;
        EXPECT_GE(index, 0) << "the print dialog does not list " << name.toStdString();
        if (index >= 0)
            printers->setCurrentIndex(index);
        if (button)
            button->click();  // the properties dialog runs here, answered by the next step
    });
    then(Kind::PrintProperties, std::move(properties));
    then(Kind::Print, [](QDialog* d) { d->accept(); });
}

void ModalScript::cancelPrint()
{
    then(Kind::Print, [](QDialog* d) { d->reject(); });
}

void ModalScript::readMessage(std::vector<QString>* texts)
{
    then(Kind::MessageBox, [texts](QDialog* d) {
        auto* box = static_cast<QMessageBox*>(d);
        texts->push_back(box->text());
        closeMessageBox(box);
    });
}

void ModalScript::setPanel(QDialog* d, const QPageLayout& layout)
{
    auto* sizes = child<QComboBox>(d, "pageSizeCombo");
    auto* units = child<QComboBox>(d, "unitCombo");
    auto* width = child<QDoubleSpinBox>(d, "pageWidth");
    auto* height = child<QDoubleSpinBox>(d, "pageHeight");
    auto* portrait = child<QRadioButton>(d, "portrait");
    auto* landscape = child<QRadioButton>(d, "landscape");
    if (!sizes || !units || !width || !height || !portrait || !landscape)
        return;
    (layout.orientation() == QPageLayout::Landscape ? landscape : portrait)->click();
    const int listed = sizes->findText(layout.pageSize().name());
    if (listed >= 0 && layout.pageSize().id() != QPageSize::Custom) {
        sizes->setCurrentIndex(listed);
        return;
    }
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("Custom")));
    // The panel follows its unit list only when a person picks from it.
    for (int i = 0; i < units->count(); ++i) {
        if (units->itemData(i).value<QPageLayout::Unit>() == QPageLayout::Point) {
            units->setCurrentIndex(i);
            emit units->activated(i);
        }
    }
    const QRectF r = layout.fullRectPoints();
    width->setValue(r.width());
    height->setValue(r.height());
}

QString ModalScript::panelPaperName(QDialog* d)
{
    auto* sizes = child<QComboBox>(d, "pageSizeCombo");
    return sizes ? sizes->currentText() : QString();
}

QSizeF ModalScript::panelPaperPoints(QDialog* d)
{
    auto* units = child<QComboBox>(d, "unitCombo");
    auto* width = child<QDoubleSpinBox>(d, "pageWidth");
    auto* height = child<QDoubleSpinBox>(d, "pageHeight");
    if (!units || !width || !height)
        return {};
    double k = 1;  // one unit of the panel in points
    switch (units->currentData().value<QPageLayout::Unit>()) {
    case QPageLayout::Millimeter: k = 72 / 25.4; break;
    case QPageLayout::Point: k = 1; break;
    case QPageLayout::Inch: k = 72; break;
    case QPageLayout::Pica: k = 12; break;
    case QPageLayout::Didot: k = 1.06574601373228; break;
    case QPageLayout::Cicero: k = 12.7889521647873; break;
    }
    return QSizeF(width->value() * k, height->value() * k);
}

}  // namespace testing_support
