#include "stock/create_rack_bottom_sheet.h"
#include "core/spawn.h"
#include "stock/stock_api.h"
#include "ui/kit/form_fields.h"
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
#include <QVBoxLayout>

namespace {
constexpr double kSheetHeight = 0.85;
constexpr int kSheetWidth = 560;

// A failed request raises: the sheet's write road tells a refusal from an answer that never came.
QCoro::Task<std::optional<QString>> saveRack(QPointer<QWidget> sheet, QString storeId, QString godownId,
                                             StockApi::RackFields fields)
{
    const ApiCall::WriteOutcome outcome = co_await StockApi::createRack(storeId, godownId, fields);
    if (!outcome.accepted)
        co_return outcome.message;
    if (sheet)
        showSnackMessage(sheet, QStringLiteral("Rack Created Successfully"), SnackKind::Success);
    co_return std::nullopt;
}
} // namespace

CreateRackBottomSheet::CreateRackBottomSheet(QString storeId, QString godownId, QWidget *parent)
    : FormDialog(QStringLiteral("rack"), QStringLiteral("Create New Rack"), QStringLiteral("Create"), parent),
      m_storeId(std::move(storeId)), m_godownId(std::move(godownId))
{
    setObjectName(QStringLiteral("CreateRackBottomSheet"));
    QVBoxLayout *layout = formLayout();

    auto *preview = new QFrame(this);
    preview->setObjectName(QStringLiteral("rackPreview"));
    setOutlinedPanel(preview, 16, Ground::surface());
    auto *previewRow = new QHBoxLayout(preview);
    previewRow->setContentsMargins(14, 12, 14, 12);
    previewRow->setSpacing(12);
    previewRow->addWidget(iconLabel(Icons::inventoryBox, 32, Hue::of(Hue::violetBright), preview));
    auto *previewTexts = new QVBoxLayout;
    previewTexts->setSpacing(2);
    m_previewName = new QLabel(preview);
    m_previewName->setObjectName(QStringLiteral("previewName"));
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    bold.setBold(true);
    m_previewName->setFont(bold);
    previewTexts->addWidget(m_previewName);
    m_previewLevel = roleLabel(QString(), TextRole::Muted, preview);
    m_previewLevel->setObjectName(QStringLiteral("previewLevel"));
    previewTexts->addWidget(m_previewLevel);
    previewRow->addLayout(previewTexts, 1);
    m_previewStatus = new Kit::Badge(QString(), Kit::tint(Tones::positive().bright), preview);
    m_previewStatus->setObjectName(QStringLiteral("previewStatus"));
    previewRow->addWidget(m_previewStatus);
    layout->addWidget(preview);
    layout->addSpacing(8);

    layout->addWidget(Kit::labelledLine(QStringLiteral("Rack Name"), Icons::inventoryBox, QStringLiteral("e.g. A1"), &m_name,
                                        QStringLiteral("rackNameField"), this));
    layout->addWidget(Kit::labelledLine(QStringLiteral("Level / Floor"), Icons::layout, QStringLiteral("e.g. 1"), &m_level,
                                        QStringLiteral("rackLevelField"), this));
    m_level->setInputMethodHints(Qt::ImhDigitsOnly);
    layout->addWidget(Kit::labelledText(QStringLiteral("Description"), Icons::note, QStringLiteral("Optional details..."),
                                        &m_description, QStringLiteral("rackDescriptionField"), this));
    layout->addWidget(Kit::toggleCard(QStringLiteral("Active Status"), QStringLiteral("Enable or disable this rack"),
                                      Icons::tickedCircle, Hue::of(Hue::violetBright), &m_active, QStringLiteral("activeSwitch"), this));

    m_level->setText(m_form.level);
    m_active->setChecked(m_form.isActive);
    connect(m_name, &QLineEdit::textChanged, this, &CreateRackBottomSheet::syncPreview);
    connect(m_level, &QLineEdit::textChanged, this, &CreateRackBottomSheet::syncPreview);
    connect(m_active, &ToggleSwitch::toggled, this, &CreateRackBottomSheet::syncPreview);
    saveOnReturn(m_name);
    saveOnReturn(m_level);
    syncPreview();
}

QCoro::Task<bool> CreateRackBottomSheet::open(QWidget *context, QString storeId, QString godownId)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return false;
    auto *sheet = new CreateRackBottomSheet(std::move(storeId), std::move(godownId));
    const BottomSheetOptions sheetOptions{
        .maxHeightFraction = kSheetHeight, .maxWidth = kSheetWidth, .objectName = QStringLiteral("rackSheet")};
    const std::optional<QVariant> result = co_await host->showBottomSheet(
        sheet, sheetOptions);
    co_return result && result->typeId() == QMetaType::Bool && result->toBool();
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
    m_previewName->setText(m_form.previewName());
    m_previewLevel->setText(m_form.previewLevel());
    m_previewStatus->setText(m_form.statusText());
    m_previewStatus->setColors(Kit::tint(m_form.isActive ? Tones::positive().bright : Tones::negative().bright));
}

std::variant<QString, FormDialog::Saving> CreateRackBottomSheet::prepareSave()
{
    readFields();
    if (const std::optional<QString> problem = m_form.check())
        return *problem;
    QPointer<QWidget> self(this);
    return Saving([self, storeId = m_storeId, godownId = m_godownId, fields = m_form.fields()] {
        return saveRack(self, storeId, godownId, fields);
    });
}

void CreateRackBottomSheet::showEvent(QShowEvent *event)
{
    FormDialog::showEvent(event);
    // The name takes the keyboard once the sheet stands, after the overlay placed its own focus.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(Qt::OtherFocusReason); });
}
