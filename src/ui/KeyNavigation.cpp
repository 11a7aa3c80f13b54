#include "KeyNavigation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

bool TakesFocus(const QWidget *widget)
{
    return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus);
}

const QKeyEvent *EnterKey(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return nullptr;
    const auto *key = static_cast<QKeyEvent *>(event);
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ? key : nullptr;
}

// The control's own parts (the line edit of an editable combo or of a date field)
// hand the focus back to it, so they are passed over.
void MoveFocus(QWidget *control, bool backwards)
{
    QWidget *next = control;
    do
        next = backwards ? next->previousInFocusChain() : next->nextInFocusChain();
    while (next != control && (!TakesFocus(next) || control->isAncestorOf(next)));
    next->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

class EnterMovesFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QKeyEvent *key = EnterKey(event);
        if (!key)
            return false;
        const bool backwards = key->modifiers() & Qt::ShiftModifier;
        // Left to the button's own PressOnEnter.
        if (!backwards && qobject_cast<QPushButton *>(watched))
            return false;
        MoveFocus(static_cast<QWidget *>(watched), backwards);
        return true;
    }
};

class EnterPresses : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QKeyEvent *key = EnterKey(event);
        if (!key)
            return false;
        // A held key would save the same entry again and again.
        if (!key->isAutoRepeat())
            static_cast<QPushButton *>(watched)->click();
        return true;
    }
};

// The application's style, with a frame in the highlight colour inside a push button that has the
// focus. Styles such as Fusion show the focus only after Tab, and faintly even then.
class FocusFrameStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && (option->state & State_HasFocus))
            DrawFocusFrame(option, painter);
    }

private:
    static void DrawFocusFrame(const QStyleOption *option, QPainter *painter)
    {
        painter->save();
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(3, 3, -3, -3));
        painter->restore();
    }
};

QStyle *ButtonStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new FocusFrameStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

void MoveFocusOnEnter(QWidget *control)
{
    if (auto *button = qobject_cast<QPushButton *>(control))
        PressOnEnter(button);
    control->installEventFilter(new EnterMovesFocus(control));
}

void PressOnEnter(QPushButton *button)
{
    button->installEventFilter(new EnterPresses(button));
    button->setStyle(ButtonStyle());
}
