/*
 * Shows a DataSet in a QTableView. GridModel turns each row and column into text, alignment and a
 * striped background. GridDelegate paints the stripes and draws the "No" column's running number
 * itself. BindGrid wires these together and keeps the grid's current row and the data set's
 * 1-based RecNo following each other in both directions. FillCombo fills a combo box by walking a
 * data set from first to last.
 */
#include "GridBinding.h"

#include <QComboBox>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPainter>
#include <QTableView>

namespace {
const QString NoTitle = QStringLiteral("No");
const QString AktifTitle = QStringLiteral("Aktif");
const QString PajakAktifTitle = QStringLiteral("PajakAktif");
}

QColor FromWindowsColor(quint32 bgr)
{
    // The value is read with red in the low byte. For example, 0xF0CAA6 gives red 0xA6, green 0xCA
    // and blue 0xF0.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QColor drawgridRowColor(int recNo)
{
    constexpr quint32 PaleBlue = 15653578;
    constexpr quint32 SkyBlue = 0xF0CAA6;
    // recNo is 1-based, so the first row (recNo 1) is odd and takes PaleBlue, and the second takes
    // SkyBlue.
    return FromWindowsColor(recNo % 2 == 0 ? SkyBlue : PaleBlue);
}

// Gives the left inset of the row number from its digit count: 18 for one digit, 12 for two, 7 for
// three and 2 for four to seven. For example, 42 gives 12. Zero, negative numbers and numbers over
// 9999999 give -1, and then no number is drawn.
int drawgridNumberOffset(int recNo)
{
    if (recNo <= 0)
        return -1;
    if (recNo <= 9)
        return 18;
    if (recNo <= 99)
        return 12;
    if (recNo <= 999)
        return 7;
    if (recNo <= 9999999)
        return 2;
    return -1;
}

GridModel::GridModel(DataSet *dataSet, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), dataSet_(dataSet), columns_(std::move(columns))
{
    ResolveColumns();
    // Each reset of the data set resolves field indices again inside the model reset, so the
    // columns follow the fields the data set holds after that reset.
    connect(dataSet_, &DataSet::RowsReset, this, [this] {
        beginResetModel();
        ResolveColumns();
        endResetModel();
    });
}

void GridModel::ResolveColumns()
{
    fieldColumns_.clear();
    for (const GridColumn &column : columns_) {
        // Aktif and PajakAktif columns look up a field named by their title and ignore
        // column.field. For other columns, an empty field gives -1, which shows a blank cell.
        if (column.title == AktifTitle || column.title == PajakAktifTitle)
            fieldColumns_.append(dataSet_->FieldIndex(column.title));
        else
            fieldColumns_.append(column.field.isEmpty() ? -1 : dataSet_->FieldIndex(column.field));
    }
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : dataSet_->RecordCount();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_.size();
}

QString GridModel::CellText(int row, int column) const
{
    const GridColumn &shown = columns_.at(column);
    // The "No" column shows row + 1 whatever field it names, so the first row reads 1.
    if (shown.title == NoTitle)
        return QString::number(row + 1);
    const int field = fieldColumns_.at(column);
    if (field < 0)
        return QString();
    const Field value(dataSet_->Value(row, field));
    // This test comes before the null test, so a resolved Aktif or PajakAktif column always reads
    // "Aktif" or "Tidak Aktif", never blank.
    if (shown.title == AktifTitle || shown.title == PajakAktifTitle)
        return value.AsBoolean() ? AktifTitle : QStringLiteral("Tidak Aktif");
    if (value.IsNull())
        return QString();
    switch (shown.kind) {
    case ColumnKind::Money:
        return FormatMoney(value.AsMoney());
    case ColumnKind::Date:
        return value.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    case ColumnKind::Number:
        return QLocale().toString(value.AsLargeInt());
    case ColumnKind::Text:
        break;
    }
    return value.AsString();
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:  // a text cut by a narrow column can still be read whole
        return CellText(index.row(), index.column());
    case Qt::BackgroundRole:
        // Uses the same 1-based stripe colour that the delegate paints.
        return drawgridRowColor(index.row() + 1);
    case Qt::TextAlignmentRole: {
        const ColumnKind kind = columns_.at(index.column()).kind;
        if (kind == ColumnKind::Money || kind == ColumnKind::Number)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columns_.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const GridModel *>(index.model());
    const int recNo = index.row() + 1;
    painter->fillRect(option.rect, drawgridRowColor(recNo));
    // Any column other than "No", or any model that is not a GridModel, gets the stripe under Qt's
    // default painting.
    if (!model || model->Column(index.column()).title != NoTitle) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    // The "No" column skips default painting, so it paints its own selection highlight over the
    // stripe.
    if (selected)
        painter->fillRect(option.rect, option.palette.highlight());
    const int offset = drawgridNumberOffset(recNo);
    if (offset < 0)
        return;
    painter->save();
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    const QRect textRect = option.rect.adjusted(offset, 2, 0, 0);
    // The text is drawn at top-left from the digit-based inset, so numbers with more digits start
    // further left.
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, QString::number(recNo));
    painter->restore();
}

GridModel *BindGrid(QTableView *grid, DataSet *dataSet, const QList<GridColumn> &columns)
{
    // The model and the delegate are both parented to the grid.
    auto *model = new GridModel(dataSet, columns, grid);
    grid->setModel(model);
    grid->setItemDelegate(new GridDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).width > 0)
            grid->setColumnWidth(i, columns.at(i).width);
    }
    grid->horizontalHeader()->setStretchLastSection(true);

    auto syncGridToData = [grid, dataSet] {
        const int row = dataSet->RecNo() - 1;
        // RecNo 0 (row -1) leaves the grid alone. Comparing with the current row first stops the
        // two connections from setting each other in a loop.
        if (row < 0 || grid->currentIndex().row() == row)
            return;
        // Moves to the data set's row while keeping the current column, or column 0 when there is
        // none.
        grid->setCurrentIndex(grid->model()->index(row, qMax(0, grid->currentIndex().column())));
    };
    QObject::connect(dataSet, &DataSet::CurrentChanged, grid, syncGridToData);
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, syncGridToData);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, dataSet,
                     [dataSet](const QModelIndex &current) {
                         // Converts the grid's 0-based row to RecNo. It only sets RecNo when it
                         // differs, for the same loop reason as above.
                         if (current.isValid() && current.row() + 1 != dataSet->RecNo())
                             dataSet->SetRecNo(current.row() + 1);
                     });
    // Puts the grid on the data set's current record straight after binding.
    syncGridToData();
    return model;
}

void FillCombo(QComboBox *combo, DataSet &rows, const QString &field)
{
    combo->clear();
    // Leaves rows positioned at Eof. Each record adds one item, so duplicate values appear more
    // than once.
    for (rows.First(); !rows.Eof(); rows.Next())
        combo->addItem(rows.FieldByName(field).AsString());
    // Selects the first item, or nothing (-1) when the data set was empty.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void FillClassCombo(QComboBox *combo, DataSet &query)
{
    // Replaces the query's SQL and opens it. Classes are listed by tingkat, then by name.
    query.SetSQL(QStringLiteral("SELECT kelas FROM tblkelas ORDER BY tingkat, kelas"));
    query.Open();
    FillCombo(combo, query, QStringLiteral("kelas"));
}
