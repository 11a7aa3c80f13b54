/*
 * Shows the active year's open bills for one class and payment item, optionally one month,
 * filtered by a typed name, and deletes exactly the bills listed. Class, item and name changes
 * each reread the list through ReadListInto, which opens a side dataset and only then hands its
 * rows to DM->ABilling. Deleting takes the ids from the rows on show and asks for confirmation
 * with their count. It then hands them to DeleteOpenBills, rereads the list and reports how many
 * bills went and how many stayed.
 */
#include "ULihatBilling.h"

#include "BillChoices.h"
#include "BillDeletion.h"
#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "NameSearch.h"
#include "UDM.h"
#include "Vocabulary.h"
#include "Widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The %1 placeholders take counts: AskText the number of listed ids, DeletedText and KeptText the
// deleted and kept counts returned in BillDeletion.
const QString AskText =
    QStringLiteral("Apakah Anda Yakin akan Menghapus Billing ?\n\n%1 billing yang tampil akan dihapus.");
const QString NothingText = QStringLiteral("Tidak ada billing yang bisa dihapus.");
const QString DeletedText = QStringLiteral("%1 billing sudah dihapus.");
const QString KeptText =
    QStringLiteral("\n%1 billing tidak dihapus karena sudah ada pembayaran yang dicatat dari komputer lain.");

}  // namespace

TFrmLihatBilling::TFrmLihatBilling(QWidget *parent)
    : QDialog(parent), Choices(new BillChoices), ECari(Named(new QLineEdit, QStringLiteral("ECari"))),
      grData(Named(new QTableView, QStringLiteral("grData"))), lblLeft(Named(new QLabel, QStringLiteral("lblLeft"))),
      BitBtn1(MakeButton(QStringLiteral("BitBtn1"), QStringLiteral("Hapus Billing"), 110)),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 84))
{
    setObjectName(QStringLiteral("FrmLihatBilling"));
    setWindowTitle(QStringLiteral("Data Billing"));
    // DM->ABilling is refilled in place through TakeOver, which emits RowsReset, so this binding
    // stays valid across reloads.
    BindGrid(grData, &DM->ABilling,
             {{QString(), QStringLiteral("No"), 40},
              {QStringLiteral("Nama"), QStringLiteral("Nama"), 180},
              {QStringLiteral("itemPembayaran"), QStringLiteral("Rincian Pembayaran"), 150},
              {QStringLiteral("BesarPembayaran"), QStringLiteral("Besar"), 100, ColumnKind::Money},
              {QStringLiteral("NamaBilling"), QStringLiteral("Nama Billing"), 110},
              {QStringLiteral("KeteranganBilling"), QStringLiteral("Keterangan"), 140},
              {QStringLiteral("LamaAngsuran"), QStringLiteral("Lama Angsuran"), 110, ColumnKind::Number},
              {QStringLiteral("Noinduk"), QStringLiteral("Noinduk"), 80},
              {QStringLiteral("NISN"), QStringLiteral("NISN"), 90},
              {QStringLiteral("JenisKelamin"), QStringLiteral("JenisKelamin"), 0}});
    // BuildList places ECari, grData and lblLeft, so it must run after the initializer list has
    // created them.
    GroupBox2 = BuildList();

    auto *commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(BitBtn1);
    commands->addWidget(BtnKeluar);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addWidget(Choices);
    content->addWidget(GroupBox2, 1);
    content->addLayout(commands);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Data Billing Siswa"),
                                      QStringLiteral("Menu ini digunakan untuk melihat data BILLING siswa")));
    layout->addLayout(content, 1);
    resize(1120, 640);

    // Class, item and name changes all reread the full list.
    const auto reload = [this] { RunGuarded([this] { LoadBills(); }); };
    connect(Choices, &BillChoices::ClassChanged, this, reload);
    connect(Choices, &BillChoices::ItemChanged, this, reload);
    connect(ECari, &QLineEdit::textChanged, this, reload);
    connect(BitBtn1, &QPushButton::clicked, this, Guarded(this, &TFrmLihatBilling::DeleteListedBills));
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
}

QGroupBox *TFrmLihatBilling::BuildList()
{
    auto *box = Named(new QGroupBox(QStringLiteral("Cari Data Siswa")), QStringLiteral("GroupBox2"));
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Masukan Nama Siswa ")));
    search->addWidget(ECari, 1);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(search);
    layout->addWidget(grData, 1);
    layout->addWidget(lblLeft);
    return box;
}

void TFrmLihatBilling::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the dialog's own show, not one from the window system, resets the choices and reads the
    // list.
    if (!event->spontaneous())
        FormShow();
}

void TFrmLihatBilling::FormShow()
{
    RunGuarded([this] {
        // LoadBills reads the year, class, item and month from Choices, so it runs only after they
        // are filled and reset.
        Choices->LoadActiveYear();
        Choices->FillClasses();
        Choices->ResetKind();
        LoadBills();
    });
}

// Bills are found by their item's id, so that one item's list never shows another
// item whose name ends the same way. A reading that fails leaves the list and its
// count as they were, and is told.
void TFrmLihatBilling::LoadBills()
{
    DataSet &q = DM->ABilling;
    // PrepareBills fills the side dataset that ReadListInto creates; DM->ABilling takes its rows
    // only after that dataset opens without error.
    ReadListInto(q, [this](DataSet &rows) { PrepareBills(rows); });
    lblLeft->setText(QStringLiteral("Jumlah Data : ") + QString::number(q.RecordCount()));
}

void TFrmLihatBilling::PrepareBills(DataSet &q) const
{
    // When no month is chosen, neither the NamaBilling line nor its nb parameter is added, so the
    // item's bills of every month show.
    const std::optional<Bills::Month> month = Choices->Month();
    q.Clear();
    q.Add(QStringLiteral("SELECT idBilling, Nama, itemPembayaran, BesarPembayaran, NamaBilling, KeteranganBilling,"));
    q.Add(QStringLiteral(" LamaAngsuran, Noinduk, NISN, JenisKelamin"));
    q.Add(QStringLiteral("FROM Qbilling"));
    q.Add(QStringLiteral("WHERE BillingTahunAjaran=:a"));
    q.Add(QStringLiteral("AND Kelas=:k"));
    q.Add(QStringLiteral("AND idJenisPembayaran=:j"));
    if (month)
        q.Add(QStringLiteral("AND NamaBilling=:nb"));
    // AndLike adds the name condition using the nama parameter that is set below.
    q.Add(NameSearch::AndLike(ECari->text(), QStringLiteral("nama")));
    // The deletable-bill condition uses the s parameter, set to the open status at the end; all
    // parameters follow the last Add because each Add clears them.
    q.Add(QStringLiteral("AND ") + DeletableBillSql());
    q.Add(QStringLiteral("ORDER BY Nama, Noinduk"));
    q.ParamByName(QStringLiteral("a"), Choices->etahunajaran->text());
    q.ParamByName(QStringLiteral("k"), Choices->Cbkelas->currentText());
    q.ParamByName(QStringLiteral("j"), Choices->ItemId());
    if (month)
        q.ParamByName(QStringLiteral("nb"), Bills::Text(*month));
    q.ParamByName(QStringLiteral("nama"), NameSearch::Pattern(ECari->text()));
    q.ParamByName(QStringLiteral("s"), Bills::Text(Bills::Status::Open));
}

// Exactly the bills the list shows go, in one transaction; one paid at another desk
// since the list was read stays.
void TFrmLihatBilling::DeleteListedBills()
{
    // The ids come from the rows on show rather than a new query, so the count the user confirms
    // is the count of listed bills.
    const QStringList ids = ListedBills();
    if (ids.isEmpty()) {
        dialogs().Message(NothingText);
        return;
    }
    if (!dialogs().Confirm(AskText.arg(ids.size())))
        return;
    // Returns both counts in one BillDeletion; with ten bills listed and one paid meanwhile at
    // another desk, deleted is 9 and kept is 1, and the message gets the KeptText line.
    const BillDeletion deletion = DeleteOpenBills(Desk::Of(*DM), ids);
    QString text = DeletedText.arg(deletion.deleted);
    if (deletion.kept > 0)
        text += KeptText.arg(deletion.kept);
    // The list is reread before the message, so the deleted rows have already left the grid when
    // the user reads it.
    RunGuarded([this] { LoadBills(); });
    dialogs().Message(text);
}

QStringList TFrmLihatBilling::ListedBills() const
{
    const DataSet &list = DM->ABilling;
    QStringList ids;
    // Reading with FieldAt by row leaves the current record of DM->ABilling where it was.
    for (int row = 0; row < list.RecordCount(); ++row)
        ids.append(list.FieldAt(row, QStringLiteral("idBilling")).AsString());
    return ids;
}
