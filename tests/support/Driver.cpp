/*
 * Drives a widget window for tests by finding its controls by object name through Find and acting
 * on them, while the free helpers read the database, list what the fake dialogs showed and bring a
 * window up. Row actions all go through the grid named at construction: PickRow searches it by
 * cell text and hands the matching row to ClickRow, and Run turns each script step into one of
 * Click, Set, ClickRow, PickRow or a queued No answer.
 */
#include "Driver.h"

#include "TestSupport.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

Driver::Driver(QWidget *window, FakeDialogs &dialogs, const QString &grid)
    : window_(window), dialogs_(dialogs), grid_(grid)
{
}

void Driver::Click(const QString &button)
{
    Find<QPushButton>(button)->click();
}

void Driver::Set(const QString &control, const QString &text)
{
    QWidget *widget = Find(control);
    // A combo is set by its visible text; when no item has that text findText gives -1, which
    // leaves the combo with no current item. Any other kind of control aborts the whole test
    // program.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        memo->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        combo->setCurrentIndex(combo->findText(text));
    else
        qFatal("cannot type into %s", qPrintable(control));
}

void Driver::ClickRow(int row)
{
    auto *grid = Find<QTableView>(grid_);
    // Column 1 is clicked rather than 0, the same first column PickRow compares from.
    const QModelIndex index = grid->model()->index(row, 1);
    QVERIFY2(index.isValid(), "no such row");
    // Scrolling first brings the row into the viewport, so visualRect gives a point that can
    // really be clicked.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

void Driver::PickRow(const QStringList &cells)
{
    const QAbstractItemModel *model = Find<QTableView>(grid_)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        bool same = true;
        // Texts are matched from column 1 on, one per text, e.g. {"2026/2027", "GENAP"} against
        // columns 1 and 2; later columns are ignored and only the first matching row is clicked.
        for (int i = 0; i < cells.size(); ++i)
            same = same && model->index(row, i + 1).data().toString() == cells.at(i);
        if (same) {
            ClickRow(row);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row shows ") + cells.join(QLatin1Char('|'))));
}

QStringList Driver::GridColumn(int column) const
{
    const QAbstractItemModel *model = Find<QTableView>(grid_)->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

bool Driver::Enabled(const QString &control) const
{
    return Find(control)->isEnabled();
}

void Driver::Run(const QStringList &steps)
{
    for (const QString &step : steps) {
        // The "row " and "pick " prefixes are tested before '=', so such steps are never typed; a
        // typing step splits at its first '=', keeping any later ones in the text.
        if (step.startsWith(QLatin1String("row ")))
            ClickRow(step.mid(4).toInt());
        else if (step.startsWith(QLatin1String("pick ")))
            PickRow(step.mid(5).split(QLatin1Char('|')));
        else if (step == QLatin1String("answer no"))
            dialogs_.answers.enqueue(false);
        else if (step.contains(QLatin1Char('=')))
            Set(step.section(QLatin1Char('='), 0, 0), step.section(QLatin1Char('='), 1));
        else
            Click(step);
    }
}

QString Driver::Mode() const
{
    return window_->property("editMode").toString();
}

QString Driver::Text(const QString &label) const
{
    return Find<QLabel>(label)->text();
}

QStringList Column(TestWorld &world, const QString &sql)
{
    QSqlQuery query(world.Dm().Koneksi());
    // Only the first column of each row is kept; a failing statement aborts the test program.
    if (!query.exec(sql))
        qFatal("%s", qPrintable(sql));
    QStringList values;
    while (query.next())
        values.append(query.value(0).toString());
    return values;
}

QStringList ShownWithKinds(const FakeDialogs &dialogs)
{
    QStringList shown;
    for (const FakeDialogs::Shown &s : dialogs.shown)
        shown.append(s.kind + QStringLiteral(": ") + s.text);
    return shown;
}

void ShowActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}
