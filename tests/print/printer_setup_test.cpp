// The setup string: versioned, restores page size, orientation, margins and printer, and
// an unreadable one leaves the setup as it was.
#include "platform/printer.h"

#include <QPrinter>
#include <gtest/gtest.h>

using plat::PrinterSetup;

namespace {

void expectSameSetup(const PrinterSetup& a, const PrinterSetup& b)
{
    EXPECT_TRUE(a.pageLayout.pageSize().isEquivalentTo(b.pageLayout.pageSize()));
    EXPECT_EQ(a.pageLayout.pageSize().id(), b.pageLayout.pageSize().id());
    EXPECT_EQ(a.pageLayout.orientation(), b.pageLayout.orientation());
    EXPECT_EQ(a.pageLayout.margins(QPageLayout::Point), b.pageLayout.margins(QPageLayout::Point));
    EXPECT_EQ(a.pageLayout.fullRectPoints(), b.pageLayout.fullRectPoints());
    EXPECT_EQ(a.printerName, b.printerName);
}

}  // namespace

TEST(PrinterSetup, DefaultsAreTheLabelPage)
{
    const PrinterSetup s;
    EXPECT_EQ(s.pageLayout.fullRectPoints(), QRect(0, 0, 432, 288));
    EXPECT_EQ(s.pageLayout.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(s.printerName.isEmpty());
    EXPECT_TRUE(s.outputFileName.isEmpty());
    EXPECT_TRUE(s.setupString().startsWith(QStringLiteral("OxtrellPageSetup/1;")));
}

TEST(PrinterSetup, SetupStringRestoresLayoutAndPrinter)
{
    PrinterSetup a4;
    a4.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                QMarginsF(10, 20, 30, 40.5), QPageLayout::Point);
    a4.printerName = QStringLiteral("Dock; printer=2 %20 \u00e9");  // separators inside
    PrinterSetup custom;
    custom.pageLayout = QPageLayout(
        QPageSize(QSizeF(101.6, 152.4), QPageSize::Millimeter, QStringLiteral("Shipping label")),
        QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    const PrinterSetup defaults;
    for (const PrinterSetup* original : std::initializer_list<const PrinterSetup*>{&a4, &custom, &defaults}) {
        PrinterSetup restored;
        restored.printerName = QStringLiteral("something else");
        ASSERT_TRUE(restored.setSetupString(original->setupString()))
            << original->setupString().toStdString();
        expectSameSetup(restored, *original);
        EXPECT_EQ(restored.setupString(), original->setupString());
    }
    PrinterSetup restored;
    restored.setSetupString(a4.setupString());
    EXPECT_EQ(restored.pageLayout.pageSize().id(), QPageSize::A4);
}

TEST(PrinterSetup, UnreadableStringLeavesTheSetupAsItWas)
{
    const QString good = PrinterSetup().setupString();
    QString noMargins = good;
    noMargins.replace(QStringLiteral("margins=0,0,0,0"), QStringLiteral("margins=0,0,0"));
    const QString unreadable[] = {
        QString(),
        QStringLiteral("garbage"),
        QStringLiteral("<QPrinter settings>"),
        QString(good).replace(QStringLiteral("/1;"), QStringLiteral("/2;")),
        QString(good).replace(QStringLiteral("w=4"), QStringLiteral("w=abc")),
        QString(good).replace(QStringLiteral("w=4"), QStringLiteral("w=-4")),
        QString(good).replace(QStringLiteral("w=4;"), QString()),
        QString(good).replace(QStringLiteral("unit=in"), QStringLiteral("unit=furlong")),
        QString(good).replace(QStringLiteral("landscape"), QStringLiteral("sideways")),
        noMargins,
        QString(good).replace(QStringLiteral("margins=0,0,0,0"), QStringLiteral("margins=0,0,900,0")),
        QString(good).replace(QStringLiteral("margins=0,0,0,0"), QStringLiteral("margins=0,nan,0,0")),
        good + QStringLiteral(";broken"),
    };
    PrinterSetup held;
    held.pageLayout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                  QMarginsF(5, 5, 5, 5), QPageLayout::Point);
    held.printerName = QStringLiteral("Front desk");
    for (const QString& text : unreadable) {
        SCOPED_TRACE(text.toStdString());
        PrinterSetup s = held;
        EXPECT_FALSE(s.setSetupString(text));
        expectSameSetup(s, held);
    }
}

TEST(PrinterSetup, AppliedToAPrinterPrintsFromThePageCorner)
{
    PrinterSetup s;
    s.outputFileName = QStringLiteral("/tmp/unused.pdf");
    QPrinter printer(QPrinter::HighResolution);
    s.applyTo(printer);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_TRUE(printer.fullPage());
    EXPECT_EQ(printer.pageLayout().fullRectPoints(), QRect(0, 0, 432, 288));
    PrinterSetup back;
    back.readFrom(printer);
    EXPECT_EQ(back.outputFileName, s.outputFileName);
    expectSameSetup(back, s);
}
