/*
 * Master-data form for payment items, each filed under one kind taken from Bills::KindTexts. The
 * kind combo sits at the top of the side panel and filters the list, which shows only items of the
 * current kind that match the search pattern; changing the kind reloads the list. Showing an item
 * sets the combo to the item's kind with signals blocked, so the list is not filtered again.
 * Insert and update share BindItem, which binds the kind and the trimmed item text, and the base
 * form's hooks call these methods.
 */
#include "UJenisPembayaran.h"

#include "Dialogs.h"
#include "UDM.h"
#include "Vocabulary.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

TFrmMasterData::Setup JenisPembayaranSetup()
{
    TFrmMasterData::Setup setup;
    setup.objectName = QStringLiteral("FrmJenisPembayaran");
    setup.title = QStringLiteral("Data Jenis Pembayaran");
    setup.subtitle = QStringLiteral("Menu ini digunakan untuk memasukan jenis pembayaran yang ada di sekolah");
    setup.listCaption = QStringLiteral("Data Jenis Pembayaran ");
    setup.infoCaption = QStringLiteral("Input Data Jenis Pembayaran");
    setup.list = &DM->AJenisPembayaran;
    // The first column binds no field and is captioned No; the other two show the item text and
    // its kind.
    setup.columns = {
        {QString(), QStringLiteral("No"), 40},
        {QStringLiteral("itemPembayaran"), QStringLiteral("Rincian Pembayaran"), 240},
        {QStringLiteral("JenisPembayaran"), QStringLiteral("Pembayaran"), 0},
    };
    setup.listWidth = 440;
    setup.ubahRule = TFrmMasterData::UbahRule::RequireShownRecord;
    return setup;
}

// Shared by insert and update for the duplicate case.
const QString DuplicateText = QStringLiteral("Data Sudah Ada");

}  // namespace

TFrmJenisPembayaran::TFrmJenisPembayaran(QWidget *parent)
    : TFrmMasterData(JenisPembayaranSetup(), parent), GroupBox2(new QGroupBox(QStringLiteral("Jenis Pembayaran"))),
      CBJenis(new QComboBox), EKeterangan(new QPlainTextEdit)
{
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    CBJenis->setObjectName(QStringLiteral("CBJenis"));
    // The kind is stored as the combo's text, so the list filter and BindItem both use these
    // texts.
    CBJenis->addItems(Bills::KindTexts());
    EKeterangan->setObjectName(QStringLiteral("EKeterangan"));
    EKeterangan->setTabChangesFocus(true);
    // Item text is limited to 50 characters, in a box four lines tall plus 12 pixels.
    LimitLength(EKeterangan, 50);
    EKeterangan->setFixedHeight(EKeterangan->fontMetrics().lineSpacing() * 4 + 12);

    auto *kindLayout = new QVBoxLayout(GroupBox2);
    kindLayout->addWidget(CBJenis);
    // Index 0 places the kind box above whatever the side panel already holds.
    SidePanel()->insertWidget(0, GroupBox2);
    AddField(QStringLiteral("Rincian Pembayaran "), EKeterangan, true);
    gbinfo->setFixedWidth(330);
    EnterMovesFocus({EKeterangan});

    // Every change of kind reloads the list under RunGuarded.
    connect(CBJenis, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { LoadPaymentTypes(); }); });
}

void TFrmJenisPembayaran::FormShow()
{
    // If the combo is already at index 0, no currentIndexChanged fires, so this line alone does
    // not reload the list.
    CBJenis->setCurrentIndex(0);
    ResetForm();
}

void TFrmJenisPembayaran::LoadPaymentTypes()
{
    ReadListInto(DM->AJenisPembayaran, [this](DataSet &q) {
        q.Clear();
        q.Add(QStringLiteral("SELECT * FROM tblJenisPembayaran"));
        // Both the search pattern and the combo's current kind must match.
        q.Add(QStringLiteral("WHERE itemPembayaran like :k AND JenisPembayaran=:j"));
        q.Add(QStringLiteral("ORDER BY JenisPembayaran"));
        q.ParamByName(QStringLiteral("k"), SearchPattern());
        q.ParamByName(QStringLiteral("j"), CBJenis->currentText());
    });
    ShowCount();
}

// Showing an item's kind in the combo does not filter the list again.
void TFrmJenisPembayaran::ShowSelectedPaymentType()
{
    const DataSet &q = DM->AJenisPembayaran;
    {
        const QSignalBlocker blocker(CBJenis);
        // MatchFixedString compares case-insensitively; a stored kind not in the combo gives -1,
        // which leaves no kind shown, and later binds empty text.
        CBJenis->setCurrentIndex(
            CBJenis->findText(q.FieldByName(QStringLiteral("JenisPembayaran")).AsString(), Qt::MatchFixedString));
    }
    EKeterangan->setPlainText(q.FieldByName(QStringLiteral("itemPembayaran")).AsString());
    SelectedId = q.FieldByName(QStringLiteral("idJenisPembayaran")).AsString();
}

void TFrmJenisPembayaran::BindItem(DataSet &query) const
{
    query.ParamByName(QStringLiteral("JenisPembayaran"), CBJenis->currentText());
    // The kind is bound as shown in the combo, and the item text is trimmed of surrounding
    // whitespace.
    query.ParamByName(QStringLiteral("itemPembayaran"), EKeterangan->toPlainText().trimmed());
}

void TFrmJenisPembayaran::InsertPaymentType()
{
    const auto insert = [this] {
        DataSet &q = DM->Ainsert;
        q.Clear();
        q.Add(QStringLiteral("INSERT INTO tblJenisPembayaran"));
        q.Add(QStringLiteral("(idJenisPembayaran,JenisPembayaran,itemPembayaran)"));
        q.Add(QStringLiteral("VALUES (:idJenisPembayaran,:JenisPembayaran,:itemPembayaran)"));
        BindItem(q);
        return ExecInsertWithNewKey(q, QStringLiteral("idJenisPembayaran"), QStringLiteral("tblJenisPembayaran"),
                                    QStringLiteral("idJenisPembayaran"));
    };
    FinishWrite(Write(insert), QStringLiteral("Data Sudah Disimpan"), DuplicateText, true);
}

void TFrmJenisPembayaran::UpdatePaymentType()
{
    const auto update = [this] {
        DataSet &q = DM->Aupdate;
        q.Clear();
        q.Add(QStringLiteral("UPDATE tblJenisPembayaran "));
        q.Add(QStringLiteral("SET JenisPembayaran=:JenisPembayaran,"));
        q.Add(QStringLiteral("itemPembayaran=:itemPembayaran"));
        q.Add(QStringLiteral("WHERE idJenisPembayaran=:idJenisPembayaran"));
        BindItem(q);
        // Only the row with the shown item's id is changed.
        q.ParamByName(QStringLiteral("idJenisPembayaran"), SelectedId);
        return q.ExecSQL();
    };
    FinishWrite(Write(update, true), QString(), DuplicateText);
}

int TFrmJenisPembayaran::DeleteRecord()
{
    DataSet &q = DM->Adelete;
    q.Clear();
    q.Add(QStringLiteral("DELETE FROM tblJenisPembayaran"));
    q.Add(QStringLiteral("WHERE idJenisPembayaran=:idJenisPembayaran"));
    // Deletes by id alone, without looking at any other table.
    q.ParamByName(QStringLiteral("idJenisPembayaran"), SelectedId);
    return q.ExecSQL();
}
