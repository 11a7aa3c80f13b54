#include "Ids.h"

#include "Clock.h"

namespace {
QDateTime lastIssued;
// A clock set back further than this is not waited for: the ids continue from the last one.
constexpr qint64 MaxWaitMs = 2000;
}

QString Ids::NewId()
{
    Clock &clock = Clock::Instance();
    QDateTime now = clock.Now();
    if (lastIssued.isValid() && now <= lastIssued) {
        if (lastIssued.toMSecsSinceEpoch() - now.toMSecsSinceEpoch() < MaxWaitMs) {
            while (now <= lastIssued) {
                clock.SleepMs(1);
                now = clock.Now();
            }
        } else {
            now = lastIssued.addMSecs(1);
        }
    }
    lastIssued = now;
    return now.toString(QStringLiteral("yyyyMMddhhmmsszzz"));
}
