/*
 * Builds and drives the dialog shared by the master-data windows. The constructor creates the
 * search list, the entry box and the command bar from a Setup, and each window then adds its
 * fields with AddField and the calls beside it. On the first real show the tab order and size are
 * fixed, and every real show runs FormShow, which by default resets to view mode, clears the
 * fields and reloads the list through LoadList. Tambah and Ubah move mode_ to add or edit. Simpan
 * checks the required fields and calls InsertRecord or UpdateRecord, and Hapus confirms and calls
 * DeleteRecord; each statement goes through Write, and FinishWrite or AfterDelete turns its
 * outcome into messages and a reset.
 */
#include "UMasterData.h"

#include "DataSet.h"
#include "Dialogs.h"
#include "HeaderPanel.h"
#include "KeyNavigation.h"
#include "Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

QLabel *RedLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #c00000;"));
    return label;
}

}  // namespace

TFrmMasterData::TFrmMasterData(const Setup &setup, QWidget *parent)
    : QDialog(parent), Header(new HeaderPanel(setup.title, setup.subtitle)),
      GroupBox1(new QGroupBox(setup.listCaption)), ESearch(new QLineEdit), GrData(new QTableView),
      CountLabel(new QLabel), gbinfo(new QGroupBox(setup.infoCaption)),
      BtnSimpan(MakeButton(QStringLiteral("BtnSimpan"), QStringLiteral("Simpan"), 84)),
      BtnBatal(MakeButton(QStringLiteral("BtnBatal"), QStringLiteral("Batal"), 84)),
      BtnTambah(MakeButton(QStringLiteral("BtnTambah"), QStringLiteral("Tambah"), 84)),
      BtnUbah(MakeButton(QStringLiteral("BtnUbah"), QStringLiteral("Ubah"), 84)),
      BtnHapus(MakeButton(QStringLiteral("BtnHapus"), QStringLiteral("Hapus"), 84)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 84)), setup_(setup),
      list_(setup.list), entry_(new QGridLayout), side_(new QVBoxLayout), bar_(new QHBoxLayout), mode_(this)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ESearch->setObjectName(QStringLiteral("ESearch"));
    GrData->setObjectName(QStringLiteral("GrData"));
    CountLabel->setObjectName(setup.countLabelName);
    gbinfo->setObjectName(QStringLiteral("gbinfo"));
    // gbinfo, which holds every field added later, and Simpan and Batal are handed to mode_ as
    // entry controls, and the list commands as view controls, before view mode is set.
    mode_.SetEntryControls({gbinfo, BtnSimpan, BtnBatal});
    SetViewButtons({BtnTambah, BtnUbah, BtnHapus});
    SetMode(EditMode::View);
    BuildListBox();
    BuildEntryBox();
    BuildLayout();
    ConnectEvents();
}

void TFrmMasterData::BuildListBox()
{
    // The grid shows list_, the data set the window's LoadList fills, with the Setup's columns.
    BindGrid(GrData, list_, setup_.columns);
    GrData->setMinimumSize(setup_.listWidth, 330);
    GrData->horizontalHeader()->setHighlightSections(false);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(setup_.searchCaption));
    search->addWidget(ESearch, 1);
    auto *listLayout = new QVBoxLayout(GroupBox1);
    listLayout->addLayout(search);
    listLayout->addWidget(GrData, 1);
    listLayout->addWidget(CountLabel);
}

void TFrmMasterData::BuildEntryBox()
{
    auto *entryButtons = new QHBoxLayout;
    entryButtons->addWidget(RedLabel(QStringLiteral("*) Wajib di isi")));
    entryButtons->addStretch();
    entryButtons->addWidget(BtnSimpan);
    entryButtons->addWidget(BtnBatal);
    // Column 1 holds the fields, so it takes any spare width; column 0 holds the labels and column
    // 2 the required star.
    entry_->setColumnStretch(1, 1);
    entry_->setVerticalSpacing(8);
    auto *infoLayout = new QVBoxLayout(gbinfo);
    infoLayout->addLayout(entry_);
    infoLayout->addStretch();
    infoLayout->addSpacing(8);
    infoLayout->addLayout(entryButtons);
    side_->addWidget(gbinfo, 1);
}

void TFrmMasterData::BuildLayout()
{
    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 6, 10, 0);
    body->addWidget(GroupBox1, 1);
    body->addLayout(side_);

    bar_->setContentsMargins(10, 0, 10, 0);
    bar_->addWidget(BtnTambah);
    bar_->addWidget(BtnUbah);
    bar_->addWidget(BtnHapus);
    // Commands inserted by AddCommand land right after Hapus, so they stay left of this stretch
    // and Keluar stays at the right edge.
    bar_->addStretch();
    bar_->addWidget(BtnKeluar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(8);
    layout->addWidget(Header);
    layout->addLayout(body, 1);
    layout->addLayout(bar_);
}

void TFrmMasterData::ConnectEvents()
{
    connect(BtnTambah, &QPushButton::clicked, this, Guarded(this, &TFrmMasterData::BtnTambahClick));
    connect(BtnUbah, &QPushButton::clicked, this, Guarded(this, &TFrmMasterData::BtnUbahClick));
    connect(BtnSimpan, &QPushButton::clicked, this, Guarded(this, &TFrmMasterData::BtnSimpanClick));
    connect(BtnBatal, &QPushButton::clicked, this, Guarded(this, &TFrmMasterData::BtnBatalClick));
    connect(BtnHapus, &QPushButton::clicked, this, Guarded(this, &TFrmMasterData::BtnHapusClick));
    connect(BtnKeluar, &QPushButton::clicked, this, Guarded(this, &TFrmMasterData::BtnKeluarClick));
    connect(GrData, &QTableView::clicked, this, Guarded(this, &TFrmMasterData::GrDataCellClick));
    // Every change to the search text reloads the list at once, one query per keystroke.
    connect(ESearch, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { LoadList(); }); });
}

void TFrmMasterData::AddField(const QString &label, QWidget *field, bool required)
{
    // Each field takes the next free row, so fields appear in the order of the calls.
    const int row = entry_->rowCount();
    // A memo's label sits at its top line; other labels sit at the middle of their field.
    const Qt::Alignment alignment =
        Qt::AlignLeft | (qobject_cast<QPlainTextEdit *>(field) ? Qt::AlignTop : Qt::AlignVCenter);
    entry_->addWidget(new QLabel(label), row, 0, alignment);
    entry_->addWidget(field, row, 1);
    if (required) {
        entry_->addWidget(RedLabel(QStringLiteral("*")), row, 2, alignment);
        // required_ keeps the call order, so its first entry is the field that HasSelection and
        // RowName read.
        required_.append(field);
    }
    fields_.append(field);
}

void TFrmMasterData::AddEntryWidget(QWidget *widget)
{
    // The widget spans the label, field and star columns of a new row.
    entry_->addWidget(widget, entry_->rowCount(), 0, 1, 3);
}

void TFrmMasterData::AddEntryBeside(QWidget *panel)
{
    entry_->setColumnMinimumWidth(3, 12);
    // The panel spans only the rows that exist now, so this has to be called after the fields;
    // column 3 is a 12-pixel gap.
    entry_->addWidget(panel, 0, 4, entry_->rowCount(), 1, Qt::AlignTop);
}

void TFrmMasterData::AddCommand(QPushButton *button)
{
    // Without autoDefault the button never becomes the dialog's default button that Enter presses.
    button->setAutoDefault(false);
    button->setMinimumWidth(84);
    bar_->insertWidget(bar_->indexOf(BtnHapus) + 1, button);
}

void TFrmMasterData::EnterMovesFocus(const QList<QWidget *> &widgets)
{
    for (QWidget *widget : widgets)
        MoveFocusOnEnter(widget);
}

void TFrmMasterData::LimitLength(QPlainTextEdit *memo, int length)
{
    connect(memo, &QPlainTextEdit::textChanged, this, [memo, length] {
        const QString text = memo->toPlainText();
        // For example, with a limit of 50, pasting text that reaches 60 characters keeps its first
        // 50.
        if (text.size() <= length)
            return;
        // Blocking signals keeps setPlainText from firing textChanged and entering this handler
        // again.
        const QSignalBlocker quiet(memo);
        memo->setPlainText(text.left(length));
        // setPlainText puts the cursor at the start; moving it to the end lets typing go on after
        // the cut.
        memo->moveCursor(QTextCursor::End);
    });
}

// A window restored from the task bar keeps what is on it; only a real opening resets it.
void TFrmMasterData::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Done once, after the window's own constructor has added all fields, so the size hint
    // includes them and the window cannot be resized later.
    if (!sized_) {
        sized_ = true;
        // The tab order runs through the fields in the order they were added, then to Simpan and
        // Batal.
        QList<QWidget *> chain = fields_;
        chain << BtnSimpan << BtnBatal;
        for (int i = 1; i < chain.size(); ++i)
            setTabOrder(chain.at(i - 1), chain.at(i));
        setFixedSize(sizeHint());
    }
    RunGuarded([this] { FormShow(); });
}

void TFrmMasterData::FormShow()
{
    ResetForm();
}

void TFrmMasterData::SetViewButtons(const QList<QWidget *> &buttons)
{
    mode_.SetViewControls(buttons);
}

void TFrmMasterData::SetMode(EditMode::Mode mode)
{
    mode_.Set(mode);
}

QString TFrmMasterData::SearchPattern() const
{
    // For example 'ab' becomes '%ab%' for the windows' LIKE filters; an empty search gives '%%'.
    return QLatin1Char('%') + ESearch->text() + QLatin1Char('%');
}

void TFrmMasterData::ShowCount()
{
    // For example, the prefix 'Jumlah Data : ' and 12 rows show 'Jumlah Data : 12'.
    CountLabel->setText(setup_.countPrefix + QString::number(list_->RecordCount()));
}

QString TFrmMasterData::FieldText(const QWidget *field)
{
    // Only line edits and memos have text here; any other widget, such as a combo box or date
    // picker, reads as empty.
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(field))
        return memo->toPlainText();
    return QString();
}

// A required field holding nothing but blanks is as empty as one holding nothing.
QWidget *TFrmMasterData::FirstMissingField() const
{
    for (QWidget *field : required_) {
        if (FieldText(field).trimmed().isEmpty())
            return field;
    }
    return nullptr;
}

bool TFrmMasterData::HasSelection() const
{
    // With no required field, nothing ever counts as shown.
    return !required_.isEmpty() && !FieldText(required_.first()).trimmed().isEmpty();
}

void TFrmMasterData::ClearFields()
{
    // Combo boxes and date pickers keep their values.
    for (QWidget *field : fields_) {
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->clear();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
            memo->clear();
    }
}

void TFrmMasterData::ClearForAdd()
{
    ClearFields();
}

void TFrmMasterData::ResetForm()
{
    // SelectedId is kept; only a later row shown replaces it.
    SetMode(EditMode::View);
    ClearFields();
    RunGuarded([this] { LoadList(); });
}

void TFrmMasterData::BtnTambahClick()
{
    SetMode(EditMode::Add);
    ClearForAdd();
    // Assumes at least one field was added.
    fields_.first()->setFocus();
}

// The highlighted row is the chosen one, whether or not it was clicked.
void TFrmMasterData::ShowHighlightedRow()
{
    if (!HasSelection() && !list_->IsEmpty())
        GrDataCellClick();
}

void TFrmMasterData::BtnUbahClick()
{
    ShowHighlightedRow();
    // With NoticeEmptyList, the notice does not stop the switch to edit mode below.
    if (setup_.ubahRule == UbahRule::NoticeEmptyList && list_->IsEmpty())
        dialogs().Information(QStringLiteral("Tidak Ada Data Untuk Diubah !"));
    if (setup_.ubahRule == UbahRule::RequireShownRecord && !HasSelection()) {
        dialogs().Message(QStringLiteral("Tidak Ada Data Yang Diubah"));
        return;
    }
    SetMode(EditMode::Edit);
    fields_.first()->setFocus();
}

void TFrmMasterData::BtnSimpanClick()
{
    if (QWidget *missing = FirstMissingField()) {
        dialogs().Message(setup_.missingText);
        missing->setFocus();
        return;
    }
    // In edit mode a non-empty updateQuestion must be confirmed; declining leaves the window in
    // edit mode with the typed entry.
    if (IsAdding())
        InsertRecord();
    else if (setup_.updateQuestion.isEmpty() || dialogs().Confirm(setup_.updateQuestion))
        UpdateRecord();
}

void TFrmMasterData::BtnBatalClick()
{
    ResetForm();
}

// The question names the row shown, which is the one deleted; a delete that finds
// no row to remove (the row was in use, or gone) is refused.
void TFrmMasterData::BtnHapusClick()
{
    ShowHighlightedRow();
    if (!HasSelection()) {
        dialogs().Message(setup_.nothingSelectedText);
        return;
    }
    if (!dialogs().Confirm(setup_.deleteQuestion + QStringLiteral("\n\n") + RowName()))
        return;
    // Every outcome, Failed included, goes to AfterDelete, which by default resets the window.
    AfterDelete(Write([this] { return DeleteRecord(); }, true));
}

QString TFrmMasterData::RowName() const
{
    // Reached from Hapus only after HasSelection has found required_ not empty.
    return FieldText(required_.first()).trimmed();
}

void TFrmMasterData::AfterDelete(WriteOutcome outcome)
{
    if (outcome == WriteOutcome::Refused)
        dialogs().Message(setup_.deleteRefusedText);
    ResetForm();
}

void TFrmMasterData::BtnKeluarClick()
{
    close();
}

void TFrmMasterData::GrDataCellClick()
{
    // Nothing is shown from an empty list, so the hooks never read fields of a missing row.
    if (!list_->IsEmpty())
        ShowSelected();
}

WriteOutcome TFrmMasterData::Write(const std::function<int()> &statement, bool mustChangeRow)
{
    int changed = 0;
    // The statement's return value, the number of rows it changed, is captured by reference out of
    // TryWrite.
    const WriteOutcome outcome = TryWrite([&] { changed = statement(); });
    // For example, an update whose WHERE finds no row returns 0 and, with mustChangeRow, is
    // Refused; an insert called without it stays Done even at 0.
    if (outcome == WriteOutcome::Done && mustChangeRow && changed == 0)
        return WriteOutcome::Refused;
    return outcome;
}

void TFrmMasterData::FinishWrite(WriteOutcome outcome, const QString &doneText, const QString &refusedText,
                                 bool focusTambah)
{
    if (outcome == WriteOutcome::Failed)
        return;
    if (outcome == WriteOutcome::Refused)
        dialogs().Message(refusedText);
    // The reset reloads the list before any success message, so a new or changed row is already in
    // the grid when it is told.
    ResetForm();
    if (outcome == WriteOutcome::Refused)
        return;
    if (!doneText.isEmpty())
        dialogs().Message(doneText);
    if (focusTambah)
        BtnTambah->setFocus();
}
