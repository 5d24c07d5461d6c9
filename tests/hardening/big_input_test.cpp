// Big CSV files through the batch window: a million rows, 100 MB, lines of 1 MB. Each is
// written into a temporary folder piece by piece, imported with "Read CSV", calculated,
// checked for rows lost or cut, and the window is then closed. They run one at a time (see
// CMakeLists.txt); what they cost in time and memory is measured by bench/hardening.
#include "batch/batch_list_view.h"
#include "tests/hardening/hardening_support.h"

#include <QCoreApplication>
#include <QPointer>

using hardening::BatchWindowTest;

namespace {

// The cells of row i of a generated file; every row passes the batch rules.
QByteArray generatedRow(qint64 i, const QByteArray& description = "Widget")
{
    static const char* recLocs[] = {"TARNEL 1008", "PELLARY 1009", "SKENDALE 1065", "VESSMOOR 1020"};
    return QByteArray::number(100 + i % 900) + "EGC" + QByteArray::number(1000 + i % 9000) + "," +
           QByteArray::number(100000 + i) + "," + QByteArray::number(1 + i % 9999) + ",0,V" +
           QByteArray::number(i % 50) + ",PO" + QByteArray::number(5550000 + i) + ",USA," +
           QByteArray::number(1 + i % 12) + "/" + QByteArray::number(1 + i % 28) + "/20" +
           QByteArray::number(10 + i % 20) + "," + QByteArray::number(i % 7) + "," +
           recLocs[i % 4] + "," + description + " " + QByteArray::number(i);
}

// Writes a file in pieces, so that the test never holds all of it at once.
class FileWriter {
public:
    explicit FileWriter(const QString& path) : file_(path)
    {
        EXPECT_TRUE(file_.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    void add(const QByteArray& bytes)
    {
        buffer_ += bytes;
        if (buffer_.size() > (1 << 20))
            flush();
    }
    qint64 finish()
    {
        flush();
        file_.close();
        return file_.size();
    }

private:
    void flush()
    {
        EXPECT_EQ(file_.write(buffer_), buffer_.size());
        buffer_.clear();
    }
    QFile file_;
    QByteArray buffer_;
};

class BigInput : public BatchWindowTest {
protected:
    // "Done" ends the window: it is gone once the pending deletes have run.
    void closeWindow()
    {
        QPointer<batch::BatchPrint> window = w;
        w->DoneBatch->click();
        EXPECT_EQ(batch::BatchPrint::instance(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        w = nullptr;
    }
    // The list as it is painted, with its first rows in view.
    void paintList()
    {
        w->Listbox2->scrollToTop();
        QCoreApplication::processEvents();
        const QImage shown = w->Listbox2->viewport()->grab().toImage();
        EXPECT_FALSE(shown.isNull());
    }
};

}  // namespace

TEST_F(BigInput, AMillionRows)
{
    constexpr qint64 kRows = 1'000'000;
    FileWriter out(path(QStringLiteral("million.csv")));
    out.add("US SKU,SAP Mat #,Whsle Qty,Partial Qty,Vendor ID,PO #,Made In,Date,Prod Loc,"
            "Rec Loc,Description\r\n");
    for (qint64 i = 0; i < kRows; ++i)
        out.add(generatedRow(i) + "\r\n");
    out.finish();

    importFile(path(QStringLiteral("million.csv")), true);
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(w->list().listCount(), kRows);
    EXPECT_EQ(w->NumLabels->text(), QStringLiteral("# of Labels: 1000000"));
    for (qint64 i : {qint64(0), kRows / 2, kRows - 1}) {
        SCOPED_TRACE(i);
        const QStringList want = QString::fromLatin1(generatedRow(i)).split(u',');
        for (int c = 0; c < 11; ++c)
            EXPECT_EQ(w->list().cell(int(i), c), want[c]);
    }
    paintList();

    w->CalculateBatch->click();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(w->PrintBatch->isEnabled());
    for (qint64 i : {qint64(0), kRows / 3, kRows - 1})
        EXPECT_EQ(w->list().cell(int(i), batch::kStatusColumn), QStringLiteral("OK"));
    paintList();
    closeWindow();
}

TEST_F(BigInput, AHundredMegabyteFile)
{
    // 100,000 rows of about 1 KB each, a blank row after every thousandth.
    const QByteArray description(960, 'd');
    FileWriter out(path(QStringLiteral("big.csv")));
    qint64 rows = 0;
    for (qint64 i = 0; i < 100'000; ++i) {
        out.add(generatedRow(i, description) + "\n");
        ++rows;
        if (i % 1000 == 999)
            out.add(",,,,,,,,,,\n");
    }
    const qint64 size = out.finish();
    ASSERT_GE(size, 100'000'000);

    importFile(path(QStringLiteral("big.csv")));
    EXPECT_EQ(dialogs.messages(), std::vector<QString>{"100 blank rows were deleted from import."});
    ASSERT_EQ(w->list().listCount(), rows);
    // Nothing cut: the last row's description whole.
    EXPECT_EQ(w->list().cell(int(rows - 1), 10), QString::fromLatin1(description + " 99999"));
    EXPECT_EQ(w->list().cell(int(rows - 1), 0), QStringLiteral("199EGC1999"));
    w->CalculateBatch->click();
    EXPECT_TRUE(w->PrintBatch->isEnabled());
    paintList();
    closeWindow();
}

TEST_F(BigInput, LinesOfAMegabyte)
{
    constexpr int kMiB = 1 << 20;
    QByteArray commas;  // a line of 1 MB that is nothing but short fields
    commas.reserve(kMiB);
    while (commas.size() < kMiB)
        commas += "a,";
    const QByteArray longDescription(kMiB, 'D');
    FileWriter out(path(QStringLiteral("long-lines.csv")));
    out.add(generatedRow(1) + "\n");
    out.add(QByteArray(kMiB, 'X') + "\n");                 // one field of 1 MB
    out.add(commas + "\n");                                  // half a million fields
    out.add(generatedRow(2, longDescription) + "\n");       // a good row, 1 MB description
    out.add(generatedRow(3));                                // no line ending at the end
    out.finish();

    importFile(path(QStringLiteral("long-lines.csv")));
    EXPECT_EQ(dialogs.messages(),
              std::vector<QString>{"Line 3 has more than 12 fields; the fields after the "
                                   "twelfth were not imported."});
    ASSERT_EQ(w->list().listCount(), 5);
    EXPECT_EQ(w->list().cell(1, 0).size(), kMiB);
    for (int c = 0; c < batch::kColumnCount; ++c)
        EXPECT_EQ(w->list().cell(2, c), QStringLiteral("a")) << c;
    EXPECT_EQ(w->list().cell(3, 10), QString::fromLatin1(longDescription + " 2"));
    EXPECT_EQ(w->list().cell(4, 10), QStringLiteral("Widget 3"));
    paintList();

    w->CalculateBatch->click();
    EXPECT_EQ(statuses(), QStringList({"OK", "Err-US SKU", "Err-US SKU", "OK", "OK"}));
    paintList();
    closeWindow();
}
