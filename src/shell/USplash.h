#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QProgressBar;
class QTimer;

// The borderless start-up picture with its progress gauge. When the gauge reaches
// 100 the splash closes with Accepted, and the program opens the main window.
class TFrmSplash : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmSplash(QWidget *parent = nullptr);

    QProgressBar *ggLoading;
    QTimer *Timer;

    void TimerTimer();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *Image1;
};
