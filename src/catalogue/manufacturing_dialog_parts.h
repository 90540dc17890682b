#pragma once
#include "ui/kit/badge_look.h"
#include "ui/kit/widgets.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

// The parts the manufacturing tab's dialogs share.
namespace ManufacturingDialogParts {

inline constexpr int kDetailsWidth = 560;
inline constexpr int kReportWidth = 680;
inline constexpr int kProduceWidth = 520;
inline constexpr int kCreateWidth = 700;
inline constexpr int kResultsHeight = 220;

// The title row with its close icon, which the caller wires: a form hands it to cancelFrom().
inline QToolButton *formTitleRow(QVBoxLayout *column, const QString &title, QWidget *dialog)
{
    auto *row = new QHBoxLayout;
    auto *heading = new QLabel(title, dialog);
    heading->setObjectName(QStringLiteral("manufacturingDialogTitle"));
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    font.setBold(true);
    heading->setFont(font);
    row->addWidget(heading, 1);
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("manufacturingDialogClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setIcon(svgIconPixmap(Icons::close, 20, Ink::muted()));
    row->addWidget(close);
    column->addLayout(row);
    column->addWidget(dividerLine(dialog));
    return close;
}

// The title row with its close icon; the icon closes the dialog with no result.
inline QToolButton *titleRow(QVBoxLayout *column, const QString &title, QWidget *dialog)
{
    QToolButton *close = formTitleRow(column, title, dialog);
    QObject::connect(close, &QToolButton::clicked, dialog, [dialog] { OverlayHost::close(dialog); });
    return close;
}

// A green badge for what is fine, a red one for what is not.
inline QLabel *badge(const QString &text, bool fine, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    Kit::asBadge(l, fine ? Kit::Role::positive : Kit::Role::negative);
    return l;
}

inline QLabel *wrapped(const QString &text, TextRole role, QWidget *parent, const char *name = nullptr)
{
    auto *l = roleLabel(text, role, parent);
    l->setWordWrap(true);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

// A wrapping label that asks for its text's width on one line: beside a chip it keeps a short name
// whole and wraps only a name the row cannot hold.
class NameLabel : public QLabel
{
public:
    using QLabel::QLabel;
    QSize sizeHint() const override
    {
        const QSize wrapped = QLabel::sizeHint();
        const int oneLine = fontMetrics().horizontalAdvance(text()) + 2 * margin() + 2 * frameWidth() + 2;
        return {std::max(wrapped.width(), oneLine), wrapped.height()};
    }
};

// The large bold name under a small label (the finished or output item).
inline QLabel *largeName(const QString &text, QWidget *parent, const char *name)
{
    auto *l = wrapped(text, TextRole::Headline, parent, name);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    font.setBold(true);
    l->setFont(font);
    return l;
}

inline std::optional<QString> chosen(const QComboBox *box)
{
    const QVariant value = box->currentData();
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}
} // namespace ManufacturingDialogParts
