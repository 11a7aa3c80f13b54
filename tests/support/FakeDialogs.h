/*
 * Stands in for the program's dialogs: every message-style call and question is appended to shown
 * with its kind, questions take their answer from the answers queue and fall back to
 * defaultAnswer, and the file pickers hand out the files queue in order. Tests fill the queues
 * before acting and read shown, lastFolder, openedDocuments and reportsShown afterwards.
 */
#pragma once

#include "Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Answers in place of the user and records what the program showed.
class FakeDialogs : public Dialogs
{
public:
    struct Shown
    {
        QString kind;  // "message", "information", "warning", "error", "confirm"
        QString text;
    };

    void Message(const QString &text) override { shown.append({QStringLiteral("message"), text}); }
    void Information(const QString &text) override { shown.append({QStringLiteral("information"), text}); }
    void Warning(const QString &text) override { shown.append({QStringLiteral("warning"), text}); }
    void Error(const QString &text) override { shown.append({QStringLiteral("error"), text}); }
    bool Confirm(const QString &text) override
    {
        shown.append({QStringLiteral("confirm"), text});
        return answers.isEmpty() ? defaultAnswer : answers.dequeue();
    }
    QString OpenFile(const QString &, const QString &folder, const QString &) override
    {
        lastFolder = folder;
        // Opening and saving draw from the same files queue; once it is empty both return a null
        // string.
        return files.isEmpty() ? QString() : files.dequeue();
    }
    QString SaveFile(const QString &, const QString &suggestedPath, const QString &) override
    {
        // For saving, lastFolder holds the whole suggested path, not only a folder.
        lastFolder = suggestedPath;
        return files.isEmpty() ? QString() : files.dequeue();
    }
    bool OpenDocument(const QString &path) override
    {
        openedDocuments.append(path);
        return documentOpens;
    }
    void ShowReport(const PreparedReport &report) override
    {
        ++reportsShown;
        // onReport, when set, lets a test inspect each report at the moment it is shown.
        if (onReport)
            onReport(report);
    }

    // The texts shown, in order, whatever their kind.
    QStringList Texts() const
    {
        QStringList texts;
        for (const Shown &s : shown)
            texts.append(s.text);
        return texts;
    }
    QString LastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    // Assigning a fresh object clears the record and the queues, restores both defaults to true
    // and drops onReport.
    void Reset() { *this = FakeDialogs(); }

    QList<Shown> shown;
    QQueue<bool> answers;       // answers to the next questions
    bool defaultAnswer = true;  // when no answer is queued
    QQueue<QString> files;      // files the user picks next
    QString lastFolder;
    bool documentOpens = true;
    QStringList openedDocuments;
    int reportsShown = 0;
    std::function<void(const PreparedReport &)> onReport;
};
