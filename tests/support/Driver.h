#pragma once

#include <QStringList>
#include <QWidget>

class FakeDialogs;
class TestWorld;

// Works a window through its controls, found by name, as a user would. Row
// steps act on the window's grid, named when the window is driven.
class Driver
{
public:
    Driver(QWidget *window, FakeDialogs &dialogs, const QString &grid = QStringLiteral("GrData"));

    template <class T = QWidget> T *Find(const QString &name) const
    {
        T *control = window_->findChild<T *>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }

    void Click(const QString &button);
    // Types into an edit or picks a combo item.
    void Set(const QString &control, const QString &text);
    // Clicks a row of the grid (0 is the first).
    void ClickRow(int row);
    // The texts of one column of the grid, top to bottom.
    QStringList GridColumn(int column) const;
    bool Enabled(const QString &control) const;

    // Clicks the first row of the grid whose cells, from the first after "No", are these.
    void PickRow(const QStringList &cells);

    // Runs a script of steps: "BtnTambah" clicks a button, "EKelas=VII-C" types,
    // "row 1" clicks a grid row, "pick 2026/2027|GENAP" clicks the row showing those
    // texts, "answer no" makes the next question answered No.
    void Run(const QStringList &steps);

    // "view", "add" or "edit": the mode the window's EditMode published.
    QString Mode() const;
    // The text of a label.
    QString Text(const QString &label) const;

private:
    QWidget *window_;
    FakeDialogs &dialogs_;
    QString grid_;
};

// One column of every row a statement returns, as texts.
QStringList Column(TestWorld &world, const QString &sql);

// What the fake dialogs showed, each as "kind: text".
QStringList ShownWithKinds(const FakeDialogs &dialogs);

// Shows a window and waits until it is on screen and active.
void ShowActive(QWidget *window);
