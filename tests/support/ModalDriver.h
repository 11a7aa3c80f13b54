#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// Acts on the next modal dialog of type T as soon as it is shown (a window under
// test opens it with exec(), which does not return until the dialog closes).
// Nothing happens when no such dialog shows within the time; the test's checks then fail.
template <typename T> void WhenShown(std::function<void(T *)> act, int timeoutMs = 5000)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act, timeoutMs] {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog && clock->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (dialog)
            act(dialog);
    });
    timer->start(5);
}
