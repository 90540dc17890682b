/*
 * Covers the parent with a dim layer and floats a search card on it. Typing is reported through
 * textEdited, while Escape, Enter and a press on the dim layer only emit dismissRequested; hiding
 * the overlay is left to whoever listens. open() fits the overlay to its parent, takes the focus
 * at once and hands it to the field after a short delay. Escape is therefore handled in two
 * places, one for the overlay's own focus and one for the field's.
 */
#include "pos/pos_search_overlay.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Shared by the card and its shadow, so their corners match.
constexpr int kCardRadius = 16;
constexpr int kDimAlpha = 115;   // the dim layer over a light theme

QFont hintFont(bool bold)
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setPixelSize(11);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

// A key cap: the label in small bold letters in a box with a thin border.
QLabel *keyHint(const QString &label, QWidget *parent)
{
    auto *cap = new QLabel(label, parent);
    cap->setFont(hintFont(true));
    Kit::asBadge(cap, AppTheme::Role::neutral, Kit::BadgeGround::toned);
    return cap;
}

QLabel *hintWord(const QString &word, QWidget *parent)
{
    auto *label = new QLabel(word, parent);
    label->setFont(hintFont(false));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Ink::hint());
    label->setPalette(palette);
    return label;
}

// The white card the field and hints stand on.
class SearchCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Fills only the rounded shape, so the dim layer shows through at the corners.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Ground::surface());
        painter.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
    }
};

} // namespace

PosSearchOverlay::PosSearchOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopSearchOverlay"));
    // Lets open() put the focus on the overlay itself before the field gets it.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);

    m_card = new SearchCard(this);
    m_card->setObjectName(QStringLiteral("desktopSearchCard"));
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(18, 12, 12, 12);
    column->setSpacing(8);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *icon = new QLabel(m_card);
    icon->setPixmap(svgIconPixmap(Icons::search, 22, Kit::Tone(Kit::Role::accent).color(), devicePixelRatioF()));
    row->addWidget(icon);
    m_field = new OnscreenKeyboardAwareField(false, m_card);
    m_field->setObjectName(QStringLiteral("desktopSearchField"));
    m_field->setPlaceholderText(QStringLiteral("Search products by name or code..."));
    m_field->setAccessibleName(QStringLiteral("Search products"));
    m_field->setFrame(false);
    QFont fieldFont = AppTheme::textStyle(AppTheme::TextStyle::BodyLarge);
    fieldFont.setPixelSize(17);
    m_field->setFont(fieldFont);
    Kit::ground(m_field, Kit::Panel::band, Kit::Fill::clear);
    m_field->setTextMargins(0, 6, 0, 6);
    // Shows Escape to eventFilter() before the field handles it.
    m_field->installEventFilter(this);
    row->addWidget(m_field, 1);
    auto *clear = new QToolButton(m_card);
    clear->setObjectName(QStringLiteral("searchClearButton"));
    clear->setAccessibleName(QStringLiteral("Clear"));
    clear->setToolTip(QStringLiteral("Clear"));
    clear->setAutoRaise(true);
    clear->setCursor(Qt::PointingHandCursor);
    // A click on the button must not pull the focus out of the field.
    clear->setFocusPolicy(Qt::NoFocus);
    clear->setIcon(QIcon(svgIconPixmap(Icons::close, 20, Ink::muted(), devicePixelRatioF())));
    m_clear = clear;
    row->addWidget(clear);
    column->addLayout(row);

    // The key hints are shown as they stand, without translation.
    auto *hints = new QHBoxLayout;
    hints->setSpacing(6);
    hints->addStretch();
    hints->addWidget(keyHint(QStringLiteral("ESC"), m_card));
    hints->addWidget(hintWord(QStringLiteral("close"), m_card));
    hints->addSpacing(4);
    hints->addWidget(hintWord(QStringLiteral("\u2022"), m_card));
    hints->addSpacing(4);
    hints->addWidget(keyHint(QStringLiteral("ENTER"), m_card));
    hints->addWidget(hintWord(QStringLiteral("search"), m_card));
    hints->addStretch();
    column->addLayout(hints);

    // textEdited fires for the user's edits alone, so a text put in by setText() is not reported
    // back as typing. textChanged fires for both, which keeps the clear button right in either
    // case.
    connect(m_field, &QLineEdit::textEdited, this, &PosSearchOverlay::textEdited);
    connect(m_field, &QLineEdit::textChanged, this, &PosSearchOverlay::updateClear);
    connect(m_field, &QLineEdit::returnPressed, this, &PosSearchOverlay::dismissRequested);
    // QLineEdit::clear() does not emit textEdited, so the empty text is reported by hand. Without
    // that, listeners would keep the old search.
    connect(clear, &QToolButton::clicked, this, [this]() {
        m_field->clear();
        Q_EMIT textEdited(QString());
        m_field->setFocus(Qt::OtherFocusReason);
    });
    // The field starts empty, so this hides the clear button until there is text.
    updateClear();
    // An explicitly hidden child stays hidden when its parent is shown, so the overlay waits for
    // open().
    hide();
}

// The top and the card's width follow the window, but the card is centred in the overlay's own
// width: an overlay 1000 wide with a card of 600 puts it at x = 200. A low window still keeps the
// minimum top, and a wide one stops at the maximum width.
QRect PosSearchOverlay::cardGeometry(const QSize &window, int width, int cardHeight)
{
    const int top = std::max(kCardMinTop, int(std::lround(window.height() * kCardTopShare)));
    const int cardWidth = std::min(kCardMaxWidth, int(std::lround(window.width() * kCardWidthShare)));
    return {(width - cardWidth) / 2, top, cardWidth, cardHeight};
}

void PosSearchOverlay::setUseOnscreenKeyboard(bool use) { m_field->setUseOnscreenKeyboard(use); }

void PosSearchOverlay::setText(const QString &text)
{
    // Setting the same text again would move the cursor to the end and drop the selection and undo
    // history, which would disturb someone typing while the owner echoes the text back.
    if (m_field->text() != text)
        m_field->setText(text);
}

QString PosSearchOverlay::text() const { return m_field->text(); }

void PosSearchOverlay::open()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    // Comes after setGeometry() because the card is centred by the overlay's width. It is called
    // directly since an unchanged size brings no resize event.
    placeCard();
    show();
    raise();
    // Until the delay runs out, key presses come to the overlay, so Escape already works.
    setFocus(Qt::OtherFocusReason);
    QPointer<PosSearchOverlay> self(this);
    // If the overlay is closed during the delay, the visibility check keeps it from taking the
    // focus back.
    QTimer::singleShot(kFocusDelay, this, [self]() {
        if (self && self->isVisible())
            self->m_field->setFocus(Qt::OtherFocusReason);
    });
}

void PosSearchOverlay::updateClear() { m_clear->setVisible(!m_field->text().isEmpty()); }

void PosSearchOverlay::placeCard()
{
    const QSize window = this->window() ? this->window()->size() : size();
    m_card->setGeometry(cardGeometry(window, width(), m_card->sizeHint().height()));
}

// Follows the overlay's own size only. A parent that resizes does not stretch the overlay; in this
// class, open() is what copies the parent's size.
void PosSearchOverlay::resizeEvent(QResizeEvent *) { placeCard(); }

void PosSearchOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::withAlpha(Ground::scrim(), kDimAlpha));
    // The card's shadow.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The same shape as the card, 4 pixels lower. The card is a child and paints over it, leaving
    // a strip visible along the bottom.
    painter.setBrush(AppTheme::withAlpha(Ground::scrim(), 40));
    painter.drawRoundedRect(QRectF(m_card->geometry()).translated(0, 4), kCardRadius, kCardRadius);
}

void PosSearchOverlay::mousePressEvent(QMouseEvent *event)
{
    // Ignored presses of other buttons go on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Presses on the card reach the card's own widgets; only the dim layer gets here.
    if (!m_card->geometry().contains(event->position().toPoint()))
        Q_EMIT dismissRequested();
    // Accepted even when nothing is dismissed. A press on a bare part of the card can bubble up to
    // here, and the geometry check above keeps it from closing the overlay.
    event->accept();
}

bool PosSearchOverlay::isPlainEscape(QEvent *event)
{
    // Both of these types arrive as a QKeyEvent, which the cast below relies on.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is masked out, but Shift, Ctrl and the like still disqualify the key.
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Handles Escape while the overlay has the focus; the field's presses are caught in eventFilter().
void PosSearchOverlay::keyPressEvent(QKeyEvent *event)
{
    if (isPlainEscape(event)) {
        event->accept();
        Q_EMIT dismissRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PosSearchOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && isPlainEscape(event)) {
        // Accepting the override makes Qt deliver Escape as a normal key press, where a shortcut
        // bound to it could otherwise take the key.
        event->accept();
        // The override only claims the key; the press that follows closes.
        if (event->type() == QEvent::KeyPress)
            Q_EMIT dismissRequested();
        // Stops both events from reaching the field.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
