#pragma once

#include "DataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

class QComboBox;
class QTableView;

// A colour given as a Windows colour number, whose bytes are blue, green, red.
QColor FromWindowsColor(quint32 bgr);

// How a grid column shows its field.
enum class ColumnKind { Text, Money, Date, Number };

struct GridColumn
{
    QString field;  // empty for the "No" column
    QString title;
    int width = 0;  // 0: sized to the contents
    ColumnKind kind = ColumnKind::Text;
};

// The rows of a data set as a grid shows them: chosen columns with their titles;
// a column titled "No" numbers the rows; "Aktif" and "PajakAktif" read their flag.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    GridModel(DataSet *dataSet, QList<GridColumn> columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const GridColumn &Column(int column) const { return columns_.at(column); }
    DataSet *Data() const { return dataSet_; }

private:
    void ResolveColumns();
    QString CellText(int row, int column) const;

    DataSet *dataSet_;
    QList<GridColumn> columns_;
    QVector<int> fieldColumns_;
};

// The common painting of every grid's cells: alternating row colours and the row
// numbers of the "No" column, right-aligned for up to four digits.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Row colours: odd records pale blue, even records sky blue.
QColor drawgridRowColor(int recNo);
// Left offset of the number in the "No" column; -1 when the number is not written.
int drawgridNumberOffset(int recNo);

// Fills a drop-down list with one field of every row of an opened data set, the first item selected.
void FillCombo(QComboBox *combo, DataSet &rows, const QString &field);
// Fills a drop-down list with every class, by level and then name, read through the query given.
void FillClassCombo(QComboBox *combo, DataSet &query);

// Binds a grid to a data set: the columns and titles, the common painting, and
// the grid's current row and the data set's current record kept the same both ways.
GridModel *BindGrid(QTableView *grid, DataSet *dataSet, const QList<GridColumn> &columns);
