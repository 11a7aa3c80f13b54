/*
 * Checks that the program works by keyboard alone. The bank window is filled in and saved with
 * Enter only. Enter on a button acts as each row expects. A focused button looks different from an
 * unfocused one. Escape in a numeric edit still closes its dialog, while Delete still edits.
 * Escape leaves the splash open. Keys go through QTest to whichever control has the focus; Driver
 * reads the window's mode and finds its controls, and TestWorld supplies the database and the
 * recorded dialogs that are checked.
 */
#include "TestUi.h"

#include "Driver.h"
#include "TestSupport.h"
#include "U_ApEdit.h"
#include "UBank.h"
#include "ULogin.h"
#include "USplash.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A key as the user presses it: it goes to the control that has the focus.
void Press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // With no control focused, the test fails here and Press returns without sending the key,
    // rather than handing a null widget to keyClick.
    QVERIFY(window->focusWidget());
    QTest::keyClick(window->focusWidget(), key, modifiers);
}

// Each bank row as its name and account joined by a bar, a missing account as empty text, sorted
// by name; one saved BANK BNI with 0099-01 gives {"BANK BNI|0099-01"}.
QStringList StoredBanks(TestWorld &world)
{
    return Column(world,
                  QStringLiteral("SELECT NamaBank || '|' || COALESCE(NoRekening, '') FROM tblBank ORDER BY NamaBank"));
}

// A dialog with a numeric edit between two plain ones, the numeric one focused.
struct NumericForm
{
    NumericForm()
    {
        // The layout, set on the dialog, makes the dialog the parent of all three edits, so they
        // are deleted with it; the plain edits give the focus somewhere to move.
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLineEdit);
        layout->addWidget(edit);
        layout->addWidget(new QLineEdit);
        ShowActive(&dialog);
        // The edit takes the focus once the dialog is shown and active, so Press sends its keys to
        // it.
        edit->setFocus();
    }
    QDialog dialog;
    TApEdit *edit = new TApEdit;
};

}  // namespace

void TestUi::bankEntryByKeyboardAlone()
{
    TestWorld world;
    TFrmBank window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);

    // Starting from the focused Tambah button, each Enter moves on: into the name, then the
    // account, then the remarks, then onto Simpan, and the last Enter saves.
    window.BtnTambah->setFocus();
    Press(&window, Qt::Key_Return);
    QCOMPARE(ui.Mode(), QStringLiteral("add"));
    QCOMPARE(window.focusWidget(), window.Ebank);
    QTest::keyClicks(window.Ebank, QStringLiteral("BANK BNI"));
    Press(&window, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), window.ERekening);
    QTest::keyClicks(window.ERekening, QStringLiteral("0099-01"));
    Press(&window, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), window.Eketerangan);
    Press(&window, Qt::Key_Return);
    QCOMPARE(window.focusWidget(), window.BtnSimpan);
    Press(&window, Qt::Key_Return);

    // Saving shows exactly one dialog, the saved message, and nothing else.
    QCOMPARE(ShownWithKinds(world.dialogs), QStringList{"message: Data Sudah Disimpan"});
    QCOMPARE(world.Scalar(QStringLiteral("SELECT NoRekening FROM tblBank WHERE NamaBank = ?"), {"BANK BNI"}).toString(),
             QStringLiteral("0099-01"));
    QCOMPARE(ui.Mode(), QStringLiteral("view"));

    // Enter still held down repeats on whatever has the focus now, and presses nothing.
    QCOMPARE(window.focusWidget(), window.BtnTambah);
    // The last argument marks the press as an autorepeat; sendEvent hands it straight to the
    // focused Tambah, and the mode staying view with still one stored row shows no new entry
    // began.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(window.focusWidget(), &held);
    QCOMPARE(ui.Mode(), QStringLiteral("view"));
    QCOMPARE(StoredBanks(world), QStringList{"BANK BNI|0099-01"});
}

void TestUi::enterOnAButton_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("focus");

    // Each row runs its steps through Driver, focuses the button and presses Enter, with Shift
    // when shift is true; an empty focus skips the focus check. Batal after typing a name returns
    // to view, and Shift+Enter on Simpan moves the focus back to Eketerangan without saving.
    QTest::newRow("Tambah, outside the Enter chain") << QStringList() << "BtnTambah" << false << "add"
                                                     << "Ebank";
    QTest::newRow("Batal discards the entry")
        << QStringList{"BtnTambah", "Ebank=BANK BNI"} << "BtnBatal" << false << "view"
        << "";
    QTest::newRow("Shift+Enter on Simpan goes back")
        << QStringList{"BtnTambah", "Ebank=BANK BNI"} << "BtnSimpan" << true << "add"
        << "Eketerangan";
}

void TestUi::enterOnAButton()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, button);
    QFETCH(bool, shift);
    QFETCH(QString, mode);
    QFETCH(QString, focus);

    TestWorld world;
    TFrmBank window;
    ShowActive(&window);
    Driver ui(&window, world.dialogs);
    ui.Run(steps);
    ui.Find(button)->setFocus();
    Press(&window, Qt::Key_Return, shift ? Qt::ShiftModifier : Qt::NoModifier);

    QCOMPARE(ui.Mode(), mode);
    if (!focus.isEmpty())
        QCOMPARE(window.focusWidget(), ui.Find(focus));
    // No row saves or asks anything: no dialog was shown and tblBank stays empty.
    QVERIFY(world.dialogs.shown.isEmpty());
    QCOMPARE(StoredBanks(world), QStringList());
}

void TestUi::focusedButtonShowsAFrame_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("a window's own button") << "bank"
                                           << "BtnSimpan";
    QTest::newRow("a plain button that Enter reaches") << "login"
                                                       << "BtnLogin";
}

void TestUi::focusedButtonShowsAFrame()
{
    QFETCH(QString, window);
    QFETCH(QString, button);

    TestWorld world;
    std::unique_ptr<QDialog> shown;
    // Only the bank row starts an entry with Tambah before its Simpan is focused.
    if (window == QLatin1String("bank"))
        shown = std::make_unique<TFrmBank>();
    else
        shown = std::make_unique<TFrmLogin>();
    ShowActive(shown.get());
    Driver ui(shown.get(), world.dialogs);
    if (window == QLatin1String("bank"))
        ui.Run({"BtnTambah"});
    auto *pressed = ui.Find<QPushButton>(button);

    pressed->setFocus(Qt::OtherFocusReason);
    QVERIFY(pressed->hasFocus());
    // The button is grabbed while focused, then Tab moves the focus on and it is grabbed again;
    // any pixel difference between the two images passes.
    const QImage focused = pressed->grab().toImage();
    QTest::keyClick(pressed, Qt::Key_Tab);
    QVERIFY(!pressed->hasFocus());
    const QImage unfocused = pressed->grab().toImage();
    QVERIFY2(focused != unfocused, "the button looks the same with and without the focus");
}

void TestUi::escapeInANumericEditClosesTheDialog_data()
{
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("tabIfEnter");
    // Escape must close the dialog whether the edit is numeric, numeric with Enter moving the
    // focus, or plain text.
    QTest::newRow("numeric") << true << false;
    QTest::newRow("numeric, Enter moves") << true << true;
    QTest::newRow("text") << false << false;
}

void TestUi::escapeInANumericEditClosesTheDialog()
{
    QFETCH(bool, numeric);
    QFETCH(bool, tabIfEnter);
    NumericForm form;
    form.edit->SetEditType(numeric ? TApEdit::tyNumeric : TApEdit::tyText);
    form.edit->SetTabIfEnter(tabIfEnter);
    // The edit holds text and the focus when Escape arrives; the dialog must emit rejected once
    // and hide.
    form.edit->setText(QStringLiteral("12000"));
    QSignalSpy rejected(&form.dialog, &QDialog::rejected);

    Press(&form.dialog, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!form.dialog.isVisible());
}

void TestUi::deleteWorksInANumericEdit()
{
    NumericForm form;
    form.edit->SetEditType(TApEdit::tyNumeric);
    form.edit->setText(QStringLiteral("12000"));
    // Delete with the cursor at the start removes the first character, so 12000 becomes 2000 and
    // the numeric edit lets Delete through.
    form.edit->setCursorPosition(0);
    Press(&form.dialog, Qt::Key_Delete);
    QCOMPARE(form.edit->text(), QStringLiteral("2000"));
}

void TestUi::escapeDoesNotEndTheSplash()
{
    TFrmSplash splash;
    // The timer is stopped so the splash cannot close by itself during the check; Escape must then
    // emit no finished signal and leave it visible.
    splash.Timer->stop();
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QSignalSpy finished(&splash, &QDialog::finished);

    QTest::keyClick(&splash, Qt::Key_Escape);
    QCOMPARE(finished.count(), 0);
    QVERIFY(splash.isVisible());
}
