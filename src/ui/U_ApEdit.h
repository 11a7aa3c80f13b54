#pragma once

#include <QColor>
#include <QLineEdit>

#include <functional>

// The program's single-line edit for amounts and counts: a numeric mode that lets
// only digits, separators and backspace through, Enter that may move the focus
// (Shift+Enter backwards), and colours of its own while it has the focus.
class TApEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(EditTypes EditType READ EditType WRITE SetEditType)
    Q_PROPERTY(bool AllowNuls READ AllowNuls WRITE SetAllowNuls)
    Q_PROPERTY(Alignments Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(QColor ColorOnFocus READ ColorOnFocus WRITE SetColorOnFocus)
    Q_PROPERTY(QColor FontColorOnFocus READ FontColorOnFocus WRITE SetFontColorOnFocus)
    Q_PROPERTY(bool TabIfEnter READ TabIfEnter WRITE SetTabIfEnter)

public:
    enum EditTypes { tyNumeric, tyText };
    Q_ENUM(EditTypes)
    enum Alignments { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(Alignments)

    explicit TApEdit(QWidget *parent = nullptr);

    EditTypes EditType() const { return editType_; }
    void SetEditType(EditTypes type) { editType_ = type; }
    bool AllowNuls() const { return allowNuls_; }
    void SetAllowNuls(bool allow) { allowNuls_ = allow; }
    Alignments Alignment() const { return alignment_; }
    void SetAlignment(Alignments alignment);
    QColor ColorOnFocus() const { return colorOnFocus_; }
    void SetColorOnFocus(const QColor &color) { colorOnFocus_ = color; }
    QColor FontColorOnFocus() const { return fontColorOnFocus_; }
    void SetFontColorOnFocus(const QColor &color) { fontColorOnFocus_ = color; }
    bool TabIfEnter() const { return tabIfEnter_; }
    void SetTabIfEnter(bool tab) { tabIfEnter_ = tab; }

    // The background and text colours shown now.
    QColor Color() const;
    void SetColor(const QColor &color);
    QColor FontColor() const;
    void SetFontColor(const QColor &color);

    // The window's own key handler sees every typed character first and may
    // change it or discard it (set it to the null character).
    std::function<void(QChar &key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Applies the rules of the control to a typed character: moves the focus on
    // Enter where allowed, and discards what numeric mode does not let through.
    void FilterKey(QChar &key, bool shift);
    void MoveFocus(bool backwards);
    void SetEnabledColor(QPalette::ColorRole role, const QColor &color);

    EditTypes editType_ = tyText;
    bool allowNuls_ = false;
    Alignments alignment_ = taLeftJustify;
    QColor colorOnFocus_;
    QColor fontColorOnFocus_;
    bool tabIfEnter_ = false;
    QColor savedColor_;
    QColor savedFontColor_;
};
