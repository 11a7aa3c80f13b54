/*
 * Sets up the bank master-data form on top of TFrmMasterData: BankSetup names the list dataset
 * DM->ABank and its grid columns, and the constructor adds three edits whose lengths are limited.
 * The base form's hooks are overridden to read the list, show the selected row, insert, update and
 * delete. Showing a row records SelectedId and ShownName, which the update and delete statements
 * then rely on. Billing rows name a bank by its NamaBank rather than its id, so a bank whose name
 * appears as PembayaranVia in tblbilling can be neither renamed nor deleted.
 */
#include "UBank.h"

#include "Dialogs.h"
#include "GridBinding.h"
#include "Widgets.h"
#include "UDM.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

TFrmMasterData::Setup BankSetup()
{
    TFrmMasterData::Setup setup;
    setup.objectName = QStringLiteral("FrmBank");
    setup.title = QStringLiteral("Data Bank");
    setup.subtitle =
        QStringLiteral("Menu ini digunakan untuk memasukan data anggota Menu ini digunakan untuk data bank");
    setup.listCaption = QStringLiteral("Data Bank ");
    setup.infoCaption = QStringLiteral("Input Data Bank");
    setup.list = &DM->ABank;
    // The first column binds no dataset field and is captioned No; the other three each show one
    // tblBank field.
    setup.columns = {
        {QString(), QStringLiteral("No"), 40},
        {QStringLiteral("NamaBank"), QStringLiteral("Bank"), 130},
        {QStringLiteral("NoRekening"), QStringLiteral("No Rekening"), 150},
        {QStringLiteral("KeteranganBank"), QStringLiteral("Keterangan"), 0},
    };
    setup.listWidth = 470;
    setup.ubahRule = TFrmMasterData::UbahRule::RequireShownRecord;
    return setup;
}

}  // namespace

// LimitedEdit is given 100 characters for the name, 50 for the account number and 200 for the
// note.
TFrmBank::TFrmBank(QWidget *parent)
    : TFrmMasterData(BankSetup(), parent), Ebank(LimitedEdit(QStringLiteral("Ebank"), 100)),
      ERekening(LimitedEdit(QStringLiteral("ERekening"), 50)),
      Eketerangan(LimitedEdit(QStringLiteral("Eketerangan"), 200))
{
    AddField(QStringLiteral("Nama Bank "), Ebank, true);
    AddField(QStringLiteral("No Rekening "), ERekening, false);
    AddField(QStringLiteral("Keterangan "), Eketerangan, false);
    gbinfo->setFixedWidth(330);
    // Enter walks through the three edits and then the save and cancel buttons, in that order.
    EnterMovesFocus({Ebank, ERekening, Eketerangan, BtnSimpan, BtnBatal});
}

void TFrmBank::LoadBanks()
{
    // Only banks whose NamaBank matches the search pattern under LIKE are read, ordered by name,
    // and the count is shown after the read.
    ReadListInto(DM->ABank, [this](DataSet &q) {
        q.Clear();
        q.Add(QStringLiteral("SELECT * FROM tblBank"));
        q.Add(QStringLiteral("WHERE NamaBank like :k"));
        q.Add(QStringLiteral("ORDER BY NamaBank ASC"));
        q.ParamByName(QStringLiteral("k"), SearchPattern());
    });
    ShowCount();
}

void TFrmBank::ShowSelectedBank()
{
    const DataSet &q = DM->ABank;
    Ebank->setText(q.FieldByName(QStringLiteral("NamaBank")).AsString());
    ERekening->setText(q.FieldByName(QStringLiteral("NoRekening")).AsString());
    Eketerangan->setText(q.FieldByName(QStringLiteral("KeteranganBank")).AsString());
    // SelectedId keys the update, the payment check and the delete; ShownName keeps the name as
    // stored, to be compared on update.
    SelectedId = q.FieldByName(QStringLiteral("idbank")).AsString();
    ShownName = Ebank->text();
}

void TFrmBank::InsertBank()
{
    const auto insert = [this] {
        DataSet &q = DM->Ainsert;
        q.Clear();
        q.Add(QStringLiteral("INSERT INTO tblbank"));
        q.Add(QStringLiteral("(idBank,NamaBank,NoRekening,KeteranganBank)"));
        q.Add(QStringLiteral("VALUES (:idBank,:NamaBank,:NoRekening,:KeteranganBank)"));
        // Only the name is trimmed; the account number and note are written exactly as typed, both
        // here and in UpdateBank.
        q.ParamByName(QStringLiteral("NamaBank"), Ebank->text().trimmed());
        q.ParamByName(QStringLiteral("NoRekening"), ERekening->text());
        q.ParamByName(QStringLiteral("KeteranganBank"), Eketerangan->text());
        // The idBank parameter is left unbound here; ExecInsertWithNewKey is told the parameter,
        // the table and the key column to use.
        return ExecInsertWithNewKey(q, QStringLiteral("idBank"), QStringLiteral("tblBank"), QStringLiteral("idBank"));
    };
    FinishWrite(Write(insert), QStringLiteral("Data Sudah Disimpan"), QStringLiteral("Data Sudah Ada"), true);
}

// Payments keep the bank's name as their channel, so a bank they name keeps its name
// (and, below, stays): renaming it would leave those payments naming no bank.
bool TFrmBank::NamedByPayments() const
{
    DataSet &q = DM->Aselect;
    q.Clear();
    q.Add(QStringLiteral("SELECT COUNT(*) AS n FROM tblbilling"));
    // The subquery looks the name up by SelectedId, so the check uses the stored name and not the
    // edited one.
    q.Add(QStringLiteral("WHERE PembayaranVia = (SELECT NamaBank FROM tblBank WHERE idBank=:idBank)"));
    q.ParamByName(QStringLiteral("idBank"), SelectedId);
    q.Open();
    const bool named = q.FieldByName(QStringLiteral("n")).AsInteger() > 0;
    // Aselect is a shared dataset, so it is closed once the count has been read.
    q.Close();
    return named;
}

void TFrmBank::UpdateBank()
{
    // The payment query runs only when the name really changes. For example, shown "BRI" and typed
    // " bri " trim and compare equal ignoring case, so the update goes ahead without any check and
    // writes "bri".
    if (Ebank->text().trimmed().compare(ShownName, Qt::CaseInsensitive) != 0 && NamedByPayments()) {
        dialogs().Message(QStringLiteral("Bank ini sudah dipakai pada pembayaran, namanya tidak bisa diubah."));
        return;
    }
    const auto update = [this] {
        DataSet &q = DM->Aupdate;
        q.Clear();
        q.Add(QStringLiteral("UPDATE tblBank "));
        q.Add(QStringLiteral("SET NamaBank=:NamaBank,"));
        q.Add(QStringLiteral("NoRekening=:NoRekening,"));
        q.Add(QStringLiteral("KeteranganBank=:KeteranganBank"));
        q.Add(QStringLiteral("WHERE idBank=:idBank"));
        q.ParamByName(QStringLiteral("NamaBank"), Ebank->text().trimmed());
        q.ParamByName(QStringLiteral("NoRekening"), ERekening->text());
        q.ParamByName(QStringLiteral("KeteranganBank"), Eketerangan->text());
        q.ParamByName(QStringLiteral("idBank"), SelectedId);
        return q.ExecSQL();
    };
    FinishWrite(Write(update, true), QStringLiteral("Data Sudah diubah !"), QStringLiteral("Ada Data yang salah !"));
}

int TFrmBank::DeleteRecord()
{
    DataSet &q = DM->Adelete;
    q.Clear();
    q.Add(QStringLiteral("DELETE FROM tblBank"));
    // NOT EXISTS makes the statement delete nothing for a bank that payments still name, so the
    // count returned tells the caller whether a row went.
    q.Add(QStringLiteral("WHERE idBank=:idBank AND NOT EXISTS"));
    q.Add(QStringLiteral("(SELECT 1 FROM tblbilling WHERE PembayaranVia = tblBank.NamaBank)"));
    q.ParamByName(QStringLiteral("idBank"), SelectedId);
    return q.ExecSQL();
}
