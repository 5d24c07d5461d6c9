// A control character in the text of a barcode (pasted into a field, or read from a CSV
// file) never reaches a printed barcode: "Print Label" refuses the label and names the
// field, and "Print Batch" leaves the row out, names it with the reason and prints the rest.
// "Calculate" is left as it is: it works the label data out of such a text as of any other.
#include "batch/batch_print.h"
#include "print/print_settings.h"
#include "tests/entry/window_fixture.h"
#include "tests/support/image_page.h"
#include "tests/support/zbar_decode.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <algorithm>

namespace entry_tests {
namespace {

class BarcodeTextTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        resetPrintSettings();
        dialogs.pageFactory = testing_support::imagePages(printed, 300);
    }
    void TearDown() override
    {
        resetPrintSettings();
        WindowTest::TearDown();
    }
    static void resetPrintSettings()
    {
        Module1::gPrintSettings.clear();
        Module1::g_PageSetup.reset();
        Module1::FirstPrint = false;
    }

    // The Code 128 texts read on each half of a printed page, sorted.
    static std::pair<std::vector<QString>, std::vector<QString>> panels(const QImage& page)
    {
        auto read = [](const QImage& half) {
            std::vector<QString> texts = testing_support::decodeCode128Texts(half);
            std::sort(texts.begin(), texts.end());
            return texts;
        };
        const int half = page.width() / 2;
        return {read(page.copy(0, 0, half, page.height())),
                read(page.copy(half, 0, page.width() - half, page.height()))};
    }

    testing_support::PrintedPages printed;
};

// The character pasted into the U.S. SKU (from the clipboard, which keeps any character)
// between its letters and its last digits: "399EG?C1255".
TEST_F(BarcodeTextTest, PrintLabelRefusesAStockNumberHoldingAControlCharacter)
{
    const struct {
        char16_t c;
        const char* code;  // as the message names it; null where the label prints
    } cases[] = {
        {u'\0', "U+0000"}, {u'\t', "U+0009"}, {u'\x01', "U+0001"},
        {u'\x1F', "U+001F"}, {u'\x7F', "U+007F"},
        // Printable neighbours of the control characters print as they stand.
        {u'~', nullptr}, {u' ', nullptr},
    };
    for (const auto& c : cases) {
        const QString ch(QChar(c.c));
        SCOPED_TRACE("U+" + QString::number(c.c, 16).toStdString());
        resetPrintSettings();
        printed = {};
        MainWindow& w = open();
        w.TestData->click();
        w.US_SKU->setFocus();
        w.US_SKU->setCursorPosition(5);
        QGuiApplication::clipboard()->setText(ch);
        QTest::keyClick(w.US_SKU, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(w.US_SKU->text(), QStringLiteral("399EG") + ch + QStringLiteral("C1255"));
        w.Calculate->click();
        ASSERT_EQ(w.ErrMess->text(), QStringLiteral("Status: OK!"));
        const QString stockNumber = w.US_StockNum->text();
        ASSERT_TRUE(stockNumber.contains(ch)) << stockNumber.toStdString();
        dialogs.shown.clear();
        dialogs.answers.clear();
        dialogs.confirm();  // page setup and print, were they asked
        dialogs.confirm();

        w.PrintLabels->click();

        if (c.code) {
            ASSERT_EQ(dialogs.kinds(), std::vector<QString>{"msgBox"});
            const QString message = dialogs.messages()[0];
            for (const QString& part :
                 {QStringLiteral("The label cannot be printed"), QStringLiteral("U.S. stock number"),
                  QStringLiteral("control character ") + QLatin1String(c.code),
                  QStringLiteral("Correct the U.S. SKU")})
                EXPECT_TRUE(message.contains(part)) << message.toStdString();
            EXPECT_FALSE(message.contains(ch)) << "the character itself is not shown";
            EXPECT_EQ(printed.opened, 0);
            EXPECT_TRUE(Module1::gPrintSettings.isEmpty());
            EXPECT_EQ(w.US_StockNum->text(), stockNumber);
            EXPECT_EQ(w.ErrMess->text(), QStringLiteral("Status: OK!"));
        } else {
            EXPECT_EQ(dialogs.kinds(), (std::vector<QString>{"pageSetup", "printDialog"}));
            ASSERT_EQ(printed.images.size(), 1u);
            const std::vector<QString> both{stockNumber, QStringLiteral("Q0040C")};
            const auto [left, right] = panels(printed.images[0]);
            EXPECT_EQ(left, both);
            EXPECT_EQ(right, both);
        }
    }
}

TEST_F(BarcodeTextTest, PrintBatchLeavesOutARowWhoseSkuHoldsANul)
{
    static constexpr char kNulRow[] =
        "399EG\0C1202,100235,7,3,V1002,PO55502,Mexico,2/29/16,5,PELLARY 1009,Red\n";
    const QByteArray rows =
        QByteArray("399EGC1255,100234,40,0,V1001,PO55501,USA,1/5/2016,0,TARNEL 1008,Blue\n") +
        QByteArray(kNulRow, sizeof kNulRow - 1) +
        "77XY3,100236,40.7,0,V1003,PO55503,Canada,12/31/2020,6,VESSMOOR 1020,Green\n";
    const QString csv = home.filePath(QStringLiteral("rows.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rows);
    f.close();

    batch::BatchPrint* b = batch::BatchPrint::open({});
    b->CheckBox1->setChecked(false);
    dialogs.chooseFile(csv);
    b->ReadCSV1->click();
    b->CalculateBatch->click();
    ASSERT_EQ(b->list().cell(1, 0), QString::fromUtf16(u"399EG\0C1202", 11));
    ASSERT_EQ(b->list().cell(1, 11), QStringLiteral("OK"));
    ASSERT_TRUE(b->PrintBatch->isEnabled());
    dialogs.shown.clear();
    dialogs.confirm();
    dialogs.confirm();

    b->PrintBatch->click();

    ASSERT_EQ(printed.images.size(), 2u);
    EXPECT_EQ(panels(printed.images[0]).first, (std::vector<QString>{"0399EGC1255", "Q0040C"}));
    EXPECT_EQ(panels(printed.images[1]).first, (std::vector<QString>{"0077XY 0003", "Q0040C"}));
    const std::vector<QString> messages = dialogs.messages();
    ASSERT_FALSE(messages.empty());
    const QString last = messages.back();
    // The row's SKU as it stands, its NUL written out.
    EXPECT_TRUE(last.contains(QStringLiteral("1 label was not printed:\nRow 2 (US SKU \"399EG<U+0000>C1202\"): ")))
        << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral(
        "its barcode could not be made (the text \"0399EG<U+0000>1202\" holds the control "
        "character U+0000, which a barcode must not hold).")))
        << last.toStdString();
    b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace entry_tests
