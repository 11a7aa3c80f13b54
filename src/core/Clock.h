#pragma once

#include <QDate>
#include <QDateTime>

// The one source of the current time. The program uses the system clock; tests
// install a clock of their own so that dates, identifiers and receipts are known.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const;
    // Waits for a moment; a test clock advances itself instead.
    virtual void SleepMs(int ms);

    QDate Today() const { return Now().date(); }

    static Clock &Instance();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void Install(Clock *clock);
};

// A clock that stands still until it is moved; SleepMs moves it forward.
class FixedClock : public Clock
{
public:
    explicit FixedClock(const QDateTime &now) : now_(now) { }
    QDateTime Now() const override { return now_; }
    void SleepMs(int ms) override { now_ = now_.addMSecs(ms); }

private:
    QDateTime now_;
};
