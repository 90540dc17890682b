/*
 * Builds a card with a year field and two buttons around the picker it owns. A pick in the field
 * goes to TrialBalancePicker::choose, whose changed signal enables VIEW. VIEW reads the year's id
 * and label, closes the overlay and hands both to the callback given at construction, while CANCEL
 * closes without calling it.
 */
#include "books/trial_balance_picker_dialog.h"
#include "books/book_widgets.h"
#include "books/year_end_dialog_parts.h"
#include "books/trial_balance_picker.h"
#include "books/year_list_loader.h"
#include "books/year_field.h"
#include "core/financial_year.h"
#include "core/spawn.h"
#include "ui/kit/fitted_stack.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TrialBalancePickerDialog::TrialBalancePickerDialog(QString storeId, std::function<void(QString, QString)> open,
                                                   QWidget *parent)
    : QWidget(parent), m_picker(new TrialBalancePicker(std::move(storeId), this))
{
    setObjectName(QStringLiteral("trialBalancePicker"));
    YearEndParts::dialogCard(this, 420);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    auto *icon = iconLabel(Icons::analytics, 20, Kit::Tone(Kit::Role::info).color(), this, false);
    icon->setFixedSize(36, 36);
    icon->setAlignment(Qt::AlignCenter);
    Kit::asMark(icon, Kit::Role::info, Kit::Panel::chip);
    head->addWidget(icon);
    head->addWidget(YearEndParts::dialogTitle(QStringLiteral("Trial Balance"), this), 1);
    column->addLayout(head);
    column->addWidget(YearEndParts::wrapped(QStringLiteral("Select the Financial Year to view the Trial Balance for."), this));
    m_field = new YearField(m_picker->years(), QStringLiteral("Select Financial Year"), true, Kit::Role::info, {}, this);
    connect(m_field, &YearField::chosen, m_picker, &TrialBalancePicker::choose);
    column->addWidget(m_field);
    auto *cancel = YearEndParts::textButton(QStringLiteral("CANCEL"), QStringLiteral("pickerCancel"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
    m_view = YearEndParts::actionButton(QStringLiteral("VIEW"), QStringLiteral("pickerView"), AppTheme::Role::info, this);
    m_view->setIcon(svgIconPixmap(Icons::analytics, 16, Ground::surface()));
    connect(m_view, &QPushButton::clicked, this, [this, open] {
        if (!m_picker->canView())
            return;
        // Both are read before the close, so the callback's arguments do not depend on this dialog
        // or its picker afterwards.
        const QString id = m_picker->yearId();
        const QString label = m_picker->yearLabel();
        OverlayHost::close(this);
        open(id, label);
    });
    column->addLayout(YearEndParts::buttonRow(cancel, m_view));
    // The picker relays the loader's changes too, so the button is checked again after those as
    // well as after a choice.
    connect(m_picker, &TrialBalancePicker::changed, this, [this] { m_view->setEnabled(m_picker->canView()); });
    // Nothing is chosen yet (the picker starts at -1), and no signal has come to say so.
    m_view->setEnabled(false);
    setFocusProxy(m_field);
    // Started last, when the field and the connections are in place to take whatever the load
    // reports.
    m_picker->years()->load();
}
