/*
 * Supplies the building blocks that sign-in pages share: input rows, a page frame, a fade effect
 * and the step that follows signing in. For a phone form, addMobileNumberForm puts a country
 * picker into a PhoneNumberRow, which in turn installs the digit filter and handles its own focus
 * ring. The widgets hold display state only; callers tell them what to show and act on their
 * signals. Objects created here belong to Qt parents, and the fade cover also deletes itself when
 * it is done.
 */
#include "auth/auth_widgets.h"
#include "ui/kit/country_code_picker.h"
#include "auth/resend_countdown.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>
#include <QVariantAnimation>

namespace {
// Cleans the input instead of refusing it, so pasting "98-76 5" leaves "98765" where a rejecting
// validator would drop the whole paste. The result is always acceptable, even when empty, so
// length must be checked elsewhere.
class DigitsOnlyValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        QString digits;
        int removedBeforeCaret = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            // Compares with the ASCII digits on purpose: QChar::isDigit would also let through
            // digits of other scripts.
            if (c >= u'0' && c <= u'9')
                digits.append(c);
            else if (i < pos)
                ++removedBeforeCaret;
        }
        if (digits != input) {
            input = digits;
            // Moves the caret back by the characters removed in front of it, so it stays beside
            // the same digit: "12-34" with the caret at 3 becomes "1234" with the caret at 2.
            pos = qMax(0, pos - removedBeforeCaret);
        }
        return Acceptable;
    }
};
} // namespace

// Puts the ring, the link and the countdown side by side without choosing between them, so
// showState has to be called before the row is displayed.
ResendRow::ResendRow(const QString &prompt, const QString &linkText, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("resendRow"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A leading stretch balances the one at the end and centres the row; without it the content
    // stays at the left.
    if (alignment & Qt::AlignHCenter)
        row->addStretch();
    auto *promptLabel = new QLabel(prompt, this);
    setTextRole(promptLabel, TextRole::Prompt);
    row->addWidget(promptLabel);
    m_ring = new Spinner(16, Kit::Tone(Kit::Role::accent).color(), this);
    row->addWidget(m_ring);
    m_link = new QPushButton(linkText, this);
    m_link->setObjectName(QStringLiteral("resendLink"));
    m_link->setFlat(true);
    m_link->setProperty("variant", QStringLiteral("text"));
    m_link->setCursor(Qt::PointingHandCursor);
    Kit::asButton(m_link, Kit::ButtonKind::text);
    connect(m_link, &QPushButton::clicked, this, &ResendRow::resendClicked);
    row->addWidget(m_link);
    m_countdownLabel = new QLabel(this);
    m_countdownLabel->setObjectName(QStringLiteral("resendCountdown"));
    setTextRole(m_countdownLabel, TextRole::Hint);
    row->addWidget(m_countdownLabel);
    row->addStretch();
}

// Shows exactly one of the three: the ring while a request runs, otherwise the link if resending
// is allowed, otherwise the countdown. The countdown text is set even while hidden, so it is
// current when it appears.
void ResendRow::showState(bool resending, const ResendCountdown &countdown)
{
    m_ring->setVisible(resending);
    m_link->setVisible(!resending && countdown.canResend());
    m_countdownLabel->setVisible(!resending && !countdown.canResend());
    m_countdownLabel->setText(QStringLiteral("Resend in %1s").arg(countdown.secondsLeft()));
}

IconBadge::IconBadge(QStringView icon, int size, int iconSize, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_iconSize(iconSize)
{
    setFixedSize(size, size);
}

void IconBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = Kit::Tone(Kit::Role::accent).color();
    tint.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawEllipse(rect());
    // The badge is square, so one inset serves both directions: size 120 with an icon of 60 leaves
    // 30 on each side.
    const qreal inset = (width() - m_iconSize) / 2.0;
    paintSvgIcon(painter, QRectF(inset, inset, m_iconSize, m_iconSize), m_icon, Kit::Tone(Kit::Role::accent).color());
}

// Takes over the picker, which must not be null, and places it before the number field.
PhoneNumberRow::PhoneNumberRow(CountryCodePicker *picker, const QString &hint, QWidget *parent)
    : QFrame(parent), m_picker(picker)
{
    setObjectName(QStringLiteral("phoneNumberRow"));
    setErrorLook(false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 8, 2);
    row->setSpacing(4);
    picker->setParent(this);
    row->addWidget(picker);
    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("phoneDivider"));
    divider->setFixedSize(1, 28);
    Kit::ground(divider, Kit::Panel::band, Kit::Line::field);
    row->addWidget(divider);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("phoneField"));
    m_field->setAccessibleName(QStringLiteral("Phone number"));
    m_field->setPlaceholderText(hint);
    // This only suggests a keypad to on-screen keyboards; the digit filter installed below is what
    // restricts the text.
    m_field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The row is the field's frame.
    setStyleProperty(m_field, "variant", QStringLiteral("bare"));
    QFont font = m_field->font();
    font.setPixelSize(16);
    m_field->setFont(font);
    m_field->setMinimumHeight(36);
    installDigitsOnlyFilter(m_field);
    row->addWidget(m_field, 1);
    // Giving the row the focus passes it on to the number field.
    setFocusProxy(m_field);
    // The row draws the field's ring: it is told when the field takes or leaves the keyboard.
    m_field->installEventFilter(this);
}

// The constructor calls this before the field exists, so it must work on the row alone and not
// touch m_field.
void PhoneNumberRow::setErrorLook(bool error)
{
    if (error)
        Kit::asToneBox(this, Kit::Role::negative);
    else
        Kit::asCard(this, Kit::Panel::chip);
    // The row is the number field's frame, so it shows the field's ring while the field has the keyboard.
    Kit::focusRing(this, error ? Kit::Role::negative : Kit::Role::accent);
}

bool PhoneNumberRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // The event is only observed: it goes on to the field, which still needs it to show its
    // cursor.
    return QFrame::eventFilter(watched, event);
}

void PhoneNumberRow::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // The page's first place for the keyboard is the number, not the country before it.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        // Waits until the event loop runs again, after the show event has been handled. The field
        // is the timer's context, so the call is dropped if the field is destroyed first. The flag
        // above keeps later shows from taking the focus again.
        QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
    }
}

// Builds a scrolling page whose column is centred and at most 440 wide, and lets the caller fill
// it. The callback must not be empty; it runs once before this returns and is not kept, so it may
// capture local variables by reference.
QScrollArea *makeCentredPage(const QString &objectName, const QMargins &margins, int spacing, QWidget *parent,
                             const std::function<void(QWidget *holder, QVBoxLayout *column)> &fill)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setObjectName(objectName);
    Kit::ground(page, Kit::Panel::band, Kit::Fill::surface);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(margins);
    outer->addStretch();
    auto *holder = new QWidget(page);
    holder->setMaximumWidth(440);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    fill(holder, column);
    outer->addWidget(holder, 0, Qt::AlignHCenter);
    outer->addStretch();
    scroll->setWidget(page);
    return scroll;
}

QFont fieldLabelFont()
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    font.setWeight(QFont::DemiBold);
    return font;
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(fieldLabelFont());
    setTextRole(label, TextRole::FieldLabel);
    return label;
}

// Appends label, number row and button to the column and returns pointers to them. The widgets
// belong to their Qt parents, not to the returned struct, and the caller has to connect the
// button.
MobileNumberForm addMobileNumberForm(QVBoxLayout *column, QWidget *parent)
{
    column->addWidget(fieldLabel(QStringLiteral("Mobile Number"), parent));
    MobileNumberForm form;
    // Created without a parent, since the row built next adopts it.
    form.picker = new CountryCodePicker({}, QStringLiteral("Search"));
    form.row = new PhoneNumberRow(form.picker, QStringLiteral("00000 00000"), parent);
    column->addWidget(form.row);
    column->addSpacing(16);
    form.sendButton = new BusyButton(QStringLiteral("Send OTP"), parent);
    form.sendButton->setObjectName(QStringLiteral("sendOtpButton"));
    column->addWidget(form.sendButton);
    return form;
}

// setValidator does not take ownership, so the field is also made the validator's parent and frees
// it.
void installDigitsOnlyFilter(QLineEdit *field) { field->setValidator(new DigitsOnlyValidator(field)); }

// Goes to store selection when an address is known and to location selection otherwise, asking the
// navigator to remove all earlier screens so that going back does not lead to sign-in. Without a
// navigator it returns before building a screen that nobody would own.
void openAfterSignIn(QWidget *from, bool hasKnownAddress)
{
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        return;
    ScreenArgs args;
    QString name = QString::fromLatin1(ScreenNames::StoreSelection);
    if (!hasKnownAddress) {
        name = QString::fromLatin1(ScreenNames::LocationSelection);
        args.forStoreCreation = false;
    }
    QWidget *next = ScreenRegistry::instance().build(name, args);
    (void)navigator->pushAndRemoveUntil(next, Navigator::removeAll());
}

namespace {
// Paints a snapshot over its parent, fading out, then removes itself.
class FadeCover : public QWidget
{
public:
    FadeCover(QWidget *parent, QPixmap snapshot, std::chrono::milliseconds duration)
        : QWidget(parent), m_snapshot(std::move(snapshot))
    {
        // Clicks pass through to the widget below, so it can be used while the fade is still
        // running.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
        parent->installEventFilter(this);
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(1.0);
        animation->setEndValue(0.0);
        animation->setDuration(int(duration.count()));
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_opacity = value.toReal();
            update();
        });
        // Deletion is deferred because the animation is a child of this cover and is still sending
        // its signal at this point.
        connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
        raise();
        show();
        animation->start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // Returning false lets the parent handle its own resize; the cover merely follows it, and
        // the snapshot is stretched to the new size.
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(rect(), m_snapshot);
    }

private:
    QPixmap m_snapshot;
    qreal m_opacity = 1.0;
};
} // namespace

// Take the snapshot before changing the widget, then call this: the old picture fades out over the
// new content. A null widget, an empty snapshot or a duration of zero or less gives no cover, and
// the change appears at once.
void fadeIn(QWidget *widget, const QPixmap &before, std::chrono::milliseconds duration)
{
    if (!widget || before.isNull() || duration.count() <= 0)
        return;
    new FadeCover(widget, before, duration);
}

// Replaces all but the last four characters with stars, keeping the length: "5550123456" becomes
// "******3456". Text of four characters or fewer comes back as it is, and empty text stays empty.
QString maskedPhoneNumber(const QString &phoneNumber)
{
    const qsizetype shown = qMin<qsizetype>(4, phoneNumber.size());
    return QString(phoneNumber.size() - shown, QLatin1Char('*')) + phoneNumber.right(shown);
}
