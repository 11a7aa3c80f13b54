#include "KeyNavigation.h"

#include <QKeyEvent>
#include <QWidget>

namespace {
class EnterMovesFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        auto *control = static_cast<QWidget *>(watched);
        if (QWidget *next = control->nextInFocusChain()) {
            while (next != control && !(next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
                next = next->nextInFocusChain();
            next->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
};
} // namespace

void MoveFocusOnEnter(QWidget *control)
{
    control->installEventFilter(new EnterMovesFocus(control));
}
