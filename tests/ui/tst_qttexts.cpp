/*
 * Checks that, with the program's Indonesian translation of Qt installed, none of Qt's English
 * texts reach the user. The checks cover every window opened from the main menu, yes/no questions,
 * open and save dialogs, standard context menus, and the print, printer properties, page setup and
 * preview dialogs. EnglishOn gathers texts from a window's widgets and actions, and IsEnglish
 * judges each one against a list of Qt's English words. Modal dialogs are read from a WhenShown
 * callback while the call that opened them waits. initTestCase installs the translation and
 * registers the windows before any test runs.
 */
#include "TestUi.h"

#include "Dialogs.h"
#include "Driver.h"
#include "IndonesianQtTexts.h"
#include "ProgramWindows.h"
#include "MenuItems.h"
#include "ModalDriver.h"
#include "TestSupport.h"
#include "WindowRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Every question box must carry exactly this title.
const QString ProgramTitle = QStringLiteral("Aplikasi Pembayaran Sekolah Dorvana");

// Words of Qt's own English texts. A text that holds one as a whole word was left untranslated.
const QRegularExpression EnglishWords(
    QStringLiteral("\\b(Yes|Cancel|Open|Save|Look in|File name|Files of type|Undo|Redo|Cut|Copy|Paste|Delete|"
                   "Select All|Print|Close|Options|Properties|Preview|Pages?|Paper|Size|Width|Height|Orientation|"
                   "Portrait|Landscape|Margins|Name|Type|Location|Copies|Collate|Reverse|Color|Grayscale|"
                   "Director(y|ies)|Back|Forward|Parent|Details?|Show|Hide|Zoom|Next|Previous|First|Last|Fit|Step|"
                   "Scroll|Date Modified|Rename|New|Help|Apply|Reset|Discard|Ignore|Retry|Abort|Settings|Output|"
                   "Current|Selection|Range|Odd|Even|All|Off|Advanced|Job|Source|Top|Bottom|Left|Right)\\b"),
    QRegularExpression::CaseInsensitiveOption);

// What a user reads, without the marks of keyboard shortcuts.
QString Readable(QString text)
{
    // A single & is dropped and a doubled one kept, then && becomes &: "&Simpan" reads "Simpan"
    // and "A && B" reads "A & B".
    static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
    return text.remove(mnemonic).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The program's own texts that borrow an English word, as the school's staff know them.
const QStringList OwnTexts = {QStringLiteral("Cetak Print Kartu")};

bool IsEnglish(const QString &text, bool onButton)
{
    const QString readable = Readable(text);
    // Own texts are checked first because the whole-word, case-insensitive match would flag "Cetak
    // Print Kartu" by its Print. "No" is not in the word list and counts only as a button's whole
    // text, so a label such as "No Rekening" passes.
    if (OwnTexts.contains(readable))
        return false;
    return readable.contains(EnglishWords) || (onButton && readable == QLatin1String("No"));
}

// The English texts a window shows on its buttons, labels, group boxes, tabs, column
// headers, tool tips and actions (those of its menus and tool bars included), each as
// "class: text".
QStringList EnglishOn(QWidget *window)
{
    QStringList english;
    // Each hit is recorded with its object's class, as "QPushButton: Cancel"; an empty text never
    // matches, so controls without a tool tip add nothing.
    const auto check = [&english](const QObject *where, const QString &text, bool onButton = false) {
        if (IsEnglish(text, onButton))
            english.append(QStringLiteral("%1: %2").arg(QString::fromLatin1(where->metaObject()->className()), text));
    };
    check(window, window->windowTitle());
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // The window itself is always checked, even when hidden, along with its children.
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        // Children the user would not see when the window shows, hidden themselves or under a
        // hidden parent, are skipped.
        if (widget != window && !widget->isVisibleTo(window))
            continue;
        check(widget, widget->toolTip());
        // A widget is judged by its first matching kind only; every QAbstractButton, check boxes,
        // radio buttons and tool buttons included, counts as a button for the "No" rule.
        if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            check(button, button->text(), true);
        else if (const auto *label = qobject_cast<QLabel *>(widget))
            check(label, label->text());
        else if (const auto *box = qobject_cast<QGroupBox *>(widget))
            check(box, box->title());
        else if (const auto *tabs = qobject_cast<QTabBar *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                check(tabs, tabs->tabText(i));
        else if (const auto *header = qobject_cast<QHeaderView *>(widget); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                check(header, header->model()->headerData(i, header->orientation()).toString());
    }
    // Actions are searched among all descendants and checked whether shown or not, so menu and
    // tool bar entries are covered.
    for (const QAction *action : window->findChildren<QAction *>()) {
        check(action, action->text());
        check(action, action->toolTip());
    }
    return english;
}

// Sorted so the comparison ignores the order in which the style lays the buttons out: {"Tidak",
// "Ya"}.
QStringList ButtonTexts(const QMessageBox *box)
{
    QStringList texts;
    for (const QAbstractButton *button : box->buttons())
        texts.append(button->text());
    texts.sort();
    return texts;
}

// Opens the context menu of a control as the menu key does, and returns its actions' texts.
QStringList ContextMenuTexts(QWidget *control)
{
    QStringList texts;
    // The menu shows during the event (exec) or right after it (popup).
    QTimer::singleShot(0, [&texts] {
        // The zero timer is queued before the event is sent. It runs inside the menu's own loop
        // when the control calls exec, or during the wait below when it calls popup, and closing
        // the menu lets exec return. With no popup open, texts stays empty.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts.append(action->text());
        }
        menu->close();
    });
    // A Keyboard-reason event at (4,4) inside the control, with its global position, as the menu
    // key sends it.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4), control->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(control, &event);
    // The short wait lets the queued timer run for controls that pop the menu up without blocking.
    QTest::qWait(20);
    return texts;
}

// A print dialog as the report preview opens it, with its options shown.
std::unique_ptr<QDialog> OpenPrintDialog(QPrinter &printer)
{
    // The range 1 to 3 gives the dialog pages to offer, as a three-page report would. Only the
    // Reset-role buttons of its button boxes are clicked, so the dialog stays open.
    auto dialog = std::make_unique<QPrintDialog>(&printer);
    dialog->setMinMax(1, 3);
    dialog->show();
    for (QDialogButtonBox *bar : dialog->findChildren<QDialogButtonBox *>()) {
        for (QAbstractButton *button : bar->buttons()) {
            if (bar->buttonRole(button) == QDialogButtonBox::ResetRole)
                button->click();
        }
    }
    // The caller owns the dialog, and the printer must outlive it.
    return dialog;
}

}  // namespace

void TestUi::initTestCase()
{
    // Runs once before every test; if the translation cannot be installed the whole case fails
    // here. The windows are registered so HasWindow and CreateWindow know their tags.
    QVERIFY(InstallIndonesianQtTexts());
    RegisterProgramWindows();
}

void TestUi::windowsShowNoEnglish_data()
{
    QTest::addColumn<int>("tag");
    // One row per main-menu item that opens a window, named by its caption; items without a window
    // get no row.
    for (const MenuItemInfo &item : MainMenuItems) {
        if (HasWindow(item.tag))
            QTest::newRow(item.caption) << item.tag;
    }
}

void TestUi::windowsShowNoEnglish()
{
    QFETCH(int, tag);
    TestWorld world;
    // Some windows close at once without an active year and a class to work in.
    world.AddYear(QStringLiteral("2026/2027"), QStringLiteral("GANJIL"), true);
    world.AddClass(QStringLiteral("VII-A"), 7);
    // The window has no parent and is deleted at the end of the test.
    const std::unique_ptr<QDialog> window(CreateWindow(tag, nullptr));
    ShowActive(window.get());
    // On failure, each English text is printed with its class.
    QCOMPARE(EnglishOn(window.get()), QStringList());
}

void TestUi::questionsAnswerYaOrTidak_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Ya") << "Ya" << true;
    QTest::newRow("Tidak") << "Tidak" << false;
    QTest::newRow("Enter takes Tidak") << "Enter" << false;
    QTest::newRow("Esc is Tidak") << "Esc" << false;
}

void TestUi::questionsAnswerYaOrTidak()
{
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    QString title;
    QStringList buttons;
    // english starts with a marker, so if no message box appears the last comparison fails instead
    // of passing on an empty list.
    QStringList english{QStringLiteral("not shown")};
    // The callback runs while the box is up: it records the title, buttons and English texts, then
    // answers by key or by clicking Ya or Tidak.
    WhenShown<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        buttons = ButtonTexts(box);
        english = EnglishOn(box);
        if (answer == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == QLatin1String("Esc"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(answer == QLatin1String("Ya") ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    QtDialogs qt;
    // Confirm must return true only for Ya; the Enter row expects false, so Tidak must be the
    // box's default button.
    QCOMPARE(qt.Confirm(QStringLiteral("apakah anda akan menghapusa data ?")), yes);
    QCOMPARE(title, ProgramTitle);
    QCOMPARE(buttons, (QStringList{"Tidak", "Ya"}));
    QCOMPARE(english, QStringList());
}

void TestUi::fileDialogsShowNoEnglish_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestUi::fileDialogsShowNoEnglish()
{
    QFETCH(bool, save);
    QTemporaryDir folder;
    // The temporary QFile creates an empty workbook and closes at the end of the statement, so the
    // listing holds one file that matches the filter.
    QFile(folder.filePath(QStringLiteral("siswa.xlsx"))).open(QIODevice::WriteOnly);
    QStringList english{QStringLiteral("not shown")};
    WhenShown<QFileDialog>([&english](QFileDialog *dialog) {
        // The detail view shows column headers that the list view does not; the wait lets them lay
        // out before they are read. Rejecting makes the call return an empty path.
        dialog->findChild<QAbstractButton *>(QStringLiteral("detailModeButton"))->click();
        QTest::qWait(50);
        english = EnglishOn(dialog);
        dialog->reject();
    });
    QtDialogs qt;
    const QString chosen =
        save ? qt.SaveFile(QStringLiteral("Export ke Excel"), folder.filePath(QStringLiteral("Lap.xlsx")),
                           QStringLiteral("Workbook Excel (*.xlsx)"))
             : qt.OpenFile(QStringLiteral("Import Data Siswa"), folder.path(),
                           QStringLiteral("Workbook Excel (*.xlsx)"));
    QCOMPARE(chosen, QString());
    QCOMPARE(english, QStringList());
}

void TestUi::contextMenusShowNoEnglish_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("line edit") << "QLineEdit";
    QTest::newRow("memo") << "QPlainTextEdit";
    QTest::newRow("rich text memo") << "QTextEdit";
    QTest::newRow("spin box") << "QSpinBox";
    QTest::newRow("scroll bar") << "QScrollBar";
}

void TestUi::contextMenusShowNoEnglish()
{
    QFETCH(QString, control);
    QDialog window;
    QWidget *widget = nullptr;
    if (control == QLatin1String("QLineEdit"))
        widget = new QLineEdit(QStringLiteral("SMP Dorvana"), &window);
    else if (control == QLatin1String("QPlainTextEdit"))
        widget = new QPlainTextEdit(QStringLiteral("Uang gedung"), &window);
    else if (control == QLatin1String("QTextEdit"))
        widget = new QTextEdit(QStringLiteral("Test Printer"), &window);
    else if (control == QLatin1String("QSpinBox"))
        widget = new QSpinBox(&window);
    else
        widget = new QScrollBar(Qt::Vertical, &window);
    // The size keeps (4,4), where the menu event points, inside every control.
    widget->resize(160, 120);
    ShowActive(&window);
    widget->setFocus();

    const QStringList texts = ContextMenuTexts(widget);
    // An empty list means no menu opened; it fails here rather than passing as no English.
    QVERIFY(!texts.isEmpty());
    QStringList english;
    for (const QString &text : texts) {
        if (IsEnglish(text, false))
            english.append(text);
    }
    QCOMPARE(english, QStringList());
}

void TestUi::printDialogsShowNoEnglish_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("print") << "print";
    QTest::newRow("printer properties") << "properties";
    QTest::newRow("page setup") << "page setup";
    QTest::newRow("print preview") << "preview";
}

void TestUi::printDialogsShowNoEnglish()
{
    QFETCH(QString, dialog);
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<QDialog> shown;
    // The marker makes the properties row fail if its dialog never opens.
    QStringList english{QStringLiteral("not shown")};
    if (dialog == QLatin1String("print")) {
        shown = OpenPrintDialog(printer);
    } else if (dialog == QLatin1String("properties")) {
        // The print dialog lives only for this branch; its properties button opens a modal dialog
        // that the callback reads and rejects, so click returns.
        const std::unique_ptr<QDialog> print = OpenPrintDialog(printer);
        auto *properties = print->findChild<QPushButton *>(QStringLiteral("properties"));
        QVERIFY(properties && properties->isEnabled());
        WhenShown<QDialog>([&english](QDialog *opened) {
            english = EnglishOn(opened);
            opened->reject();
        });
        properties->click();
    } else if (dialog == QLatin1String("page setup")) {
        shown = std::make_unique<QPageSetupDialog>(&printer);
    } else {
        shown = std::make_unique<QPrintPreviewDialog>(&printer);
    }
    // The other three rows show their dialog here and read it while it is active.
    if (shown) {
        ShowActive(shown.get());
        english = EnglishOn(shown.get());
    }
    QCOMPARE(english, QStringList());
}
