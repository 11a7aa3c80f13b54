/*
 * Lists the students who still have open bills, filtered by class and by a typed name, and passes
 * the clicked student's number to the target given at construction. Showing the dialog fills the
 * class box, with SEMUA on top, and reads the list. Each later change of class or search text
 * reads it again into DM->ABilling2, the dataset the grid is bound to. Every database step runs
 * inside RunGuarded.
 */
#include "UCariBilling.h"

#include "DataSet.h"
#include "Dialogs.h"
#include "GridBinding.h"
#include "HeaderPanel.h"
#include "NameSearch.h"
#include "StudentNumberTarget.h"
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
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Placed first in the class box; choosing it drops the class condition from the query, so no real
// class may carry this text.
const QString AllClasses = QStringLiteral("SEMUA");
}

TFrmCariBilling::TFrmCariBilling(StudentNumberTarget *target, QWidget *parent)
    : QDialog(parent), GroupBox2(Named(new QGroupBox(QStringLiteral("Kelas ")), QStringLiteral("GroupBox2"))),
      CBKelas(Named(new QComboBox, QStringLiteral("CBKelas"))),
      GroupBox1(Named(new QGroupBox(QStringLiteral("Data Billing")), QStringLiteral("GroupBox1"))),
      ESearch(Named(new QLineEdit, QStringLiteral("ESearch"))), GrData(Named(new QTableView, QStringLiteral("GrData"))),
      lbjml(Named(new QLabel, QStringLiteral("lbjml"))),
      BtnKeluar(MakeButton(QStringLiteral("BtnKeluar"), QStringLiteral("Keluar"), 84)), target_(target)
{
    setObjectName(QStringLiteral("FrmCariBilling"));
    setWindowTitle(QStringLiteral("Cari Data Siswa"));
    // The grid shows DM->ABilling2, which LoadBillStudents clears and refills, so the grid follows
    // each reload.
    BindGrid(GrData, &DM->ABilling2,
             {{QString(), QStringLiteral("No"), 40},
              {QStringLiteral("Nama"), QStringLiteral("Nama"), 220},
              {QStringLiteral("Noinduk"), QStringLiteral("No induk"), 90},
              {QStringLiteral("kelas"), QStringLiteral("Kelas"), 0}});

    CBKelas->setMinimumWidth(180);
    auto *classRow = new QHBoxLayout(GroupBox2);
    classRow->addWidget(CBKelas);
    classRow->addStretch();

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Masukan Nama Siswa ")));
    search->addWidget(ESearch, 1);
    auto *hint = new QLabel(QStringLiteral("KLIK  PADA GRID UNTUK MEMASUKAN DATA SISWA KE PEMBAYARAN"));
    hint->setStyleSheet(QStringLiteral("color: #1f4e79; font-weight: bold;"));
    auto *list = new QVBoxLayout(GroupBox1);
    list->addLayout(search);
    list->addWidget(hint);
    list->addWidget(GrData, 1);
    list->addWidget(lbjml);

    auto *commands = new QHBoxLayout;
    commands->addStretch();
    commands->addWidget(BtnKeluar);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(10, 4, 10, 0);
    content->addWidget(GroupBox2);
    content->addWidget(GroupBox1, 1);
    content->addLayout(commands);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(new HeaderPanel(QStringLiteral("Cari Data Siswa"),
                                      QStringLiteral("Menu ini digunakan untuk Pencarian Data Siswa")));
    layout->addLayout(content, 1);
    resize(640, 520);

    // Class and search changes both reread the whole list, so every keystroke in the search box
    // runs a query.
    const auto reload = [this] { RunGuarded([this] { LoadBillStudents(); }); };
    connect(CBKelas, &QComboBox::currentIndexChanged, this, reload);
    connect(ESearch, &QLineEdit::textChanged, this, reload);
    // The view's row number is used directly as the row of DM->ABilling2 in HandOver.
    connect(GrData, &QTableView::clicked, this, [this](const QModelIndex &index) { HandOver(index.row()); });
    connect(BtnKeluar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmCariBilling::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized dialog is
    // restored; only the dialog's own show refills the box and list, so a class already picked is
    // kept.
    if (!event->spontaneous())
        FormShow();
}

void TFrmCariBilling::FormShow()
{
    RunGuarded([this] {
        FillSearchClasses();
        LoadBillStudents();
    });
}

void TFrmCariBilling::FillSearchClasses()
{
    // Signals are blocked while the box is refilled and reset, so the reload on
    // currentIndexChanged does not run for each step; FormShow loads the list once afterwards.
    const QSignalBlocker quiet(CBKelas);
    FillClassCombo(CBKelas, DM->Aselect);
    // SEMUA is inserted after the classes from DM->Aselect and then selected, so a fresh show
    // lists the students of every class.
    CBKelas->insertItem(0, AllClasses);
    CBKelas->setCurrentIndex(0);
    // Aselect is closed once its classes are copied into the box.
    DM->Aselect.Close();
}

// A student with open bills from placements in two classes is listed once per class.
void TFrmCariBilling::LoadBillStudents()
{
    // The check compares the shown text, so with SEMUA picked neither the kelas condition nor its
    // parameter is added.
    const bool oneClass = CBKelas->currentText() != AllClasses;
    DataSet &q = DM->ABilling2;
    q.Clear();
    q.Add(QStringLiteral("SELECT DISTINCT Nama, Noinduk, kelas FROM Qbilling"));
    q.Add(QStringLiteral("WHERE StatusBilling=:s") + NameSearch::AndLike(ESearch->text(), QStringLiteral("k")));
    if (oneClass)
        q.Add(QStringLiteral("AND kelas=:kelas"));
    q.Add(QStringLiteral("ORDER BY Nama, Noinduk, kelas"));
    // Parameters are set only after the last Add, because each Add clears the parameters set so
    // far.
    q.ParamByName(QStringLiteral("k"), NameSearch::Pattern(ESearch->text()));
    q.ParamByName(QStringLiteral("s"), Bills::Text(Bills::Status::Open));
    if (oneClass)
        q.ParamByName(QStringLiteral("kelas"), CBKelas->currentText());
    q.Open();
    // The count is of name, number and class rows, so a student listed in two classes counts
    // twice.
    lbjml->setText(QStringLiteral("Jumlah Data : ") + QString::number(q.RecordCount()));
}

// A failed hand-over is told and keeps the dialog open, so that the cashier can try again.
void TFrmCariBilling::HandOver(int row)
{
    // handed stays false when the lambda throws inside RunGuarded, so accept is skipped; with a
    // null target_ the number is still read and the dialog still closes.
    bool handed = false;
    RunGuarded([&] {
        const QString noInduk = DM->ABilling2.FieldAt(row, QStringLiteral("Noinduk")).AsString();
        if (target_)
            target_->TakeStudentNumber(noInduk);
        handed = true;
    });
    if (handed)
        accept();
}
