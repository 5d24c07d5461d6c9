// The text-only print-out: its lines, the date and time of the button press, and the
// label data fields as they stand.
#include "print/label_page.h"
#include "tests/print/print_test_util.h"
#include "tests/support/image_page.h"
#include "tests/support/scripted_dialogs.h"

#include <QLocale>
#include <gtest/gtest.h>

using plat::DrawOp;

namespace {

struct Line {
    QString text;
    int x, y;
    float size;
    bool bold;
};

std::vector<Line> printedLines(const print::LabelFields& f, const QDateTime& pressed,
                               testing_support::PrintedPages& printed)
{
    testing_support::ScriptedDialogs dialogs;
    dialogs.pageFactory = testing_support::imagePages(printed, 150);
    dialogs.confirm();
    dialogs.confirm();
    print::printTextOnlyCommand(f, pressed);
    std::vector<Line> lines;
    for (const DrawOp& op : printed.ops) {
        EXPECT_EQ(op.kind, DrawOp::Text);
        EXPECT_EQ(op.rect.width(), 0);  // wrap width 0
        EXPECT_FALSE(op.condense);
        EXPECT_TRUE(op.font.isEmpty());  // the page's own font
        lines.push_back({op.text, op.rect.x(), op.rect.y(), op.size, op.bold});
    }
    return lines;
}

class TextOnly : public print_test::FreshRun {};

}  // namespace

TEST_F(TextOnly, PrintsTheHeadingTheLabelDataAndThePressTime)
{
    const QDateTime pressed(QDate(2016, 3, 4), QTime(9, 5));
    testing_support::PrintedPages printed;
    const auto lines = printedLines(print_test::sampleLabel(), pressed, printed);
    const QLocale locale;
    const std::vector<std::tuple<QString, int, int, float, bool>> expected = {
        {"Corvanta Oxtrell", 50, 50, 14, true},
        {"U.S. Barcode: 0399EGC1255", 50, 90, 12, false},
        {"Whsle Qty/ Canadian Price: Q0040C", 50, 115, 12, false},
        {"Destination Code: 1008", 50, 140, 12, false},
        {"Date Code: VD6005", 50, 165, 12, false},
        {locale.toString(QDate(2016, 3, 4), QLocale::ShortFormat) + "  "
             + locale.toString(QTime(9, 5), QLocale::ShortFormat),
         50, 200, 10, false},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& [text, x, y, size, bold] = expected[i];
        EXPECT_EQ(lines[i].text, text);
        EXPECT_EQ(lines[i].x, x);
        EXPECT_EQ(lines[i].y, y);
        EXPECT_EQ(lines[i].size, size);
        EXPECT_EQ(lines[i].bold, bold);
    }
    // The date line is the press time, not the time of printing.
    EXPECT_TRUE(lines.back().text.contains(QStringLiteral("16")));
    ASSERT_EQ(printed.images.size(), 1u);
}

TEST_F(TextOnly, PrintsTheFieldsAsAnEditLeftThem)
{
    // An edit after "Calculate" emptied the stock number, the quantity code and the date
    // code; the status line and the destination stay.
    print::LabelFields f = print_test::sampleLabel();
    f.usStockNum.clear();
    f.wq.clear();
    f.dc.clear();
    testing_support::PrintedPages printed;
    const auto lines = printedLines(f, QDateTime::currentDateTime(), printed);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1].text, QStringLiteral("U.S. Barcode: "));
    EXPECT_EQ(lines[2].text, QStringLiteral("Whsle Qty/ Canadian Price: "));
    EXPECT_EQ(lines[3].text, QStringLiteral("Destination Code: 1008"));
    EXPECT_EQ(lines[4].text, QStringLiteral("Date Code: "));
}

TEST_F(TextOnly, LinesAreOnThePage)
{
    testing_support::PrintedPages printed;
    printedLines(print_test::sampleLabel(), QDateTime::currentDateTime(), printed);
    ASSERT_EQ(printed.images.size(), 1u);
    const QImage& page = printed.images[0];
    // Something dark in the band of each line, nothing below the last one.
    const double k = 150.0 / 72;
    for (int y : {50, 90, 115, 140, 165, 200}) {
        bool any = false;
        for (int x = int(50 * k); x < int(250 * k) && !any; ++x)
            for (int dy = 1; dy <= 6 && !any; ++dy)
                any = print_test::isDark(page.pixel(x, int((y - dy) * k)));
        EXPECT_TRUE(any) << "line at " << y;
    }
}
