/*
 * Holds the program-wide Dialogs: the Qt set is the default, and an installed one replaces it.
 * Every box is parented to the active window and carries the program's title. Static initialisers
 * hand the log a window namer and hand the connections a wait cursor. The Run* and TryWrite
 * wrappers catch a handler's exceptions, log each one, and then show, hide or return them
 * depending on kind.
 */
#include "Dialogs.h"

#include "DataSet.h"
#include "DatabaseError.h"
#include "Log.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <exception>
#include <stdexcept>

namespace {
QtDialogs qtDialogs;
// Not owned. When it is null, Instance falls back to qtDialogs.
Dialogs *installed = nullptr;
// Empty until the report library sets it.
std::function<void(const PreparedReport &)> reportViewer;

QWidget *ActiveWindow()
{
    return QApplication::activeWindow();
}

// Every box carries the program's name as its title; the application has no display
// name, since some platforms would append it to every window's own title.
QString Title()
{
    return QStringLiteral("Aplikasi Pembayaran Sekolah Dorvana");
}

// The log names the window in front with each caught error.
const bool windowNamed = [] {
    Log::SetWindowNamer([]() -> QString {
        // The callback may run when no QApplication exists, for example in a console-only process.
        // In that case there is no window to name.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return QString();
        // A modal dialog is named before the active window, because it is the one in front.
        if (const QWidget *window = QApplication::activeModalWidget())
            return window->objectName();
        if (const QWidget *window = QApplication::activeWindow())
            return window->objectName();
        return QString();
    });
    return true;
}();

// A connection being opened again shows the wait cursor.
const bool waitShown = [] {
    // Qt keeps override cursors on a stack, so each call with true must be matched by one with
    // false, or the wait cursor stays.
    Connections::SetWaitIndicator([](bool waiting) {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        if (waiting)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    return true;
}();

// Qt's own file dialog rather than the desktop's, so that it speaks the program's Indonesian.
const QFileDialog::Options FileDialogOptions = QFileDialog::DontUseNativeDialog;
}  // namespace

Dialogs &Dialogs::Instance()
{
    // Returns the installed implementation if there is one, otherwise the Qt one.
    return installed ? *installed : qtDialogs;
}

void Dialogs::Install(Dialogs *dialogs)
{
    installed = dialogs;
}

void QtDialogs::Message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, Title(), text, QMessageBox::Ok, ActiveWindow());
    box.exec();
}

void QtDialogs::Information(const QString &text)
{
    QMessageBox::information(ActiveWindow(), Title(), text);
}

void QtDialogs::Warning(const QString &text)
{
    QMessageBox::warning(ActiveWindow(), Title(), text);
}

void QtDialogs::Error(const QString &text)
{
    QMessageBox::critical(ActiveWindow(), Title(), text);
}

bool QtDialogs::Confirm(const QString &text)
{
    QMessageBox box(QMessageBox::Question, Title(), text, QMessageBox::Yes | QMessageBox::No, ActiveWindow());
    // The buttons are relabelled in Indonesian. No is the default, so pressing Enter does not
    // confirm.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ya"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Tidak"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::OpenFile(const QString &title, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(ActiveWindow(), title, folder, filter, nullptr, FileDialogOptions);
}

QString QtDialogs::SaveFile(const QString &title, const QString &suggestedPath, const QString &filter)
{
    return QFileDialog::getSaveFileName(ActiveWindow(), title, suggestedPath, filter, nullptr, FileDialogOptions);
}

bool QtDialogs::OpenDocument(const QString &path)
{
    // The isFile check comes first, so a missing path or a directory gives false without asking
    // the desktop to open anything.
    return QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtDialogs::ShowReport(const PreparedReport &report)
{
    // Without a viewer, a report is silently not shown.
    if (reportViewer)
        reportViewer(report);
}

void QtDialogs::SetReportViewer(std::function<void(const PreparedReport &)> viewer)
{
    reportViewer = std::move(viewer);
}

const QString BusyDatabaseText = KindText(DatabaseError::Kind::Busy);
const QString ReadOnlyDatabaseText = KindText(DatabaseError::Kind::ReadOnly);

// A database error is told in the program's words (the driver's went to the log); a
// busy or read-only database is a warning, since nothing is wrong with the data.
void ShowFailure(const std::exception &error)
{
    const auto *database = dynamic_cast<const DatabaseError *>(&error);
    // A DatabaseError of kind Busy or ReadOnly gets its fixed warning text. Any other exception,
    // database or not, shows its own what() text in an error box.
    if (database && database->kind() == DatabaseError::Kind::Busy)
        dialogs().Warning(BusyDatabaseText);
    else if (database && database->kind() == DatabaseError::Kind::ReadOnly)
        dialogs().Warning(ReadOnlyDatabaseText);
    else
        dialogs().Error(QString::fromUtf8(error.what()));
}

void RunGuarded(const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &e) {
        Log::Caught(e);
        ShowFailure(e);
    } catch (...) {
        // An exception not derived from std::exception has no text, so it is logged as a generic
        // runtime_error, and the user sees a fixed Indonesian message.
        Log::Caught(std::runtime_error("unknown exception"));
        dialogs().Error(QStringLiteral("Terjadi kesalahan yang tidak dikenal."));
    }
}

void RunSwallowed(const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &e) {
        Log::Caught(e);
    } catch (...) {
        Log::Caught(std::runtime_error("unknown exception"));
    }
}

void RunWithFixedText(const std::function<void()> &body, const QString &text)
{
    try {
        body();
    } catch (const std::exception &e) {
        Log::Caught(e);
        const auto *database = dynamic_cast<const DatabaseError *>(&e);
        // Busy, read-only and any other kinds besides Constraint and Other are told by
        // ShowFailure. Constraint and Other errors, and any non-database exception, get the
        // caller's fixed text. An exception not derived from std::exception is not caught here.
        if (database && database->kind() != DatabaseError::Kind::Constraint
            && database->kind() != DatabaseError::Kind::Other)
            ShowFailure(e);
        else
            dialogs().Message(text);
    }
}

WriteOutcome TryWrite(const std::function<void()> &body)
{
    try {
        body();
        return WriteOutcome::Done;
    } catch (const DatabaseError &e) {
        Log::Caught(e);
        if (e.IsConstraint())
            return WriteOutcome::Refused;
        ShowFailure(e);
    } catch (const std::exception &e) {
        Log::Caught(e);
        ShowFailure(e);
    }
    return WriteOutcome::Failed;
}
