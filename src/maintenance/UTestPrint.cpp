/*
 * Shows fixed, centred advice about paper and printer in a disabled, read-only box, and on request
 * opens the TesPrint report through the report data module. The constructor joins the advice lines
 * into the text box and centres them. BtnSimpanClick runs the report with any failure swallowed,
 * and Button1Click closes the dialog.
 */
#include "UTestPrint.h"

#include "Dialogs.h"
#include "HeaderPanel.h"
#include "UDMReport.h"
#include "Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// Each entry becomes one line of the box; the empty strings give blank lines, and the trailing
// spaces stay as written.
const QStringList Advice = {
    QStringLiteral("TEST PRINT DIGUNAKAN UNTUK MENGUJI UKURAN "),
    QStringLiteral("KERTAS "),
    QStringLiteral("SESUAI DENGAN YANG AKAN DIGUNAKAN. "),
    QString(),
    QString(),
    QStringLiteral("PRINTER YANG KAMI GUNAKAN  ADALAH PRINTER LX-300 "),
    QStringLiteral("ATAU LX-300+ "),
    QStringLiteral("DISARANKAN MENGGUNAKAN KERTAS CONTINUES "),
    QStringLiteral("DENGAN "),
    QStringLiteral("LEBAR 21cm X 14cm"),
    QString(),
};

// Selecting the whole document and merging only the alignment centres every existing paragraph
// while keeping its other block format. It therefore has to run after the text is set.
void CentreAllLines(QTextEdit *memo)
{
    QTextCursor cursor(memo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
}

}  // namespace

TFrmTestPrint::TFrmTestPrint(QWidget *parent)
    : QDialog(parent), GroupBox1(new QGroupBox), Memo1(new QTextEdit),
      BtnSimpan(MakeButton(QStringLiteral("BtnSimpan"), QStringLiteral("Tes Printer"))),
      Button1(MakeButton(QStringLiteral("Button1"), QStringLiteral("Tutup")))
{
    setObjectName(QStringLiteral("FrmTestPrint"));
    setWindowTitle(QStringLiteral("Test Printer"));
    auto *header = new HeaderPanel(QStringLiteral("Test Printer"),
                                   QStringLiteral("Form ini digunakan untuk test printer dan ukuran kertas "));
    header->setObjectName(QStringLiteral("HeaderPanel1"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setPlainText(Advice.join(QLatin1Char('\n')));
    // Both the widget and its viewport stop filling their background, so the box shows the group
    // box behind it.
    Memo1->setAutoFillBackground(false);
    Memo1->viewport()->setAutoFillBackground(false);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    CentreAllLines(Memo1);
    auto *boxLayout = new QVBoxLayout(GroupBox1);
    boxLayout->addWidget(Memo1);
    // Disabling the group also disables the memo inside it, so the advice cannot be focused or
    // edited.
    GroupBox1->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSimpan);
    buttons->addWidget(Button1);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(GroupBox1, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(header);
    layout->addLayout(body, 1);
    // Unlike the backup and restore dialogs this one stays resizable; the box takes the extra
    // height through its stretch factor of 1.
    resize(460, 400);

    connect(BtnSimpan, &QPushButton::clicked, this, &TFrmTestPrint::BtnSimpanClick);
    connect(Button1, &QPushButton::clicked, this, &TFrmTestPrint::Button1Click);
}

void TFrmTestPrint::BtnSimpanClick()
{
    // The test page prints sample text only: no data is read that a failure would leave wrong,
    // and a school's faulty copy of the page simply prints nothing.
    RunSwallowed([] { DMReport->ShowReport(QStringLiteral("TesPrint")); });
}

void TFrmTestPrint::Button1Click()
{
    close();
}
