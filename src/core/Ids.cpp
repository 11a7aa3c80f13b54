#include "Ids.h"

#include "Clock.h"

#include <QRandomGenerator>

namespace {
QDateTime lastIssued;
// Within a burst, ids run ahead of the clock by up to this much instead of waiting a
// millisecond each, so that a run of a thousand rows does not wait a second for its
// keys. Another desk's key of the same moment is caught where the key is inserted
// (ExecInsertWithNewKey).
constexpr qint64 MaxLeadMs = 1000;
// A clock set back further than this is not waited for: the ids continue from the last one.
constexpr qint64 MaxWaitMs = 2000;

qint64 LeadOverClock(const QDateTime &now)
{
    return lastIssued.toMSecsSinceEpoch() - now.toMSecsSinceEpoch();
}
}

QString Ids::NewId()
{
    Clock &clock = Clock::Instance();
    QDateTime now = clock.Now();
    if (lastIssued.isValid() && now <= lastIssued) {
        while (LeadOverClock(now) >= MaxLeadMs && LeadOverClock(now) < MaxWaitMs) {
            clock.SleepMs(1);
            now = clock.Now();
        }
        if (now <= lastIssued)
            now = lastIssued.addMSecs(1);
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
