/*
 * Builds the form that creates or edits a godown, with a preview that follows the typing. The
 * widgets are filled from m_form once, and from then on values flow the other way: readFields
 * copies the widgets into m_form, and both the preview and the save work from that. prepareSave
 * checks the form and packs its values into a job for saveGodown, which picks the create or update
 * request and turns the answer into a message or a success.
 */
#include "stock/create_godown_bottom_sheet.h"
#include "core/spawn.h"
#include "stock/stock_api.h"
#include "stock/stock_place_sheet.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
// The height is a fraction of the space available, the width a limit in pixels; open passes both
// to openSheet.
constexpr double kSheetHeight = 0.92;
constexpr int kSheetWidth = 640;

// A failed request raises: the sheet's write road tells a refusal from an answer that never came.
QCoro::Task<std::optional<QString>> saveGodown(const WritePass &pass, QPointer<QWidget> sheet, QString storeId, bool edit, QString godownId,
                                               StockApi::GodownFields fields)
{
    // Two statements: GCC 12 miscompiles a co_await inside the conditional operator.
    ApiCall::WriteOutcome outcome;
    // Only the update uses godownId; when creating, it is passed in but never read.
    if (edit)
        outcome = co_await StockApi::updateGodown(pass, storeId, godownId, fields);
    else
        outcome = co_await StockApi::createGodown(pass, storeId, fields);
    // A refusal returns the server's message as the text to show; an empty optional below means
    // saved.
    if (!outcome.accepted)
        co_return outcome.message;
    // The sheet may have been destroyed while the request was awaited, which turns the QPointer
    // null. The success message is then skipped, but the save still counts as done.
    if (sheet)
        showSnackMessage(sheet, edit ? QStringLiteral("Godown updated successfully")
                                     : QStringLiteral("Godown created successfully"),
                         SnackKind::Success);
    co_return std::nullopt;
}
} // namespace

// The titles test godown while it is still intact: the base class is initialised before m_form,
// whose initialiser moves the record away.
CreateGodownBottomSheet::CreateGodownBottomSheet(QString storeId, std::optional<Json> godown, QWidget *parent)
    : StockPlaceSheet(QStringLiteral("godown"), godown ? QStringLiteral("Edit Godown") : QStringLiteral("Create Godown"),
                      godown ? QStringLiteral("Update") : QStringLiteral("Create"), std::move(storeId), parent),
      m_form(std::move(godown))
{
    setObjectName(QStringLiteral("CreateGodownBottomSheet"));
    QVBoxLayout *layout = formLayout();

    // The card as it will show in the overview.
    m_preview = new StockPlacePreview(QStringLiteral("godownPreview"), Icons::warehouse, Kit::Tone(Kit::Role::info),
                                      QStringLiteral("previewAddress"),
                                      StockPlacePreview::Badges::UnderLinesWithPrimary, this);
    layout->addWidget(m_preview);
    layout->addSpacing(8);

    // The tabs and the pages below must be added in the same order, Details as 0 and Settings as
    // 1, because the tab's index is used directly as the page's index.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("godownTabs"));
    m_tabs->addTab(svgIconPixmap(Icons::document, 18, Ink::muted()), QStringLiteral("Details"));
    m_tabs->addTab(svgIconPixmap(Icons::settings, 18, Ink::muted()), QStringLiteral("Settings"));
    m_tabs->setExpanding(true);
    layout->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    auto *details = new QWidget(m_pages);
    auto *detailsColumn = new QVBoxLayout(details);
    detailsColumn->setContentsMargins(0, 8, 0, 0);
    detailsColumn->addWidget(Kit::sectionTitle(QStringLiteral("Information"), details));
    detailsColumn->addWidget(Kit::labelledLine(QStringLiteral("Godown Name"), Icons::warehouse,
                                               QStringLiteral("e.g. Main Warehouse"), &m_name,
                                               QStringLiteral("godownNameField"), details));
    detailsColumn->addWidget(Kit::labelledText(QStringLiteral("Address"), Icons::locationPin,
                                               QStringLiteral("Enter full address"), &m_address,
                                               QStringLiteral("godownAddressField"), details));
    detailsColumn->addWidget(Kit::labelledText(QStringLiteral("Description"), Icons::document,
                                               QStringLiteral("Optional notes..."), &m_description,
                                               QStringLiteral("godownDescriptionField"), details));
    detailsColumn->addStretch();
    m_pages->addWidget(details);

    auto *settings = new QWidget(m_pages);
    auto *settingsColumn = new QVBoxLayout(settings);
    settingsColumn->setContentsMargins(0, 8, 0, 0);
    settingsColumn->setSpacing(10);
    settingsColumn->addWidget(Kit::sectionTitle(QStringLiteral("Configuration"), settings));
    settingsColumn->addWidget(Kit::toggleCard(QStringLiteral("Primary Godown"),
                                              QStringLiteral("Mark this as your main inventory location"), Icons::star,
                                              Kit::Tone(Kit::Role::info).color(), &m_primary, QStringLiteral("primarySwitch"), settings));
    settingsColumn->addWidget(Kit::toggleCard(QStringLiteral("Active Status"),
                                              QStringLiteral("Enable or disable operations for this godown"),
                                              Icons::tickedCircle, Kit::Tone(Kit::Role::info).color(), &m_active,
                                              QStringLiteral("activeSwitch"), settings));
    // The tip is fixed text, shown whatever the two switches say.
    auto *tip = new QFrame(settings);
    tip->setObjectName(QStringLiteral("inventoryTip"));
    Kit::outline(tip, Kit::Panel::panel, Kit::Role::warning);
    auto *tipRow = new QHBoxLayout(tip);
    tipRow->setContentsMargins(12, 10, 12, 10);
    tipRow->addWidget(iconLabel(Icons::lightbulb, 22, Kit::Tone(Kit::Role::warning, Kit::Shade::bright).color(), tip), 0, Qt::AlignTop);
    auto *tipTexts = new QVBoxLayout;
    auto *tipTitle = new QLabel(QStringLiteral("Inventory Tip"), tip);
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    bold.setBold(true);
    tipTitle->setFont(bold);
    tipTexts->addWidget(tipTitle);
    auto *tipText = roleLabel(
        QStringLiteral("Keep your primary godown active to ensure orders can be processed efficiently."),
        TextRole::Muted, tip);
    tipText->setWordWrap(true);
    tipTexts->addWidget(tipText);
    tipRow->addLayout(tipTexts, 1);
    settingsColumn->addWidget(tip);
    settingsColumn->addStretch();
    m_pages->addWidget(settings);
    layout->addWidget(m_pages);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    // The widgets are filled before their signals are connected. Were it the other way round,
    // setting the name would run syncPreview at once, and readFields would overwrite the stored
    // address and description with the still empty fields before they had been shown.
    m_name->setText(m_form.name);
    m_address->setPlainText(m_form.address);
    m_description->setPlainText(m_form.description);
    m_primary->setChecked(m_form.isPrimary);
    m_active->setChecked(m_form.isActive);
    // The description has no connection because the preview doesn't show it; its text reaches
    // m_form the next time readFields runs.
    connect(m_name, &QLineEdit::textChanged, this, &CreateGodownBottomSheet::syncPreview);
    connect(m_address, &QPlainTextEdit::textChanged, this, &CreateGodownBottomSheet::syncPreview);
    connect(m_primary, &ToggleSwitch::toggled, this, &CreateGodownBottomSheet::syncPreview);
    connect(m_active, &ToggleSwitch::toggled, this, &CreateGodownBottomSheet::syncPreview);
    // Only the single-line name saves on Return; in the address and description that key starts a
    // new line.
    saveOnReturn(m_name);
    // Filling the widgets above triggered nothing, so the preview needs this one call to show its
    // first content.
    syncPreview();
}

QCoro::Task<bool> CreateGodownBottomSheet::open(QWidget *context, QString storeId, std::optional<Json> godown)
{
    // The sheet is made by a function handed to openSheet, which captures its own copies of the
    // store id and the record and so doesn't depend on the parameters of this call.
    return openSheet(
        context, [storeId, godown] { return new CreateGodownBottomSheet(storeId, godown); },
        {.maxHeightFraction = kSheetHeight, .maxWidth = kSheetWidth, .objectName = QStringLiteral("godownSheet")});
}

// Overwrites just these five values; anything else m_form took from the record, such as what
// godownId returns, is left alone.
void CreateGodownBottomSheet::readFields()
{
    m_form.name = m_name->text();
    m_form.address = m_address->toPlainText();
    m_form.description = m_description->toPlainText();
    m_form.isPrimary = m_primary->isChecked();
    m_form.isActive = m_active->isChecked();
}

void CreateGodownBottomSheet::syncPreview()
{
    readFields();
    m_preview->showPlace(m_form.previewName(), m_form.previewAddress(), m_form.statusBadge(), m_form.isActive,
                         m_form.isPrimary);
}

std::variant<QString, FormDialog::Saving> CreateGodownBottomSheet::prepareSave()
{
    // Read again even though the preview keeps m_form fresh, since an edit to the description
    // alone sends no signal here.
    readFields();
    // A problem is returned as text in place of a job, so no request is made.
    if (const std::optional<QString> problem = m_form.check())
        return *problem;
    QPointer<QWidget> self(this);
    // The values are taken from the form now, so typing during the save doesn't change the
    // request. This lambda is not a coroutine itself: saveGodown takes these values as its own
    // parameters, which stay alive across its wait. Only pass goes by reference and must outlive
    // the request.
    return Saving([self, storeId = m_storeId, edit = m_form.isEdit(), id = m_form.godownId(),
                   fields = m_form.fields()](const WritePass &pass) { return saveGodown(pass, self, storeId, edit, id, fields); });
}
