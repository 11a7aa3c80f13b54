/*
 * Builds the coloured band shown at the top of each dialog, with a larger bold title over a plain
 * subtitle. The two labels are the frame's children, and the getters read their text back.
 */
#include "HeaderPanel.h"

#include <QLabel>
#include <QVBoxLayout>

HeaderPanel::HeaderPanel(const QString &title, const QString &subtitle, QWidget *parent)
    : QFrame(parent), title_(new QLabel(title, this)), subtitle_(new QLabel(subtitle, this))
{
    setObjectName(QStringLiteral("HeaderPanel"));
    setAutoFillBackground(true);
    // The selector "HeaderPanel" matches this class, so the gradient fills only the band. The
    // labels get white text on a transparent background so that the gradient shows through.
    setStyleSheet(QStringLiteral("HeaderPanel { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                 " stop:0 #1f4e79, stop:1 #5b8fc7); }"
                                 "HeaderPanel QLabel { color: white; background: transparent; }"));
    QFont titleFont = title_->font();
    // The title's size follows the inherited font: an 8-point font becomes 12 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(2);
    layout->addWidget(title_);
    layout->addWidget(subtitle_);
}

QString HeaderPanel::Title() const
{
    return title_->text();
}

QString HeaderPanel::Subtitle() const
{
    return subtitle_->text();
}
