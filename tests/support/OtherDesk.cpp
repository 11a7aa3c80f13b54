/*
 * Runs the two ends of a line-based handshake between a test and a second copy of the test
 * program: the first desk starts the process and waits for its ready line, writes the go line,
 * then collects its output. The second desk prints the ready line, blocks on stdin, and at the end
 * prints one line for each dialog shown.
 */
#include "OtherDesk.h"

#include "Driver.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>
#include <QtTest>

void StartOtherDesk(QProcess &desk, const QString &location)
{
    desk.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(OtherDeskArgument), location});
    QVERIFY(desk.waitForStarted());
    // Each wait may take up to 30 seconds; on a timeout the failure message is the process's
    // standard error.
    while (!desk.canReadLine())
        QVERIFY2(desk.waitForReadyRead(30000), desk.readAllStandardError().constData());
    QCOMPARE(desk.readLine().trimmed(), QByteArray("siap"));
}

void LetOtherDeskGo(QProcess &desk)
{
    desk.write("jalan\n");
    QVERIFY(desk.waitForBytesWritten());
}

void FinishOtherDesk(QProcess &desk, QString &shown)
{
    // The first desk's run lets events through, so the other desk may have been seen to finish already.
    QVERIFY(desk.state() == QProcess::NotRunning || desk.waitForFinished(120000));
    QCOMPARE(desk.exitStatus(), QProcess::NormalExit);
    QCOMPARE(desk.exitCode(), 0);
    shown = QString::fromUtf8(desk.readAllStandardOutput());
}

OtherDeskSide::OtherDeskSide(int &argc, char **argv)
    : app(argc, argv), clock(QDateTime(QDate(2026, 12, 12), QTime(10, 30)))
{
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    Dialogs::Install(&dialogs);
    Clock::Install(&clock);
    DM = &dm;
    // The database location is the entry after the desk flag; with fewer arguments the side stays
    // unconnected.
    connected_ = argc >= 3 && dm.ConnectDatabase(QString::fromLocal8Bit(argv[2]));
}

OtherDeskSide::~OtherDeskSide()
{
    Clock::Install(nullptr);
    Dialogs::Install(nullptr);
}

void OtherDeskSide::WaitForTheFirstDesk()
{
    QTextStream(stdout) << "siap" << Qt::endl;
    QTextStream(stdin).readLine();
}

void OtherDeskSide::PrintShown() const
{
    QTextStream out(stdout);
    for (const QString &shown : ShownWithKinds(dialogs))
        out << QString(shown).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
}
