/*
 * Supplies the application's colours, fonts, widget palette and style sheet from one shared
 * Palette. roleColors(), lightPalette() and styleSheet() read that object, so a colour changed
 * there reaches each of them that uses it. The style sheet is written with @name tokens, which
 * styleSheet() replaces with colour values in a single pass. The font family is looked up once and
 * reused by textStyle().
 */
#include "ui/theme/app_theme.h"
#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

// Built on the first call and kept until the program ends, so callers may hold the reference. C++
// makes the initialisation of a local static happen once even if threads race to it.
const AppTheme::Palette &AppTheme::palette()
{
    static const Palette palette;
    return palette;
}

// The three colours are positional and must follow the member order of RoleColors. Info uses the
// accent's fill. Neutral leaves the switch and takes the final return, as would a value outside
// the enumerators.
AppTheme::RoleColors AppTheme::roleColors(Role role)
{
    const Palette &p = palette();
    switch (role) {
    case Role::accent:
        return {p.accent, p.accentFill, p.accent};
    case Role::info:
        return {p.info, p.accentFill, p.info};
    case Role::positive:
        return {p.positive, p.positiveFill, p.positive};
    case Role::negative:
        return {p.negative, p.negativeFill, p.negative};
    case Role::warning:
        return {p.warning, p.warningFill, p.warning};
    case Role::neutral:
        break;
    }
    return {p.muted, p.surfaceAlt, p.line};
}

// name() omits alpha, so it serves only opaque colours. Others are written with alpha as 0 to 255:
// red 68, green 96, blue 255 and alpha 20 give "rgba(68, 96, 255, 20)".
QString AppTheme::css(const QColor &color)
{
    if (color.alpha() == 255)
        return color.name();
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Works on its by-value copy, so a palette colour passed in is left as it was. Alpha runs from 0
// to 255.
QColor AppTheme::withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// Picks the first installed candidate, so the list order is the preference, and falls back to the
// system's general font. The result is cached: a font registered after the first call is not
// considered. QFontDatabase needs a QGuiApplication, so that call must come after the application
// object exists.
QString AppTheme::fontFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString &candidate : {QStringLiteral("Poppins"), QStringLiteral("Inter"), QStringLiteral("Noto Sans"),
                                         QStringLiteral("Segoe UI"), QStringLiteral("Open Sans"),
                                         QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                         QStringLiteral("Arial")}) {
            if (installed.contains(candidate, Qt::CaseInsensitive))
                return candidate;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QFont AppTheme::textStyle(TextStyle style)
{
    struct Metrics
    {
        int size;
        int weight;
        double letterSpacing;
    };
    static const Metrics table[] = {
        {57, 400, -0.25}, {45, 400, 0}, {36, 400, 0},    // display
        {32, 600, 0},     {28, 600, 0}, {24, 600, 0},    // headline
        {22, 500, 0},     {16, 500, 0.15}, {14, 500, 0.1}, // title
        {16, 400, 0.5},   {14, 400, 0.25}, {12, 400, 0.4}, // body
        {14, 500, 0.1},   {12, 500, 0.5}, {11, 500, 0.5},  // label
    };
    // The enumerator's number is the row index, so TextStyle must keep the table's order and stay
    // within 0 to 14. Index 7, for instance, gives 16 pixels, weight 500 and spacing 0.15.
    const Metrics &metrics = table[int(style)];
    QFont font(fontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(metrics.size);
    font.setWeight(QFont::Weight(metrics.weight));
    if (metrics.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, metrics.letterSpacing);
    return font;
}

QPalette AppTheme::lightPalette()
{
    const Palette &c = palette();
    QPalette p;
    p.setColor(QPalette::Window, c.surface);
    p.setColor(QPalette::WindowText, c.ink);
    p.setColor(QPalette::Base, c.surface);
    p.setColor(QPalette::AlternateBase, c.surfaceAlt);
    p.setColor(QPalette::Text, c.ink);
    p.setColor(QPalette::PlaceholderText, c.mutedGrey);
    p.setColor(QPalette::Button, c.page);
    p.setColor(QPalette::ButtonText, c.ink);
    p.setColor(QPalette::BrightText, c.surface);
    p.setColor(QPalette::Highlight, c.accent);
    p.setColor(QPalette::HighlightedText, c.surface);
    p.setColor(QPalette::Link, c.accent);
    p.setColor(QPalette::LinkVisited, c.accent);
    p.setColor(QPalette::ToolTipBase, c.inverseSurface);
    p.setColor(QPalette::ToolTipText, c.surface);
    p.setColor(QPalette::Shadow, c.scrim);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, c.surfaceAlt);
    p.setColor(QPalette::Mid, c.outline);
    p.setColor(QPalette::Dark, c.mutedGrey);
    // setColor() without a group writes all groups, so these disabled colours have to come after
    // the general ones or they would be overwritten.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.outline);
    return p;
}

QString AppTheme::styleSheet()
{
    const Palette &c = palette();
    // Focus rules trade padding for border to keep the size steady: a button goes from 12 + 0 to
    // 10 + 2 pixels, a field from 12 + 1 to 11 + 2. Between rules of equal specificity the later
    // one wins, which is why pressed follows hover.
    QString sheet = QStringLiteral(R"(
QPushButton {
    background: @primary; color: @onPrimary; border: none; border-radius: 8px;
    padding: 12px 24px; font-weight: 500;
}
QPushButton:focus { border: 2px solid @primaryDeep; padding: 10px 22px; }
QPushButton:hover { background: @primaryHover; }
QPushButton:pressed { background: @primaryPressed; }
QPushButton:disabled { background: #E0E0E0; color: #9E9E9E; }
QPushButton:flat, QPushButton[variant="text"] {
    background: transparent; color: @primary; padding: 8px 16px; border-radius: 8px;
}
QPushButton:flat:hover, QPushButton[variant="text"]:hover { background: rgba(68, 96, 255, 20); }
QPushButton:flat:disabled, QPushButton[variant="text"]:disabled { background: transparent; color: #9E9E9E; }
QPushButton[variant="snackAction"] { background: transparent; color: #AEBBFF; padding: 8px 12px; }
QPushButton[variant="chip"] {
    background: @background; color: @mutedText; border: 1px solid @fieldEdge; border-radius: 8px;
    padding: 5px 10px; font-weight: 500;
}
QPushButton[variant="chip"]:hover { background: @surfaceVariant; }
QPushButton[variant="chip"]:focus { border-color: @primary; }
QPushButton[variant="chip"]:checked { background: @primaryWash; color: @primary; border-color: @primaryRing; font-weight: 700; }
QPushButton[role="fab"] { background: @primary; color: @onPrimary; border-radius: 16px; padding: 16px; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox, QDateEdit, QTimeEdit {
    background: @surfaceVariant; color: @onSurface; border: 1px solid @outline; border-radius: 8px;
    padding: 12px 16px; selection-background-color: @primary; selection-color: @onPrimary;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QComboBox:focus, QDateEdit:focus, QTimeEdit:focus {
    border: 2px solid @primary; padding: 11px 15px;
}
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled { color: #9E9E9E; }
QComboBox::drop-down { border: none; width: 28px; }
QDateEdit::drop-down { border: none; width: 28px; }
QFrame[role="card"] { background: @surface; border: 1px solid rgba(0, 0, 0, 26); border-radius: 12px; }
QWidget[role="appBar"] { background: @surface; color: @onSurface; }
QLabel[role="appBarTitle"] { color: @onSurface; font-size: 22px; font-weight: 600; }
QWidget[role="errorStrip"] { background: #FDECEE; }
QWidget[role="bottomBar"] { background: @background; border-top: 1px solid @divider; }
QFrame[role="divider"] { background: @divider; border: none; }
QFrame[role="separator"] { color: @divider; }
QFrame[role="grip"] { background: @outline; border-radius: 2px; }
QLabel[role="muted"] { color: @mutedText; }
QLabel[role="hint"] { color: @hintText; }
QLabel[role="prompt"] { color: @bodyText; }
QLabel[role="secondary"] { color: @onSurfaceVariant; }
QLabel[role="headline"] { color: @headlineText; }
QLabel[role="fieldLabel"] { color: @fieldLabel; }
QLabel[role="error"] { color: @error; }
QPushButton[variant="bare"], QPushButton[variant="bare"]:hover, QPushButton[variant="bare"]:pressed,
QPushButton[variant="bare"]:disabled { border: none; background: transparent; text-align: left; }
QLineEdit[variant="bare"], QLineEdit[variant="bare"]:focus { border: none; background: transparent; }
QWidget#errorStrip QLabel, QWidget#errorPanel QLabel { color: @error; }
QProgressBar { border: none; background: #E3E7FF; border-radius: 2px; max-height: 4px; }
QProgressBar::chunk { background: @primary; border-radius: 2px; }
QToolTip { background: @inverseSurface; color: @onInverseSurface; border: none; padding: 6px 8px; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: @outline; border-radius: 4px; min-height: 32px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle:horizontal { background: @outline; border-radius: 4px; min-width: 32px; margin: 2px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)");
    const Palette &extra = palette();
    // Token names do not match the palette's member names one to one: @surface is c.page, while
    // @background and @onPrimary are c.surface. `extra` is the same object as `c`. darker(108)
    // divides the colour's brightness by 1.08.
    const QHash<QString, QColor> values = {
        {QStringLiteral("primaryHover"), c.accent.darker(108)},
        {QStringLiteral("primaryPressed"), c.accent.darker(120)},
        {QStringLiteral("primary"), c.accent},
        // The keyboard's ring on a filled button: the accent's deep tone, clear on its fill.
        {QStringLiteral("primaryDeep"), c.infoDeep},
        // The chip's chosen look, as Look::chip draws it.
        {QStringLiteral("primaryWash"), withAlpha(c.accent, 28)},
        {QStringLiteral("primaryRing"), withAlpha(c.accent, 80)},
        {QStringLiteral("fieldEdge"), c.lineStrong},
        {QStringLiteral("onPrimary"), c.surface},
        {QStringLiteral("surfaceVariant"), c.surfaceAlt},
        {QStringLiteral("onSurfaceVariant"), c.mutedGrey},
        {QStringLiteral("surface"), c.page},
        {QStringLiteral("onSurface"), c.ink},
        {QStringLiteral("background"), c.surface},
        {QStringLiteral("outline"), c.outline},
        {QStringLiteral("error"), c.error},
        {QStringLiteral("inverseSurface"), c.inverseSurface},
        {QStringLiteral("onInverseSurface"), c.surface},
        {QStringLiteral("divider"), extra.divider},
        {QStringLiteral("mutedText"), extra.muted},
        {QStringLiteral("hintText"), extra.hint},
        {QStringLiteral("bodyText"), extra.inkBody},
        {QStringLiteral("headlineText"), extra.ink},
        {QStringLiteral("fieldLabel"), extra.inkSoft},
    };
    // Whole names only, so that no token is read as the start of a longer one.
    static const QRegularExpression token(QStringLiteral("@([A-Za-z]+)"));
    QString out;
    qsizetype from = 0;
    // Copies the text between matches and then the replacement, with `from` marking the end of the
    // last match. For "color: @primary;" it appends "color: ", then the accent's hex value, and
    // the ";" follows with the next piece.
    for (auto it = token.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(sheet).mid(from, match.capturedStart() - from);
        const auto found = values.constFind(match.captured(1));
        // The assertion stops debug builds at a token missing from `values`. Where assertions are
        // compiled out, the token stays in the sheet as written.
        Q_ASSERT_X(found != values.constEnd(), "AppTheme::styleSheet", "unknown colour token");
        // Translucent colours need the #AARRGGBB form, which Qt style sheets read with alpha
        // first. An alpha of 28 makes @primaryWash start with "#1c"; the plain form would render
        // it opaque.
        const QColor::NameFormat format = found != values.constEnd() && found->alpha() < 255 ? QColor::HexArgb
                                                                                           : QColor::HexRgb;
        out += found != values.constEnd() ? found->name(format) : match.captured(0);
        from = match.capturedEnd();
    }
    // Adds what follows the last token; without this the sheet would end at that token.
    out += QStringView(sheet).mid(from);
    return out;
}
