#pragma once

#include "Dialogs.h"

// The dialogs of a benchmark run through a window: every question answered Yes,
// every message let pass; the last one is kept to be printed.
class YesDialogs : public Dialogs
{
public:
    void Message(const QString &text) override { last = text; }
    void Information(const QString &text) override { last = text; }
    void Warning(const QString &text) override { last = text; }
    void Error(const QString &text) override { last = text; }
    bool Confirm(const QString &) override { return true; }
    QString OpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString SaveFile(const QString &, const QString &, const QString &) override { return {}; }
    bool OpenDocument(const QString &) override { return false; }
    void ShowReport(const PreparedReport &) override {}

    QString last;
};
