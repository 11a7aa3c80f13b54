/*
 * Builds the login dialog and the "#" password mask that other dialogs reuse. HashMaskStyle
 * answers only the password-character hint and passes every other hint to the proxied style. The
 * user name field and the Login button are handed to MoveFocusOnEnter. Enter in the password field
 * is caught by the dialog's event filter and submits at once. Login accepts the dialog, while
 * Batal ends it with EndProgram, which the main window treats as quitting the program.
 */
#include "ULogin.h"

#include "HeaderPanel.h"
#include "KeyNavigation.h"
#include "Widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Password fields show "#" for every character.
class HashMaskStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Counts both the main Return key and the keypad Enter. Any event that is not a key press returns
// false before the cast, so the static_cast only ever sees a QKeyEvent.
bool IsEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}  // namespace

void UseHashMask(QLineEdit *edit)
{
    auto *style = new HashMaskStyle;
    // QWidget::setStyle does not take ownership of the style, so parenting it to the edit deletes
    // it along with the field.
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

TFrmLogin::TFrmLogin(QWidget *parent)
    : QDialog(parent), ELogin(new QLineEdit), EPassword(new QLineEdit),
      BtnLogin(MakeButton(QStringLiteral("BtnLogin"), QStringLiteral("Login"))),
      BtnBatal(MakeButton(QStringLiteral("BtnBatal"), QStringLiteral("Batal")))
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    ELogin->setObjectName(QStringLiteral("ELogin"));
    EPassword->setObjectName(QStringLiteral("EPassword"));
    UseHashMask(EPassword);

    auto *fields = new QFormLayout;
    fields->setContentsMargins(16, 10, 16, 0);
    fields->addRow(QStringLiteral("User Name"), ELogin);
    fields->addRow(QStringLiteral("Password"), EPassword);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 0, 16, 12);
    buttons->addStretch();
    buttons->addWidget(BtnLogin);
    buttons->addWidget(BtnBatal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new HeaderPanel(QStringLiteral("LOGIN"), QStringLiteral("Form ini digunakan untuk LOGIN ke Program")));
    layout->addLayout(fields);
    layout->addLayout(buttons);
    ELogin->setMinimumWidth(220);
    // The height is the layout's own, and the width is at least 380. For example, a size hint of
    // 300x160 gives a fixed 380x160.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    MoveFocusOnEnter(ELogin);
    MoveFocusOnEnter(BtnLogin);
    EPassword->installEventFilter(this);
    connect(BtnLogin, &QPushButton::clicked, this, &TFrmLogin::BtnLoginClick);
    connect(BtnBatal, &QPushButton::clicked, this, &TFrmLogin::BtnBatalClick);
}

bool TFrmLogin::eventFilter(QObject *watched, QEvent *event)
{
    // Only Enter on the password field is handled here; other keys on it, and every event on other
    // objects, go to the base filter.
    if (watched != EPassword || !IsEnter(event))
        return QDialog::eventFilter(watched, event);
    BtnLoginClick();
    // Returning true consumes the key press, so the field does not process it a second time.
    return true;
}

void TFrmLogin::BtnLoginClick()
{
    accept();
}

void TFrmLogin::BtnBatalClick()
{
    // Ends with EndProgram (2) rather than reject(), so the caller can tell quitting apart from
    // Esc or closing the window, which both give Rejected (0).
    done(EndProgram);
}
