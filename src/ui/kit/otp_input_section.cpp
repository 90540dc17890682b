/*
 * Takes a short numeric code through an invisible line edit and paints it into separate boxes. A
 * keystroke passes the validator, reaches the field's textChanged and leaves as otpChanged; the
 * boxes change only when the owner answers with setOtp. Until then the field may hold text that
 * m_otp and the boxes do not, so an owner has to hand back each change it accepts.
 */
#include "ui/kit/otp_input_section.h"
#include "ui/theme/app_theme.h"
#include "ui/private/look.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include "ui/kit/write_button.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>

namespace {
// Digits only, then at most four: a digit past the fourth is refused, a longer
// text entered at once keeps its first four digits.
class OtpValidator : public QValidator
{
public:
    OtpValidator(QLineEdit *field) : QValidator(field)
    {
        // The text before an edit: the line edit already holds the edited text while it asks.
        m_accepted = field->text();
        // Runs after validation, so during validate() m_accepted still holds the text from before
        // the edit.
        connect(field, &QLineEdit::textChanged, this, [this](const QString &text) { m_accepted = text; });
    }

    State validate(QString &input, int &pos) const override
    {
        QString digits;
        for (const QChar c : input) {
            if (c >= u'0' && c <= u'9')
                digits.append(c);
        }
        if (digits.size() > OTPInputSection::kLength) {
            // With "1234" held, a typed 5 is refused and the field stays as it was. With "12"
            // held, pasting 34567 gives seven digits, cut to "1234".
            if (m_accepted.size() >= OTPInputSection::kLength)
                return Invalid;
            digits.truncate(OTPInputSection::kLength);
        }
        // Separators drop out here: "12-34" becomes "1234", with the caret moved to the end
        // because its old position may lie past the shorter text.
        if (digits != input) {
            input = digits;
            pos = int(digits.size());
        }
        return Acceptable;
    }

private:
    QString m_accepted;
};
} // namespace

OTPInputSection::OTPInputSection(const QString &otp, Qt::Alignment alignment, QWidget *parent)
    : QWidget(parent), m_otp(otp)
{
    setObjectName(QStringLiteral("otpInputSection"));
    setCursor(Qt::IBeamCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);   // 6 on each side of every box
    // Centring adds a stretch on both sides, right alignment only this leading one; left or no
    // alignment gets only the trailing one.
    if (alignment & (Qt::AlignHCenter | Qt::AlignRight))
        row->addStretch();

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("otpHiddenField"));
    m_field->setAccessibleName(QStringLiteral("One-time password"));
    // Zero size rather than hidden, since a hidden widget cannot take keyboard focus.
    m_field->setFixedSize(0, 0);
    m_field->setFrame(false);
    m_field->setContextMenuPolicy(Qt::NoContextMenu);
    Look::box(m_field, {.padding = QStringLiteral("0"), .words = {.ink = Qt::transparent}});
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setValidator(new OtpValidator(m_field));
    m_field->setText(otp);
    m_field->move(0, 0);

    for (int i = 0; i < kLength; ++i) {
        auto *box = new QLabel(this);
        box->setObjectName(QStringLiteral("otpBox%1").arg(i));
        box->setFixedSize(50, 50);
        box->setAlignment(Qt::AlignCenter);
        box->setFont(AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall));
        m_boxes[i] = box;
        row->addWidget(box);
    }
    if (alignment & (Qt::AlignHCenter | Qt::AlignLeft | Qt::AlignLeading) || alignment == Qt::Alignment())
        row->addStretch();

    // Connected after the initial setText, so construction emits nothing.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text != m_otp)
            Q_EMIT otpChanged(text);
    });
    updateBoxes();
}

void OTPInputSection::setOtp(const QString &otp)
{
    // Set before the field's text: setText fires textChanged at once, and the handler must find
    // the text equal to m_otp or the owner's own code would be reported back to it.
    m_otp = otp;
    if (m_field->text() != otp) {
        m_field->setText(otp);
        m_field->setCursorPosition(int(otp.size()));
    }
    updateBoxes();
}

void OTPInputSection::submitWith(QAbstractButton *button, std::function<bool()> ready)
{
    pressOnReturn(m_field, button, std::move(ready));
}

// Two digits held give index 2, the third box.
int OTPInputSection::highlightedBox() const { return m_otp.size() < kLength ? int(m_otp.size()) : -1; }

QString OTPInputSection::boxText(int index) const { return m_boxes[index]->text(); }

void OTPInputSection::updateBoxes()
{
    QColor idle = Edge::outline().isValid() ? Edge::outline() : Ink::text();
    idle.setAlphaF(0.3);
    const int highlighted = highlightedBox();
    for (int i = 0; i < kLength; ++i) {
        m_boxes[i]->setText(i < m_otp.size() ? QString(m_otp.at(i)) : QString());
        const bool active = i == highlighted;
        Look::box(m_boxes[i], {Ground::surface(), 8, active ? Tones::accent().ink : idle, active ? 2 : 1, {}, {Ink::text()}});
        m_boxes[i]->setProperty("highlighted", active);
    }
}

void OTPInputSection::mousePressEvent(QMouseEvent *event)
{
    m_field->setFocus(Qt::MouseFocusReason);
    QGuiApplication::inputMethod()->show();
    QWidget::mousePressEvent(event);
}

void OTPInputSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        // Waits for the event loop so the focus request follows the show; m_field as context drops
        // the call if the field is destroyed first. Later shows leave the focus alone.
        QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
    }
}
