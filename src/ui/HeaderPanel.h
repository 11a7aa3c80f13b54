#pragma once

#include <QFrame>

class QLabel;

// The coloured band at the top of every dialog: a title and the line under it.
class HeaderPanel : public QFrame
{
    Q_OBJECT

public:
    HeaderPanel(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    QString Title() const;
    QString Subtitle() const;

private:
    QLabel *title_;
    QLabel *subtitle_;
};
