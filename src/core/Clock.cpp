/*
 * Serves the current time and waits from the installed clock, or from the system clock when none
 * is installed.
 */
#include "Clock.h"

#include <QThread>

namespace {
Clock systemClock;
Clock *installed = nullptr;
}

QDateTime Clock::Now() const
{
    return QDateTime::currentDateTime();
}

void Clock::SleepMs(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

Clock &Clock::Instance()
{
    return installed ? *installed : systemClock;
}

void Clock::Install(Clock *clock)
{
    installed = clock;
}
