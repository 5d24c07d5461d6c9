#pragma once
// A page drawn into an image, for tests: the page's size in points at a chosen resolution,
// white paper, and the finished image handed over when the page is sent.
#include "platform/graphics.h"
#include "platform/printer.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <vector>

namespace testing_support {

namespace detail {
struct ImagePageParts {
    ImagePageParts(int widthPoints, int heightPoints, int dpi);
    QImage image;
    QPainter pagePainter;
};
}  // namespace detail

class ImagePage : private detail::ImagePageParts, public plat::PageGraphics {
public:
    // A page of widthPoints x heightPoints points at `dpi`; `onFinished` gets the image when
    // the page is sent (finish() or release), not when it is discarded.
    ImagePage(int widthPoints, int heightPoints, int dpi, std::function<void(QImage)> onFinished,
              std::vector<plat::DrawOp>* recorder = nullptr);
    ~ImagePage() override;
    bool finish() override;
    void discard() override;

private:
    std::function<void(QImage)> onFinished_;
    bool done_ = false;
};

// A page whose sending fails as a print queue's can: with `error`, and, when `jobId` is not
// 0, with its outcome open (the queue had job `jobId` but could not be asked afterwards what
// became of it). `whileSending` runs first, as the print system's requests would.
class FailingPage : public ImagePage {
public:
    FailingPage(int widthPoints, int heightPoints, QString error, int jobId = 0,
                std::function<void()> whileSending = {});
    bool finish() override;
    QString error() const override { return error_; }
    bool outcomeUnknown() const override { return jobId_ != 0; }
    int jobId() const override { return jobId_; }

private:
    QString error_;
    int jobId_;
    std::function<void()> whileSending_;
};

// What the pages of a test printed.
struct PrintedPages {
    std::vector<QImage> images;          // one per page sent
    std::vector<plat::DrawOp> ops;       // every drawing call of every page, in order
    std::vector<QString> setupStrings;   // the setup string each page was opened with
    int opened = 0;                      // pages opened, sent or not
};

// A page factory for ScriptedDialogs: pages as big as the setup's page, at `dpi`,
// recorded into `out` (which must outlive the pages).
std::function<std::unique_ptr<plat::PageGraphics>(plat::PrinterSetup&)> imagePages(
    PrintedPages& out, int dpi = 300);

}  // namespace testing_support
