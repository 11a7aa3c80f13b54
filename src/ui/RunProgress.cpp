#include "RunProgress.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace {
// How often a long run lets the window paint its progress.
constexpr int PaintIntervalMs = 100;
}

void RunProgress::Begin(int total)
{
    bar_->setRange(0, total);
    bar_->setValue(0);
    bar_->show();
    sincePainted_.start();
}

void RunProgress::Step(int done)
{
    bar_->setValue(done);
    if (sincePainted_.elapsed() >= PaintIntervalMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sincePainted_.start();
    }
}

void RunProgress::End()
{
    bar_->hide();
}
