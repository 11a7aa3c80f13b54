#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class PreparedReport;

// Every message box, question, file dialog, opened document and shown report goes
// through here, so that tests can answer in place of the user.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A plain message box with one OK button.
    virtual void Message(const QString &text) = 0;
    virtual void Information(const QString &text) = 0;
    virtual void Warning(const QString &text) = 0;
    virtual void Error(const QString &text) = 0;
    // A Yes/No question; true only for Yes.
    virtual bool Confirm(const QString &text) = 0;
    // The chosen file's full path, or an empty text when the user cancels.
    virtual QString OpenFile(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString SaveFile(const QString &title, const QString &suggestedPath, const QString &filter) = 0;
    // Opens a document with the system's program for it; false when that fails.
    virtual bool OpenDocument(const QString &path) = 0;
    // Shows a prepared report in the preview (modal).
    virtual void ShowReport(const PreparedReport &report) = 0;

    static Dialogs &Instance();
    // Installs an implementation (not owned); nullptr restores the Qt one.
    static void Install(Dialogs *dialogs);
};

inline Dialogs &dialogs()
{
    return Dialogs::Instance();
}

// The Qt message boxes and file dialogs. The report preview belongs to the report
// library, which hands it in through SetReportViewer.
class QtDialogs : public Dialogs
{
public:
    void Message(const QString &text) override;
    void Information(const QString &text) override;
    void Warning(const QString &text) override;
    void Error(const QString &text) override;
    bool Confirm(const QString &text) override;
    QString OpenFile(const QString &title, const QString &folder, const QString &filter) override;
    QString SaveFile(const QString &title, const QString &suggestedPath, const QString &filter) override;
    bool OpenDocument(const QString &path) override;
    void ShowReport(const PreparedReport &report) override;

    static void SetReportViewer(std::function<void(const PreparedReport &)> viewer);
};

// The error boundary of every event handler. Every caught error is written to the log.

// What the user is told when the database refuses to write for a reason of its own.
extern const QString BusyDatabaseText;
extern const QString ReadOnlyDatabaseText;

// Tells a failure in the words it deserves: a busy or read-only database by its
// message, anything else in a plain error box with its reason.
void ShowFailure(const std::exception &error);

// Runs an event handler's body; an exception is shown (ShowFailure) and goes no further.
void RunGuarded(const std::function<void()> &body);
// Runs an event handler's body whose errors are meant to pass without a message.
void RunSwallowed(const std::function<void()> &body);

// Runs a handler whose failures the window tells in a fixed text of its own; a
// busy or read-only database is told as such instead, since the text would mislead.
void RunWithFixedText(const std::function<void()> &body, const QString &text);

// What became of an action that writes.
enum class WriteOutcome {
    Done,
    Refused,  // the database refused the row (a key, a reference in use): the window says so in its own words
    Failed,   // busy, read-only or any other failure: already shown by ShowFailure
};
// Runs a writing action; a refused row is left for the window to tell, every other failure is shown here.
WriteOutcome TryWrite(const std::function<void()> &body);

// A slot that runs the object's handler through RunGuarded, for connecting signals.
template <typename Object> auto Guarded(Object *object, void (Object::*handler)())
{
    return [object, handler] { RunGuarded([object, handler] { (object->*handler)(); }); };
}
