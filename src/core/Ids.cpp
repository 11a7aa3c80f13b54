#include "Ids.h"

#include "Clock.h"

#include <QRandomGenerator>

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

void Ids::KeyTaken(const QString &key)
{
    const QDateTime taken = QDateTime::fromString(key, QStringLiteral("yyyyMMddhhmmsszzz"));
    if (!taken.isValid())
        return;
    const QDateTime later = taken.addMSecs(QRandomGenerator::global()->bounded(1, 25));
    if (!lastIssued.isValid() || later > lastIssued)
        lastIssued = later;
}
