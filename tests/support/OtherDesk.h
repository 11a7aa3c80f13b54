#pragma once

#include "Clock.h"
#include "FakeDialogs.h"
#include "UDM.h"

#include <QApplication>
#include <QProcess>
#include <QString>

// A second desk of a test: the test program itself started once more, with
// OtherDeskArgument, on the same database. It gets ready, says "siap", waits for
// "jalan", does its part and prints what its dialogs showed.
inline constexpr char OtherDeskArgument[] = "--meja-lain";

// The first desk's side. Each step fails the running test when the desk misbehaves.
void StartOtherDesk(QProcess &desk, const QString &location);
void LetOtherDeskGo(QProcess &desk);
// Waits until the desk has finished well; what its dialogs showed, a line each.
void FinishOtherDesk(QProcess &desk, QString &shown);

// The second desk's side: its application, Indonesian regional settings, fake
// dialogs, a clock an hour after the first desk's (so that the desks draw different
// keys) and its data module on the database its command line names.
class OtherDeskSide
{
public:
    OtherDeskSide(int &argc, char **argv);
    ~OtherDeskSide();
    bool Connected() const { return connected_; }
    // Says "siap" and waits for the first desk's "jalan".
    void WaitForTheFirstDesk();
    // Prints what the dialogs showed, one line each.
    void PrintShown() const;

    QApplication app;
    FakeDialogs dialogs;
    FixedClock clock;
    TDM dm;

private:
    bool connected_ = false;
};
