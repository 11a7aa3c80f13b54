#pragma once

#include <QElapsedTimer>

class QProgressBar;

// The progress bar of a run over many rows: shown while the run goes, painted now
// and then so that the window stays drawn (clicks wait until the run is over), and
// hidden again at the end.
class RunProgress
{
public:
    explicit RunProgress(QProgressBar *bar) : bar_(bar) { }

    void Begin(int total);
    void Step(int done);
    void End();

private:
    QProgressBar *bar_;
    QElapsedTimer sincePainted_;
};
