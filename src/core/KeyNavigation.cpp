/*
 * Makes Enter act as Tab. MoveFocusOnEnter installs a filter object parented to the control, so
 * the filter is destroyed with it. The filter consumes Return and Enter presses and walks the
 * focus chain to the next control that takes tab focus.
 */
#include "KeyNavigation.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

bool TakesFocus(const QWidget *widget)
{
    return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus);
}

class EnterMovesFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const bool backwards = key->modifiers() & Qt::ShiftModifier;
        auto *control = static_cast<QWidget *>(watched);
        QWidget *next = control;
        // The walk stops back at the control when no other control qualifies, and the focus then
        // stays where it was.
        do
            next = backwards ? next->previousInFocusChain() : next->nextInFocusChain();
        while (next != control && !TakesFocus(next));
        next->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
};

} // namespace

void MoveFocusOnEnter(QWidget *control)
{
    control->installEventFilter(new EnterMovesFocus(control));
}
