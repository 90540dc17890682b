/*
 * Builds the form for a new rack and sends it to the stock API. Each edit of the name, level or
 * switch runs syncPreview(), which copies the fields into m_form and redraws the preview from it.
 * On saving, prepareSave() reads the fields again and hands back either the problem to show or a
 * closure holding copies of what it sends. saveRack() turns the API's outcome into the result: no
 * text for a rack created, the refusal's message otherwise.
 */
#include "stock/create_rack_bottom_sheet.h"
#include "core/spawn.h"
#include "stock/stock_api.h"
#include "stock/stock_place_sheet.h"
#include "ui/kit/form_fields.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr double kSheetHeight = 0.85;
constexpr int kSheetWidth = 560;

// A failed request raises: the sheet's write road tells a refusal from an answer that never came.
QCoro::Task<std::optional<QString>> saveRack(const WritePass &pass, QPointer<QWidget> sheet, QString storeId, QString godownId,
                                             StockApi::RackFields fields)
{
    const ApiCall::WriteOutcome outcome = co_await StockApi::createRack(pass, storeId, godownId, fields);
    if (!outcome.accepted)
        co_return outcome.message;
    // The sheet may be gone by the time the answer comes; the rack is created all the same, so
    // only the message is skipped.
    if (sheet)
        showSnackMessage(sheet, QStringLiteral("Rack Created Successfully"), SnackKind::Success);
    co_return std::nullopt;
}
} // namespace

CreateRackBottomSheet::CreateRackBottomSheet(QString storeId, QString godownId, QWidget *parent)
    : StockPlaceSheet(QStringLiteral("rack"), QStringLiteral("Create New Rack"), QStringLiteral("Create"),
                      std::move(storeId), parent),
      m_godownId(std::move(godownId))
{
    setObjectName(QStringLiteral("CreateRackBottomSheet"));
    QVBoxLayout *layout = formLayout();

    m_preview = new StockPlacePreview(QStringLiteral("rackPreview"), Icons::inventoryBox, Kit::Tone(Hue::violetBright),
                                      QStringLiteral("previewLevel"), StockPlacePreview::Badges::AtEnd, this);
    layout->addWidget(m_preview);
    layout->addSpacing(8);

    layout->addWidget(Kit::labelledLine(QStringLiteral("Rack Name"), Icons::inventoryBox, QStringLiteral("e.g. A1"), &m_name,
                                        QStringLiteral("rackNameField"), this));
    layout->addWidget(Kit::labelledLine(QStringLiteral("Level / Floor"), Icons::layout, QStringLiteral("e.g. 1"), &m_level,
                                        QStringLiteral("rackLevelField"), this));
    // A hint for on-screen keyboards, not a validator: other text can still reach m_form.level.
    m_level->setInputMethodHints(Qt::ImhDigitsOnly);
    layout->addWidget(Kit::labelledText(QStringLiteral("Description"), Icons::note, QStringLiteral("Optional details..."),
                                        &m_description, QStringLiteral("rackDescriptionField"), this));
    layout->addWidget(Kit::toggleCard(QStringLiteral("Active Status"), QStringLiteral("Enable or disable this rack"),
                                      Icons::tickedCircle, Hue::of(Hue::violetBright), &m_active, QStringLiteral("activeSwitch"), this));

    // Both defaults go in before the signals are connected. Connected first, setText() could run
    // syncPreview(), and readFields() would overwrite m_form.isActive with the untouched switch
    // before the next line had used it.
    m_level->setText(m_form.level);
    m_active->setChecked(m_form.isActive);
    connect(m_name, &QLineEdit::textChanged, this, &CreateRackBottomSheet::syncPreview);
    connect(m_level, &QLineEdit::textChanged, this, &CreateRackBottomSheet::syncPreview);
    connect(m_active, &ToggleSwitch::toggled, this, &CreateRackBottomSheet::syncPreview);
    // Only the one-line fields save on Return; the description takes line breaks.
    saveOnReturn(m_name);
    saveOnReturn(m_level);
    // The defaults went in unannounced, so the preview is filled by hand once.
    syncPreview();
}

QCoro::Task<bool> CreateRackBottomSheet::open(QWidget *context, QString storeId, QString godownId)
{
    return openSheet(
        context, [storeId, godownId] { return new CreateRackBottomSheet(storeId, godownId); },
        {.maxHeightFraction = kSheetHeight, .maxWidth = kSheetWidth, .objectName = QStringLiteral("rackSheet")});
}

void CreateRackBottomSheet::readFields()
{
    m_form.name = m_name->text();
    m_form.level = m_level->text();
    m_form.description = m_description->toPlainText();
    m_form.isActive = m_active->isChecked();
}

void CreateRackBottomSheet::syncPreview()
{
    readFields();
    m_preview->showPlace(m_form.previewName(), m_form.previewLevel(), m_form.statusText(), m_form.isActive);
}

std::variant<QString, FormDialog::Saving> CreateRackBottomSheet::prepareSave()
{
    // The description has no connection to syncPreview(), so text typed there last is only picked
    // up here.
    readFields();
    if (const std::optional<QString> problem = m_form.check())
        return *problem;
    QPointer<QWidget> self(this);
    // The closure keeps copies, so what is sent stays as it was checked even if a field is edited
    // afterwards.
    return Saving([self, storeId = m_storeId, godownId = m_godownId, fields = m_form.fields()](const WritePass &pass) {
        return saveRack(pass, self, storeId, godownId, fields);
    });
}
