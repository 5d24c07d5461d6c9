#pragma once
// Shared pieces of the printing tests: the sample label, fresh print settings, and
// looking at parts of a printed page.
#include "tests/support/sample_label.h"
#include "print/label_page.h"
#include "print/print_settings.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>

namespace print_test {

using testing_support::sampleLabel;

// Every test starts a new run: no page setup chosen, no batch setup.
class FreshRun : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        Module1::gPrintSettings.clear();
        Module1::g_PageSetup.reset();
        Module1::FirstPrint = false;
    }
};

// The part of a page image that lies in `points` (a rectangle in points).
inline QImage crop(const QImage& page, const QRect& points, int dpi = 300)
{
    const double k = dpi / 72.0;
    return page.copy(QRect(int(points.x() * k), int(points.y() * k), int(points.width() * k),
                           int(points.height() * k)));
}

// The left and the right panel of a label page, split at the thick rule.
inline QImage leftPanel(const QImage& page, int dpi = 300)
{
    return crop(page, QRect(0, 0, 214, 288), dpi);
}
inline QImage rightPanel(const QImage& page, int dpi = 300)
{
    return crop(page, QRect(218, 0, 432 - 218, 288), dpi);
}

inline bool isDark(QRgb p) { return qAlpha(p) > 128 && qGray(p) < 128; }

}  // namespace print_test

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
