#pragma once
// The current date and time. Tests fix it.
#include <QDateTime>
#include <functional>

namespace plat {

QDateTime now();
// Replaces the clock; an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

}  // namespace plat
