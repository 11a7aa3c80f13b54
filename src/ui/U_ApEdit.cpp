/*
 * Provides a line edit that changes its colours while it has the focus and can limit typing to
 * digits. Enter can move the focus on, and a window handler can replace or swallow each typed
 * character. Each printable key goes first to OnKeyPress, then through FilterKey, and is then
 * typed, replaced or dropped.
 */
#include "U_ApEdit.h"

#include <QKeyEvent>

namespace {
// Enter and Backspace are passed to OnKeyPress and FilterKey as these control characters.
const QChar Enter(QLatin1Char('\r'));
const QChar Backspace(QLatin1Char('\b'));

bool PassesDigitFilter(QChar key)
{
    // Digits, comma, period and Backspace pass. A minus sign does not.
    return key == Backspace || key == QLatin1Char(',') || key == QLatin1Char('.')
           || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
}

QChar TypedKey(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return Enter;
    if (event->key() == Qt::Key_Backspace)
        return Backspace;
    // Esc, Delete and the like type nothing: they go on to the line edit and, where it leaves
    // them, to the window (Esc closes a dialog from this field as from any other).
    if (event->text().isEmpty() || !event->text().at(0).isPrint()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QChar();
    return event->text().at(0);
}
}  // namespace

TApEdit::TApEdit(QWidget *parent) : QLineEdit(parent)
{
    // The focus colours start as the current ones, so gaining the focus changes nothing until they
    // are set.
    colorOnFocus_ = Color();
    fontColorOnFocus_ = FontColor();
}

void TApEdit::SetAlignment(Alignments alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    switch (alignment) {
    case taLeftJustify:
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    case taRightJustify:
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case taCenter:
        setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        break;
    }
}

QColor TApEdit::Color() const
{
    return palette().color(QPalette::Base);
}

void TApEdit::SetColor(const QColor &color)
{
    SetEnabledColor(QPalette::Base, color);
}

QColor TApEdit::FontColor() const
{
    return palette().color(QPalette::Text);
}

void TApEdit::SetFontColor(const QColor &color)
{
    SetEnabledColor(QPalette::Text, color);
}

// A disabled field keeps the colours the application gives every disabled field.
void TApEdit::SetEnabledColor(QPalette::ColorRole role, const QColor &color)
{
    QPalette p = palette();
    // Only the Active and Inactive groups change, leaving the Disabled colours set for the whole
    // application.
    p.setColor(QPalette::Active, role, color);
    p.setColor(QPalette::Inactive, role, color);
    setPalette(p);
}

void TApEdit::focusInEvent(QFocusEvent *event)
{
    // The colours in force at focus-in are saved, so focus-out restores them even if they were set
    // in between.
    savedColor_ = Color();
    savedFontColor_ = FontColor();
    SetColor(colorOnFocus_);
    SetFontColor(fontColorOnFocus_);
    QLineEdit::focusInEvent(event);
}

void TApEdit::focusOutEvent(QFocusEvent *event)
{
    // The saved colour stays invalid until the first focus-in, so an early focus-out leaves the
    // colours alone.
    if (savedColor_.isValid()) {
        SetColor(savedColor_);
        SetFontColor(savedFontColor_);
    }
    QLineEdit::focusOutEvent(event);
}

void TApEdit::keyPressEvent(QKeyEvent *event)
{
    QChar key = TypedKey(event);
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler receives key and may change it or clear it to null.
    if (OnKeyPress)
        OnKeyPress(key);
    if (!key.isNull() && parentWidget() != nullptr)
        FilterKey(key, event->modifiers() & Qt::ShiftModifier);
    // A cleared key is swallowed: in a numeric field, a typed "a" reaches the field as nothing.
    if (key.isNull()) {
        event->accept();
        return;
    }
    if (key == Enter || key == Backspace || QString(key) == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The window's handler replaced the character: type the replacement instead.
    QKeyEvent replaced(event->type(), 0, event->modifiers(), QString(key));
    QLineEdit::keyPressEvent(&replaced);
}

void TApEdit::FilterKey(QChar &key, bool shift)
{
    const bool enter = key == Enter;
    // In a text field, Enter moves on only if blanks are allowed or the text is not blank. The
    // return skips the digit filter, and Enter still reaches the line edit.
    if (tabIfEnter_ && editType_ == tyText) {
        if (enter && (allowNuls_ || !text().trimmed().isEmpty()))
            MoveFocus(shift);
        return;
    }
    if (tabIfEnter_ && editType_ == tyNumeric && enter) {
        // The text "1.5" does not parse as an integer, so toLongLong gives 0, and without
        // allowNuls the focus stays.
        if (allowNuls_ || text().toLongLong() != 0)
            MoveFocus(shift);
        return;
    }
    // Enter fails this filter, so a numeric field without tabIfEnter swallows it.
    if (editType_ == tyNumeric && !PassesDigitFilter(key))
        key = QChar();
}

void TApEdit::MoveFocus(bool backwards)
{
    // The move is queued, so it happens only after the line edit has handled the current Enter
    // press.
    QMetaObject::invokeMethod(
        this, [this, backwards] { focusNextPrevChild(!backwards); }, Qt::QueuedConnection);
}
