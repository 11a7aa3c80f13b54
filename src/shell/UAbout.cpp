/*
 * The "Tentang Kami" dialog: a 599 by 270 title picture above a selectable label and a close
 * button. The label shows the log file's path in native separators, or "tidak ditulis" when
 * Log::FilePath is empty. The size is fixed to the layout's hint.
 */
#include "UAbout.h"

#include "Artwork.h"
#include "Log.h"
#include "Widgets.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAbout::TFrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      BtnTutup(MakeButton(QStringLiteral("BtnTutup"), QStringLiteral("Tutup"))), LblLog(new QLabel)
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("Tentang Kami"));
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(Artwork::Title(QSize(599, 270)));
    LblLog->setObjectName(QStringLiteral("LblLog"));
    LblLog->setWordWrap(true);
    LblLog->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QString log = Log::FilePath();
    LblLog->setText(QStringLiteral("Catatan kesalahan (log) program: ")
                    + (log.isEmpty() ? QStringLiteral("tidak ditulis") : QDir::toNativeSeparators(log)));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LblLog, 1);
    buttons->addWidget(BtnTutup);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
    connect(BtnTutup, &QPushButton::clicked, this, &QDialog::accept);
}
