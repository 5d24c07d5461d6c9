#include "tests/support/image_page.h"

#include <utility>

namespace testing_support {

namespace detail {
ImagePageParts::ImagePageParts(int widthPoints, int heightPoints, int dpi)
    : image(widthPoints * dpi / 72, heightPoints * dpi / 72, QImage::Format_RGB32)
{
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    pagePainter.begin(&image);
    pagePainter.scale(dpi / 72.0, dpi / 72.0);
}
}  // namespace detail

ImagePage::ImagePage(int widthPoints, int heightPoints, int dpi,
                     std::function<void(QImage)> onFinished, std::vector<plat::DrawOp>* recorder)
    : detail::ImagePageParts(widthPoints, heightPoints, dpi),
      plat::PageGraphics(pagePainter, widthPoints, heightPoints),
      onFinished_(std::move(onFinished))
{
    setRecorder(recorder);
}

ImagePage::~ImagePage()
{
    if (!done_)
        finish();
}

bool ImagePage::finish()
{
    if (done_)
        return true;
    done_ = true;
    pagePainter.end();
    if (onFinished_)
        onFinished_(image);
    return true;
}

void ImagePage::discard()
{
    done_ = true;
    pagePainter.end();
}

FailingPage::FailingPage(int widthPoints, int heightPoints, QString error, int jobId,
                         std::function<void()> whileSending)
    : ImagePage(widthPoints, heightPoints, 72, {}), error_(std::move(error)), jobId_(jobId),
      whileSending_(std::move(whileSending))
{
}

bool FailingPage::finish()
{
    if (whileSending_)
        std::exchange(whileSending_, nullptr)();
    discard();
    return false;
}

std::function<std::unique_ptr<plat::PageGraphics>(plat::PrinterSetup&)> imagePages(
    PrintedPages& out, int dpi)
{
    return [&out, dpi](plat::PrinterSetup& setup) -> std::unique_ptr<plat::PageGraphics> {
        const QRectF r = setup.pageLayout.fullRectPoints();
        ++out.opened;
        out.setupStrings.push_back(setup.setupString());
        return std::make_unique<ImagePage>(
            int(r.width()), int(r.height()), dpi,
            [&out](QImage image) { out.images.push_back(std::move(image)); }, &out.ops);
    };
}

}  // namespace testing_support
