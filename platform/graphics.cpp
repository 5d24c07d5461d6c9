#include "platform/graphics.h"

#include <QPainter>

namespace plat {

Graphics::Graphics(QPainter& painter, int width, int height)
    : painter_(painter), width_(width), height_(height)
{
}
Graphics::~Graphics() = default;
PageGraphics::~PageGraphics() = default;

}  // namespace plat
