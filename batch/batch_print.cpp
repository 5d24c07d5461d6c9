#include "batch/batch_print.h"

#include "batch/batch_list_view.h"
#include "batch/calc_for_batch.h"
#include "batch/csv_import.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace batch {

QPointer<BatchPrint> BatchPrint::s_instance;

const std::vector<ControlLayout>& BatchPrint::layout()
{
    using C = ControlLayout;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    static const std::vector<ControlLayout> controls{
        // name, class, caption, left, top, width, height, anchors, enabled, tab index
        {"Listbox2", C::Listbox, "", 20, 51, 1037, 219, C::Left | C::Top | C::Right | C::Bottom,
         true, 10, {}, false},
        {"ReadCSV1", C::PushButton, "Read CSV", 20, 282, 91, 20, C::Left | C::Bottom, true, 11,
         {}, false},
        {"ClearData1", C::PushButton, "Clear List", 123, 282, 99, 20, C::Left | C::Bottom, true,
         14, {}, false},
        {"CheckBox1", C::CheckBox, "First row contains Header Names", 20, 314, 235, 20,
         C::Left | C::Bottom, true, 15, {}, true},
        {"Label1", C::Label, "File:", 20, 20, 798, 19, C::Left | C::Top | C::Right, true, 16,
         left, false},
        {"PrintBatch", C::PushButton, "Print Batch", 518, 282, 99, 20, C::Left | C::Bottom,
         false, 17, {}, false},
        {"DoneBatch", C::PushButton, "Done", 958, 282, 99, 20, C::Right | C::Bottom, true, 18,
         {}, false},
        {"CalculateBatch", C::PushButton, "Calculate", 407, 282, 99, 20, C::Left | C::Bottom,
         false, 19, {}, false},
        {"NumLabels", C::Label, "# of Labels:", 924, 20, 133, 19, C::Left | C::Top | C::Right,
         true, 20, right, false},
    };
    return controls;
}

BatchPrint* BatchPrint::open(std::function<void()> pressStartOver)
{
    if (!s_instance)
        s_instance = new BatchPrint(std::move(pressStartOver));
    else if (pressStartOver)
        s_instance->pressStartOver_ = std::move(pressStartOver);
    s_instance->show();
    s_instance->raise();
    s_instance->activateWindow();
    return s_instance;
}

BatchPrint* BatchPrint::instance() { return s_instance; }

BatchPrint::BatchPrint(std::function<void()> pressStartOver)
    : QWidget(nullptr, Qt::Window), pressStartOver_(std::move(pressStartOver))
{
    setObjectName(QStringLiteral("BatchPrint"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Batch Print"));
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumSize(kMaxWidth, kMaxHeight);
    resize(kWidth, kHeight);
    createControls();
    Listbox2_Open();
    Event_Open();
}

BatchPrint::~BatchPrint()
{
    if (s_instance == this)
        s_instance = nullptr;
    // The view goes before the model it shows.
    delete Listbox2;
    Listbox2 = nullptr;
}

void BatchPrint::createControls()
{
    std::vector<std::pair<int, QWidget*>> tabOrder;
    for (const ControlLayout& c : layout()) {
        QWidget* w = nullptr;
        const QString text = QString::fromUtf8(c.text);
        switch (c.kind) {
        case ControlLayout::Listbox: {
            auto* view = new BatchListView(this);
            Listbox2 = view;
            w = view;
            break;
        }
        case ControlLayout::PushButton: {
            auto* b = new QPushButton(text, this);
            b->setAutoDefault(false);
            b->setDefault(false);
            w = b;
            break;
        }
        case ControlLayout::CheckBox: {
            auto* b = new QCheckBox(text, this);
            b->setChecked(c.checked);
            w = b;
            break;
        }
        case ControlLayout::Label: {
            auto* l = new QLabel(text, this);
            l->setAlignment(c.alignment);
            l->setTextInteractionFlags(Qt::NoTextInteraction);
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::black);
            l->setPalette(p);
            w = l;
            break;
        }
        }
        w->setObjectName(QString::fromUtf8(c.name));
        w->setEnabled(c.enabled);
        if (c.kind != ControlLayout::Label)
            tabOrder.emplace_back(c.tabIndex, w);
        controls_.push_back(w);
    }
    ReadCSV1 = findChild<QPushButton*>(QStringLiteral("ReadCSV1"));
    ClearData1 = findChild<QPushButton*>(QStringLiteral("ClearData1"));
    CheckBox1 = findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    Label1 = findChild<QLabel*>(QStringLiteral("Label1"));
    PrintBatch = findChild<QPushButton*>(QStringLiteral("PrintBatch"));
    DoneBatch = findChild<QPushButton*>(QStringLiteral("DoneBatch"));
    CalculateBatch = findChild<QPushButton*>(QStringLiteral("CalculateBatch"));
    NumLabels = findChild<QLabel*>(QStringLiteral("NumLabels"));

    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);

    // The list.
    Listbox2->setModel(&model_);
    Listbox2->setSelectionMode(QAbstractItemView::SingleSelection);
    Listbox2->setSelectionBehavior(QAbstractItemView::SelectRows);
    Listbox2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Listbox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Listbox2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Listbox2->setSortingEnabled(false);
    Listbox2->setWordWrap(false);
    Listbox2->verticalHeader()->hide();
    Listbox2->verticalHeader()->setMinimumSectionSize(1);
    Listbox2->verticalHeader()->setDefaultSectionSize(15);
    Listbox2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* heading = Listbox2->horizontalHeader();
    heading->setStretchLastSection(false);
    heading->setSectionsClickable(false);
    heading->setHighlightSections(false);
    const auto& widths = BatchListModel::columnWidths();
    for (int c = 0; c < kColumnCount; ++c)
        heading->resizeSection(c, widths[std::size_t(c)]);
    Listbox2->cellBackgroundPaint = [this](QPainter& g, int w, int h, int row, int column) {
        return Listbox2_CellBackgroundPaint(g, w, h, row, column);
    };
    Listbox2->cellClick = [this](int row, int column, int x, int y) {
        return Listbox2_CellClick(row, column, x, y);
    };

    connect(ReadCSV1, &QPushButton::clicked, this, [this] { ReadCSV1_Action(); });
    connect(ClearData1, &QPushButton::clicked, this, [this] { ClearData1_Action(); });
    connect(PrintBatch, &QPushButton::clicked, this, [this] { PrintBatch_Action(); });
    connect(DoneBatch, &QPushButton::clicked, this, [this] { DoneBatch_Action(); });
    connect(CalculateBatch, &QPushButton::clicked, this, [this] { CalculateBatch_Action(); });

    placeControls();
}

// Each control keeps its distance to the window edges it is anchored to.
void BatchPrint::placeControls()
{
    const int dw = width() - kWidth;
    const int dh = height() - kHeight;
    const auto& table = layout();
    for (std::size_t i = 0; i < table.size() && i < controls_.size(); ++i) {
        const ControlLayout& c = table[i];
        int x = c.left, y = c.top, w = c.width, h = c.height;
        const bool l = c.anchors & ControlLayout::Left, r = c.anchors & ControlLayout::Right;
        const bool t = c.anchors & ControlLayout::Top, b = c.anchors & ControlLayout::Bottom;
        if (l && r)
            w += dw;
        else if (r)
            x += dw;
        if (t && b)
            h += dh;
        else if (b)
            y += dh;
        controls_[i]->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
    }
}

void BatchPrint::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void BatchPrint::closeEvent(QCloseEvent* event)
{
    // The run reads its rows from the window until it ends.
    if (runInProgress_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // The next "Batch Print" makes a new window, even before this one is deleted.
    if (event->isAccepted() && s_instance == this)
        s_instance = nullptr;
}

bool BatchPrint::Listbox2_CellBackgroundPaint(QPainter& g, int width, int height, int row,
                                              int /*column*/)
{
    if (row < 0 || row >= model_.listCount())
        return false;
    const RowTag tag = model_.rowTag(row);
    if (tag == RowTag::Unset)
        return false;
    if (tag == RowTag::Red)
        g.fillRect(0, 0, width, height, QColor(255, 44, 44));
    return false;
}

bool BatchPrint::Listbox2_CellClick(int row, int column, int /*x*/, int /*y*/)
{
    // Every row is worked out anew from its cells as they stand, what an open editor holds
    // included, before anything is typed into the clicked cell; the editor then opens on
    // the cell's current text. Only a click does this: Tab and Return end an edit without
    // working the rows out, so what they hand over counts from the next click or Calculate.
    Listbox2->commitOpenEditor();
    CalculateBatch->click();
    Listbox2->edit(model_.index(row, column));
    return true;
}

void BatchPrint::Listbox2_Open()
{
    Listbox2->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

void BatchPrint::Event_Open()
{
    CalculateBatch->setEnabled(false);
    PrintBatch->setEnabled(false);
}

void BatchPrint::ClearData1_Action()
{
    model_.deleteAllRows();
    CalculateBatch->setEnabled(false);
    PrintBatch->setEnabled(false);
    NumLabels->setText(QStringLiteral("# of Labels: 0"));
}

void BatchPrint::DoneBatch_Action()
{
    // The window goes with close(); keep what is needed after it.
    const std::function<void()> startOver = pressStartOver_;
    close();
    if (startOver)
        startOver();
}

void BatchPrint::ReadCSV1_Action()
{
    const std::optional<QString> path =
        plat::dialogs().openFile(QStringLiteral("CSV File (*.csv)"), plat::desktopFolder(),
                                 QStringLiteral("Select a CSV text file"));
    if (!path)
        return;
    Label1->setText(QStringLiteral("File: ") + QFileInfo(*path).fileName());

    // Read all or nothing: a file that fails part way would give a batch with rows missing.
    // The file is read when the dialog has closed, so it may be gone by now, or be no file
    // (a named pipe would wait for a writer, a device may never end).
    const std::optional<QByteArray> bytes = plat::readWholeFile(*path);
    if (!bytes) {
        plat::dialogs().msgBox(QStringLiteral("The file could not be opened."));
        return;
    }

    CsvImport imported = parseCsvFile(*bytes, CheckBox1->isChecked());
    model_.setRows(std::move(imported.rows));
    if (imported.blankRowsRemoved > 0)
        plat::dialogs().messageDialog(1, blankRowsMessage(imported.blankRowsRemoved));
    if (imported.linesWithExtraFields > 0) {
        plat::dialogs().messageDialog(
            1, extraFieldsMessage(imported.linesWithExtraFields, imported.firstLinesWithExtraFields));
    }
    NumLabels->setText(QStringLiteral("# of Labels: ") +
                       plat::text::Str(qint64(model_.listCount())));
    CalculateBatch->setEnabled(true);
}

QStringList BatchPrint::CalcForBatch(const QString& usSku, qint64 wholesaleQty,
                                     const QString& day, const QString& month,
                                     const QString& year, qint64 prodLocPosition,
                                     const QString& recLoc)
{
    return batch::CalcForBatch(usSku, wholesaleQty, day, month, year, prodLocPosition, recLoc,
                               plat::now().date().year());
}

void BatchPrint::CalculateBatch_Action()
{
    if (model_.listCount() == 0) {
        plat::dialogs().msgBox(QStringLiteral("No labels in list to print!"));
        return;
    }
    const bool noneRed = model_.calculateAll(plat::now().date().year());
    if (noneRed)
        PrintBatch->setEnabled(true);
    repaint();
}

}  // namespace batch
