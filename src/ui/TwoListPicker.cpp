/*
 * Shows two lists of placements read from Qmutasi through shared queries, and moves placements
 * between them by writing the flag through Picks. Both lists use the condition and parameters
 * given by SetPlacements, plus an optional name search and a flagKelas clause that decides the
 * side. Every move from a button or a double-click marks placements, reads both lists again and
 * then emits PicksChanged. Nothing is read until the window calls a Load method after
 * SetPlacements.
 */
#include "TwoListPicker.h"

#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "NameSearch.h"
#include "Picks.h"
#include "Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString CountPrefix = QStringLiteral("Jumlah Data : ");
const QString Hint = QStringLiteral("Klik Dua kali pada grid untuk memindahkan Siswa");

QPushButton *MoveButton(const QString &name, const QString &caption)
{
    // The fixed width keeps the four arrow buttons narrow between the two list boxes.
    QPushButton *button = MakeButton(name, caption);
    button->setFixedWidth(44);
    return button;
}

}  // namespace

TwoListPicker::TwoListPicker(const Desk &desk, const Queries &queries, const QString &listColumns,
                             const QList<GridColumn> &gridColumns, QWidget *parent)
    : QWidget(parent), eSearch(Named(new QLineEdit, QStringLiteral("eSearch"))),
      eSearchr(Named(new QLineEdit, QStringLiteral("eSearchr"))),
      grData(Named(new QTableView, QStringLiteral("grData"))),
      DBGrid1(Named(new QTableView, QStringLiteral("DBGrid1"))), lblLeft(Named(new QLabel, QStringLiteral("lblLeft"))),
      lblRight(Named(new QLabel, QStringLiteral("lblRight"))),
      btnleft(MoveButton(QStringLiteral("btnleft"), QStringLiteral(">"))),
      btnleftall(MoveButton(QStringLiteral("btnleftall"), QStringLiteral(">>"))),
      btnright(MoveButton(QStringLiteral("btnright"), QStringLiteral("<"))),
      btnrightall(MoveButton(QStringLiteral("btnrightall"), QStringLiteral("<<"))), desk_(desk), queries_(queries),
      listColumns_(listColumns)
{
    // Both grids show the same columns, each bound to its own shared query.
    BindGrid(grData, queries_.left, gridColumns);
    BindGrid(DBGrid1, queries_.right, gridColumns);
    GroupBox2 = ListBox(QStringLiteral("GroupBox2"), eSearch, grData, lblLeft);
    GroupBox4 = ListBox(QStringLiteral("GroupBox4"), eSearchr, DBGrid1, lblRight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GroupBox2, 1);
    layout->addLayout(MoveButtons());
    layout->addWidget(GroupBox4, 1);
    ConnectEvents();
}

QGroupBox *TwoListPicker::ListBox(const QString &name, QLineEdit *search, QTableView *grid, QLabel *count)
{
    auto *box = Named(new QGroupBox(QStringLiteral("Data Siswa")), name);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Masukan Nama Siswa ")));
    searchRow->addWidget(search, 1);
    auto *hint = new QLabel(Hint);
    hint->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(searchRow);
    layout->addWidget(hint);
    layout->addWidget(grid, 1);
    layout->addWidget(count);
    return box;
}

QLayout *TwoListPicker::MoveButtons()
{
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("Pindah")), 0, Qt::AlignHCenter);
    for (QPushButton *button : {btnleft, btnleftall, btnright, btnrightall})
        buttons->addWidget(button);
    buttons->addStretch();
    return buttons;
}

void TwoListPicker::ConnectEvents()
{
    // Every button and double-click goes through OnControl, so PicksChanged follows each attempt.
    connect(btnleft, &QPushButton::clicked, this, [this] { OnControl([this] { PickOne(); }); });
    connect(btnleftall, &QPushButton::clicked, this, [this] { OnControl([this] { PickAll(); }); });
    connect(btnright, &QPushButton::clicked, this, [this] { OnControl([this] { UnpickOne(); }); });
    connect(btnrightall, &QPushButton::clicked, this, [this] { OnControl([this] { UnpickAll(); }); });
    connect(grData, &QTableView::doubleClicked, this, [this] { OnControl([this] { PickOne(); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { OnControl([this] { UnpickOne(); }); });
    // Each keystroke in a search box reads that list again, with errors caught by Guarded.
    connect(eSearch, &QLineEdit::textChanged, this, Guarded(this, &TwoListPicker::LoadUnselectedList));
    connect(eSearchr, &QLineEdit::textChanged, this, Guarded(this, &TwoListPicker::LoadSelectedList));
}

void TwoListPicker::OnControl(const std::function<void()> &move)
{
    // The signal is emitted after RunGuarded returns, whether or not the move succeeded.
    RunGuarded(move);
    emit PicksChanged();
}

void TwoListPicker::SetPlacements(const QString &condition, const QVariantMap &parameters)
{
    // Only stored here. The lists keep their rows until they are loaded again.
    condition_ = condition;
    parameters_ = parameters;
}

void TwoListPicker::LoadUnselectedList()
{
    LoadList(*queries_.left, eSearch, false, lblLeft);
}

void TwoListPicker::LoadSelectedList()
{
    LoadList(*queries_.right, eSearchr, true, lblRight);
}

// The list changes only once every row was read: a failed read leaves it as it was.
void TwoListPicker::LoadList(DataSet &list, const QLineEdit *search, bool picked, QLabel *count)
{
    // The statement reads "SELECT <listColumns> FROM Qmutasi WHERE <condition><name clause> AND
    // flagKelas=:flagkelas ORDER BY Nama, Noinduk".
    ReadListInto(list, [this, search, picked](DataSet &q) {
        q.Clear();
        q.Add(QStringLiteral("SELECT ") + listColumns_ + QStringLiteral(" FROM Qmutasi"));
        q.Add(QStringLiteral("WHERE ") + HeldPlacements(search) + QStringLiteral(" AND flagKelas=:flagkelas"));
        q.Add(QStringLiteral("ORDER BY Nama, Noinduk"));
        BindHeld(q, search);
        // The left list (picked = false) reads flagKelas true, and the right list reads flagKelas
        // false.
        q.ParamByName(QStringLiteral("flagkelas"), !picked);
    });
    // The count is taken from the list as it stands afterwards, so a failed read still shows the
    // old, unchanged count.
    count->setText(CountPrefix + QString::number(list.RecordCount()));
}

// The placements the lists hold; with a search edit, only those whose name it matches.
QString TwoListPicker::HeldPlacements(const QLineEdit *search) const
{
    // The name clause refers to :k, which HeldParameters binds from the same search text.
    return search ? condition_ + NameSearch::AndLike(search->text(), QStringLiteral("k")) : condition_;
}

QVariantMap TwoListPicker::HeldParameters(const QLineEdit *search) const
{
    // The window's parameters are copied, and :k is added to the copy. A window parameter named k
    // would be overwritten.
    QVariantMap parameters = parameters_;
    if (search)
        parameters.insert(QStringLiteral("k"), NameSearch::Pattern(search->text()));
    return parameters;
}

void TwoListPicker::BindHeld(DataSet &query, const QLineEdit *search) const
{
    const QVariantMap parameters = HeldParameters(search);
    // Every named parameter in the map is set on the query, whatever statement it holds.
    for (auto parameter = parameters.cbegin(); parameter != parameters.cend(); ++parameter)
        query.ParamByName(parameter.key(), parameter.value());
}

void TwoListPicker::SelectStudent()
{
    MarkCurrent(*queries_.left, true);
}

void TwoListPicker::UnselectStudent()
{
    MarkCurrent(*queries_.right, false);
}

void TwoListPicker::MarkCurrent(const DataSet &list, bool picked)
{
    // The current record's idmutasi is read, which is why listColumns must include it.
    Picks::Mark(desk_, list.FieldByName(QStringLiteral("idmutasi")).AsString(), picked);
}

// What a search edit shows, or with none every placement held.
void TwoListPicker::MarkHeld(const QLineEdit *search, bool picked)
{
    // The condition has no flagKelas clause, so rows already on the target side are matched too;
    // marking them again leaves them where they are.
    Picks::MarkWhere(desk_, HeldPlacements(search), HeldParameters(search), picked);
}

void TwoListPicker::PickOne()
{
    // An empty list has no current record to mark, so the move does nothing.
    if (Left().IsEmpty())
        return;
    SelectStudent();
    // Both lists are read again so that each one reflects the new flag.
    LoadSelectedList();
    LoadUnselectedList();
}

void TwoListPicker::UnpickOne()
{
    if (Right().IsEmpty())
        return;
    UnselectStudent();
    LoadUnselectedList();
    LoadSelectedList();
}

void TwoListPicker::PickAll()
{
    if (Left().IsEmpty())
        return;
    // Passing the left search box limits the marking to the placements whose names match its text.
    MarkHeld(eSearch, true);
    LoadSelectedList();
    LoadUnselectedList();
}

void TwoListPicker::UnpickAll()
{
    if (Right().IsEmpty())
        return;
    MarkHeld(eSearchr, false);
    LoadUnselectedList();
    LoadSelectedList();
}

void TwoListPicker::UnpickEverything()
{
    // With no search box, the condition is just the window's placements. The lists are not
    // reloaded here.
    MarkHeld(nullptr, false);
}

int TwoListPicker::PickedCount()
{
    // The shared reader query is cleared first, dropping any statement it held before.
    DataSet &count = *queries_.reader;
    count.Clear();
    count.Add(QStringLiteral("SELECT COUNT(*) AS picked FROM Qmutasi"));
    count.Add(QStringLiteral("WHERE ") + HeldPlacements(nullptr) + QStringLiteral(" AND flagKelas=:flagkelas"));
    BindHeld(count, nullptr);
    // False selects the picked placements, the same rows the right list shows when its search box
    // is empty.
    count.ParamByName(QStringLiteral("flagkelas"), false);
    count.Open();
    const int picked = count.FieldByName(QStringLiteral("picked")).AsInteger();
    // The query is closed once the number is read, leaving the reader free for its next use.
    count.Close();
    return picked;
}
