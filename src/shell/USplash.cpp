/*
 * Shows the start-up splash and animates its gauge. The timer adds 3 every 150 ms until 70, then 1
 * every 80 ms up to 100, then stops and accepts the dialog. Esc is swallowed, so the splash cannot
 * be rejected by key.
 */
#include "USplash.h"

#include "Artwork.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

TFrmSplash::TFrmSplash(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ggLoading(new QProgressBar(this)),
      Timer(new QTimer(this)), Image1(new QLabel(this))
{
    setObjectName(QStringLiteral("FrmSplash"));
    setFixedSize(599, 270);
    if (const QScreen *display = screen())
        move(display->availableGeometry().center() - rect().center());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(Artwork::Splash(size()));
    ggLoading->setObjectName(QStringLiteral("ggLoading"));
    ggLoading->setGeometry(30, 228, 135, 20);
    ggLoading->setRange(0, 100);
    ggLoading->setValue(0);
    ggLoading->setTextVisible(false);
    // Image1 was created after the gauge and would paint over it, so the gauge is raised back on
    // top.
    ggLoading->raise();
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &TFrmSplash::TimerTimer);
    Timer->start();
}

void TFrmSplash::TimerTimer()
{
    const int p = ggLoading->value();
    // Trace: 23 steps take 0 to 69, the next gives 72, then steps of 1 reach 100. The tick that
    // finds 100 stops the timer and accepts. The first tick still uses the starting 100 ms
    // interval.
    if (p < 70) {
        Timer->setInterval(150);
        ggLoading->setValue(p + 3);
    } else if (p < 100) {
        Timer->setInterval(80);
        ggLoading->setValue(p + 1);
    } else {
        Timer->stop();
        if (p == 100)
            accept();
    }
}

// Esc would reject the splash, and the program ends when its splash is not accepted.
void TFrmSplash::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}
