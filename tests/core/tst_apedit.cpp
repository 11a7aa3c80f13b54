#include "TestCore.h"

#include "U_ApEdit.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A form with the edit under test between two plain edits.
struct Form
{
    Form()
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    QDialog dialog;
    QLineEdit *before = new QLineEdit;
    TApEdit *edit = new TApEdit;
    QLineEdit *after = new QLineEdit;
};

}  // namespace

void TestCore::apEditKeyRules_data()
{
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("tabIfEnter");
    QTest::addColumn<bool>("allowNuls");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("focusMoves");

    QTest::newRow("numeric filters letters, signs and blanks") << true << false << false << ""
                                                               << "1a-2+ 3.4,5x"
                                                               << "123.4,5" << false;
    QTest::newRow("numeric without tab swallows Enter") << true << false << false << "12000"
                                                        << "\r"
                                                        << "12000" << false;
    QTest::newRow("text lets everything through") << false << false << false << ""
                                                  << "Rp 1-a"
                                                  << "Rp 1-a" << false;
    QTest::newRow("text Enter without tab stays") << false << false << false << "abc"
                                                  << "\r"
                                                  << "abc" << false;
    QTest::newRow("text tab: Enter on text moves") << false << true << false << "abc"
                                                   << "\r"
                                                   << "abc" << true;
    QTest::newRow("text tab: Enter on blanks stays") << false << true << false << "   "
                                                     << "\r"
                                                     << "   " << false;
    QTest::newRow("text tab, nuls: Enter on empty moves") << false << true << true << ""
                                                          << "\r"
                                                          << "" << true;
    QTest::newRow("numeric tab: Enter on 12000 moves") << true << true << false << "12000"
                                                       << "\r"
                                                       << "12000" << true;
    QTest::newRow("numeric tab: Enter on 0 stays") << true << true << false << "0"
                                                   << "\r"
                                                   << "0" << false;
    QTest::newRow("numeric tab: Enter on empty stays") << true << true << false << ""
                                                       << "\r"
                                                       << "" << false;
    QTest::newRow("numeric tab: Enter on 12.000 stays") << true << true << false << "12.000"
                                                        << "\r"
                                                        << "12.000" << false;
    QTest::newRow("numeric tab, nuls: Enter on empty moves") << true << true << true << ""
                                                             << "\r"
                                                             << "" << true;
    QTest::newRow("numeric tab still filters") << true << true << true << ""
                                               << "5b6"
                                               << "56" << false;
}

void TestCore::apEditKeyRules()
{
    QFETCH(bool, numeric);
    QFETCH(bool, tabIfEnter);
    QFETCH(bool, allowNuls);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, focusMoves);

    Form form;
    form.edit->SetEditType(numeric ? TApEdit::tyNumeric : TApEdit::tyText);
    form.edit->SetTabIfEnter(tabIfEnter);
    form.edit->SetAllowNuls(allowNuls);
    form.edit->setText(start);
    QVERIFY(form.edit->hasFocus());
    for (const QChar c : typed) {
        if (c == QLatin1Char('\r'))
            QTest::keyClick(form.edit, Qt::Key_Return);
        else
            QTest::keyClicks(form.edit, QString(c));
    }
    QCoreApplication::processEvents();
    QCOMPARE(form.edit->text(), text);
    QCOMPARE(form.after->hasFocus(), focusMoves);
    QCOMPARE(form.edit->hasFocus(), !focusMoves);
}

void TestCore::apEditShiftEnterMovesBack()
{
    Form form;
    form.edit->SetTabIfEnter(true);
    form.edit->setText(QStringLiteral("x"));
    QTest::keyClick(form.edit, Qt::Key_Return, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    QVERIFY(form.before->hasFocus());

    // The window's own handler sees the key first and may discard it.
    Form second;
    QStringList seen;
    second.edit->SetEditType(TApEdit::tyNumeric);
    second.edit->OnKeyPress = [&seen](QChar &key) {
        seen.append(QString(key));
        if (key == QLatin1Char('7'))
            key = QChar();
    };
    QTest::keyClicks(second.edit, QStringLiteral("17a"));
    QTest::keyClick(second.edit, Qt::Key_Return);
    QCOMPARE(seen, (QStringList{"1", "7", "a", "\r"}));
    QCOMPARE(second.edit->text(), QStringLiteral("1"));
}

void TestCore::apEditRestoresColoursOnExit()
{
    Form form;
    form.before->setFocus();
    QCoreApplication::processEvents();
    TApEdit *edit = form.edit;
    QCOMPARE(edit->ColorOnFocus(), edit->Color());
    QCOMPARE(edit->Alignment(), TApEdit::taLeftJustify);
    QCOMPARE(edit->EditType(), TApEdit::tyText);
    QVERIFY(!edit->AllowNuls());
    QVERIFY(!edit->TabIfEnter());

    edit->SetColorOnFocus(QColor(Qt::yellow));
    edit->SetFontColorOnFocus(QColor(Qt::blue));
    edit->SetColor(QColor(Qt::lightGray));
    edit->SetFontColor(QColor(Qt::darkGreen));
    edit->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(edit->Color(), QColor(Qt::yellow));
    QCOMPARE(edit->FontColor(), QColor(Qt::blue));

    form.after->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(edit->Color(), QColor(Qt::lightGray));
    QCOMPARE(edit->FontColor(), QColor(Qt::darkGreen));

    edit->SetAlignment(TApEdit::taRightJustify);
    QVERIFY(edit->alignment() & Qt::AlignRight);
}
