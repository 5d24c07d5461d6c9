#include "platform/clock.h"

namespace plat {

namespace {
std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> fn;
    return fn;
}
}  // namespace

QDateTime now()
{
    if (clockFn())
        return clockFn()();
    return QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock) { clockFn() = std::move(clock); }

}  // namespace plat
