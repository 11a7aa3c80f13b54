#pragma once

#include "Desk.h"

#include "GridBinding.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

class DataSet;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Two lists of placements for picking students, in the manner of a transfer box:
// the left list holds the placements not picked, the right list the picked ones.
// A pick is kept in the placement's flagKelas (true: not picked, false: picked), so
// that every desk on the database sees it. The window says which placements the
// lists hold and what its run does with the picked ones; the picker only picks.
class TwoListPicker : public QWidget
{
    Q_OBJECT

public:
    // The shared queries it works on: the two lists and one for its counts.
    struct Queries
    {
        DataSet *left = nullptr;
        DataSet *right = nullptr;
        DataSet *reader = nullptr;
    };

    // listColumns: the columns of Qmutasi the lists read, idmutasi among them;
    // gridColumns: what both grids show of them.
    // Picks are marked through the rules library on the desk given.
    TwoListPicker(const Desk &desk, const Queries &queries, const QString &listColumns,
                  const QList<GridColumn> &gridColumns, QWidget *parent = nullptr);

    // The placements both lists hold: a condition on Qmutasi with its named
    // parameters. The picker's own parameters are :k and :flagkelas.
    void SetPlacements(const QString &condition, const QVariantMap &parameters);

    void LoadUnselectedList();
    void LoadSelectedList();
    // Mark the left list's current placement as picked / the right list's as not picked.
    void SelectStudent();
    void UnselectStudent();

    // ">" and "<": one placement over, then both lists read again.
    void PickOne();
    void UnpickOne();
    // ">>" and "<<": every placement the list shows, its search text in force, in one statement.
    void PickAll();
    void UnpickAll();
    // Unpicks every picked placement the lists hold, whatever the search texts show.
    void UnpickEverything();
    // The picked placements the lists hold, whatever the search texts show.
    int PickedCount();

    DataSet &Left() const { return *queries_.left; }
    DataSet &Right() const { return *queries_.right; }

    QGroupBox *GroupBox2;
    QGroupBox *GroupBox4;
    QLineEdit *eSearch;
    QLineEdit *eSearchr;
    QTableView *grData;
    QTableView *DBGrid1;
    QLabel *lblLeft;
    QLabel *lblRight;
    QPushButton *btnleft;
    QPushButton *btnleftall;
    QPushButton *btnright;
    QPushButton *btnrightall;

signals:
    // After every pick or unpick from the controls, whether it succeeded or not.
    void PicksChanged();

private:
    QGroupBox *ListBox(const QString &name, QLineEdit *search, QTableView *grid, QLabel *count);
    QLayout *MoveButtons();
    void ConnectEvents();
    void OnControl(const std::function<void()> &move);
    void LoadList(DataSet &list, const QLineEdit *search, bool picked, QLabel *count);
    void MarkCurrent(const DataSet &list, bool picked);
    void MarkHeld(const QLineEdit *search, bool picked);
    QString HeldPlacements(const QLineEdit *search) const;
    QVariantMap HeldParameters(const QLineEdit *search) const;
    void BindHeld(DataSet &query, const QLineEdit *search) const;

    Desk desk_;
    Queries queries_;
    QString listColumns_;
    QString condition_;
    QVariantMap parameters_;
};
