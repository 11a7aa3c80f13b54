/*
 * Builds the fixed-size "Tentang Kami" dialog: a splash picture above a right-aligned Tutup button
 * that accepts, and so closes, the dialog.
 */
#include "UAbout.h"

#include "Artwork.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAbout::TFrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      BtnTutup(new QPushButton(QStringLiteral("Tutup")))
{
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("Tentang Kami"));
    BtnTutup->setObjectName(QStringLiteral("BtnTutup"));
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(Artwork::Splash(QSize(599, 270)));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnTutup);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(buttons);
    // Fixed to the layout's size hint, so the picture cannot be stretched.
    setFixedSize(sizeHint());
    connect(BtnTutup, &QPushButton::clicked, this, &QDialog::accept);
}
