/*
 * Builds the preview card of a storage place and the common base of the sheets that edit one. The
 * card's constructor lays out empty labels and badges, and showPlace() fills them, so it can be
 * called again after each change. StockPlaceSheet keeps the store id and pointers to the shared
 * widgets, which its constructor leaves null for a derived class to set. openSheet() shows a sheet
 * through the overlay host and reduces its result to a bool.
 */
#include "stock/stock_place_sheet.h"
#include "ui/kit/badge.h"
#include "ui/kit/panel.h"
#include "ui/kit/widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

StockPlacePreview::StockPlacePreview(const QString &objectName, QStringView icon, Kit::Tone tone,
                                     const QString &lineName, Badges badges, QWidget *parent)
    : QFrame(parent)
{
    QFrame *preview = this;
    preview->setObjectName(objectName);
    Kit::outline(preview, Kit::Panel::large);
    auto *previewRow = new QHBoxLayout(preview);
    previewRow->setContentsMargins(14, 12, 14, 12);
    previewRow->setSpacing(12);
    previewRow->addWidget(iconLabel(icon, 32, tone.color(), preview));
    auto *previewTexts = new QVBoxLayout;
    previewTexts->setSpacing(2);
    m_name = new QLabel(preview);
    m_name->setObjectName(QStringLiteral("previewName"));
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    bold.setBold(true);
    m_name->setFont(bold);
    previewTexts->addWidget(m_name);
    m_line = roleLabel(QString(), TextRole::Muted, preview);
    m_line->setObjectName(lineName);
    previewTexts->addWidget(m_line);
    // Only this layout creates m_primary; with AtEnd it stays null, and showPlace() relies on
    // that.
    if (badges == Badges::UnderLinesWithPrimary) {
        auto *badgeRow = new QHBoxLayout;
        badgeRow->setSpacing(6);
        m_primary = new Kit::Badge(QStringLiteral("PRIMARY"), Kit::Tone(Kit::Role::warning, Kit::Shade::bright), preview);
        m_primary->setObjectName(QStringLiteral("previewPrimary"));
        badgeRow->addWidget(m_primary);
        m_status = new Kit::Badge(QString(), Kit::Tone(Kit::Role::positive, Kit::Shade::bright), preview);
        m_status->setObjectName(QStringLiteral("previewStatus"));
        badgeRow->addWidget(m_status);
        badgeRow->addStretch();
        previewTexts->addLayout(badgeRow);
        previewRow->addLayout(previewTexts, 1);
    } else {
        // The stretch of 1 gives the texts the spare width, which pushes the status badge to the
        // card's end.
        previewRow->addLayout(previewTexts, 1);
        m_status = new Kit::Badge(QString(), Kit::Tone(Kit::Role::positive, Kit::Shade::bright), preview);
        m_status->setObjectName(QStringLiteral("previewStatus"));
        previewRow->addWidget(m_status);
    }
}

void StockPlacePreview::showPlace(const QString &name, const QString &line, const QString &status, bool active,
                                  bool primary)
{
    m_name->setText(name);
    m_line->setText(line);
    // Without a PRIMARY badge the `primary` argument has no effect.
    if (m_primary)
        m_primary->setVisible(primary);
    m_status->setText(status);
    m_status->setTint(Kit::Tone(active ? Kit::Role::positive : Kit::Role::negative, Kit::Shade::bright));
}

StockPlaceSheet::StockPlaceSheet(const QString &namePrefix, const QString &title, const QString &saveLabel,
                                 QString storeId, QWidget *parent)
    : FormDialog(namePrefix, title, saveLabel, parent), m_storeId(std::move(storeId))
{
}

// `make` and `options` are taken by value so that they live in the coroutine's frame; `context` is
// a plain pointer and is used only before the first suspension.
QCoro::Task<bool> StockPlaceSheet::openSheet(QWidget *context, std::function<QWidget *()> make,
                                             BottomSheetOptions options)
{
    OverlayHost *host = OverlayHost::of(context);
    // Without a host the sheet is not even built, and the caller gets the same false as for a
    // sheet that did not save.
    if (!host)
        co_return false;
    const std::optional<QVariant> result = co_await host->showBottomSheet(make(), std::move(options));
    // The type is tested before the value because QVariant::toBool() would also accept a number
    // such as 1 or the text "true".
    co_return result && result->typeId() == QMetaType::Bool && result->toBool();
}

// m_name must be set before the sheet is first shown. It is also the timer's context object, so
// the call is dropped if the field is destroyed before the timer fires.
void StockPlaceSheet::showEvent(QShowEvent *event)
{
    FormDialog::showEvent(event);
    // The name takes the keyboard once the sheet stands, after the overlay placed its own focus.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}
