#pragma once
// The batch window: a list of batch rows read from a CSV file, checked by "Calculate" and
// printed one label per correct row by "Print Batch".
#include "batch/batch_list_model.h"
#include "batch/batch_printing.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPainter;
class QPushButton;

namespace batch {

class BatchListView;
struct BatchLabelFields;

// One control of the window's layout.
struct ControlLayout {
    enum Kind { Listbox, PushButton, CheckBox, Label };
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    const char* name;
    Kind kind;
    const char* text;
    int left, top, width, height;
    int anchors;
    bool enabled;
    int tabIndex;
    Qt::Alignment alignment;  // labels
    bool checked;             // check boxes
};

class BatchPrint : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 1077, kHeight = 356;
    static constexpr int kMinWidth = 1077, kMinHeight = 346;
    static constexpr int kMaxWidth = 1400, kMaxHeight = 32000;

    // The window's controls in creation order.
    static const std::vector<ControlLayout>& layout();

    // The one batch window: shows the open one, or makes a new, empty one. "Done" closes it
    // and then calls `pressStartOver`.
    static BatchPrint* open(std::function<void()> pressStartOver);
    // The open batch window, or null.
    static BatchPrint* instance();

    ~BatchPrint() override;

    // The controls, named as in the layout.
    BatchListView* Listbox2 = nullptr;
    QPushButton* ReadCSV1 = nullptr;
    QPushButton* ClearData1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* PrintBatch = nullptr;
    QPushButton* DoneBatch = nullptr;
    QPushButton* CalculateBatch = nullptr;
    QLabel* NumLabels = nullptr;

    BatchListModel& list() { return model_; }

    // Handlers.
    bool Listbox2_CellBackgroundPaint(QPainter& g, int width, int height, int row, int column);
    bool Listbox2_CellClick(int row, int column, int x, int y);
    void Listbox2_Open();
    void ReadCSV1_Action();
    void ClearData1_Action();
    void PrintBatch_Action();
    void DoneBatch_Action();
    void CalculateBatch_Action();
    void Event_Open();

    // The batch rules for one row's values, with the current year of the clock.
    QStringList CalcForBatch(const QString& usSku, qint64 wholesaleQty, const QString& day,
                             const QString& month, const QString& year, qint64 prodLocPosition,
                             const QString& recLoc);
    // One batch label job: the label page of `fields` as a print job of its own.
    JobOutcome PrintBatchItem(const BatchLabelFields& fields);

    // How "Print Batch" prints the labels after the first of a run to PDF files: on worker
    // threads (one per core, at most 8), or one after another on the window's thread like
    // a run to a printer. The files are the same either way; tests and benchmarks compare
    // the two.
    enum class FileRunMode { Parallel, Serial };
    void setFileRunMode(FileRunMode mode) { fileRunMode_ = mode; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit BatchPrint(std::function<void()> pressStartOver);
    void createControls();
    void placeControls();

    static QPointer<BatchPrint> s_instance;

    BatchListModel model_;
    std::function<void()> pressStartOver_;
    FileRunMode fileRunMode_ = FileRunMode::Parallel;
    std::vector<QWidget*> controls_;  // in layout order
    // While a run of "Print Batch" prints.
    class RunInProgress;
    bool runInProgress_ = false;
};

}  // namespace batch
