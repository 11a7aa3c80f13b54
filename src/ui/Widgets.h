#pragma once

#include "KeyNavigation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

// Gives a control its name, by which the code and the tests know it.
template <typename T> T *Named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// A dialog button that Enter in a field does not press; Enter on the button itself does.
inline QPushButton *MakeButton(const QString &name, const QString &caption, int minimumWidth = 0)
{
    auto *button = Named(new QPushButton(caption), name);
    button->setAutoDefault(false);
    button->setMinimumWidth(minimumWidth);
    PressOnEnter(button);
    return button;
}

// An edit that shows a value the user reads but does not type.
inline QLineEdit *ReadOnlyEdit(const QString &name)
{
    auto *edit = Named(new QLineEdit, name);
    edit->setReadOnly(true);
    return edit;
}

// An edit that takes no more characters than its column holds.
inline QLineEdit *LimitedEdit(const QString &name, int maxLength)
{
    auto *edit = Named(new QLineEdit, name);
    edit->setMaxLength(maxLength);
    return edit;
}
