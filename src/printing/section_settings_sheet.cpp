/*
 * Builds a settings form from the controls that m_model lists and keeps the two in step. A switch
 * or chip handler writes the new value into m_model and calls refreshControls, which copies the
 * model's values back onto the switches and chips; the text field only writes to the model.
 * Widgets are found again by position, so the constructor and refreshControls must meet the
 * controls in the same order. Saving passes the edited section to the callback and then closes the
 * sheet through OverlayHost.
 */
#include "printing/section_settings_sheet.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/badge.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include "ui/kit/box_look.h"
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

SectionSettingsSheet::SectionSettingsSheet(const ReceiptSection &section,
                                           std::function<void(const ReceiptSection &)> onSave, QWidget *parent)
    : QWidget(parent), m_model(section), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("sectionSettingsSheet"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(sheetGrip(this), 0, Qt::AlignHCenter);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(svgIconPixmap(Icons::tune, 22, Kit::Tone(Kit::Role::accent).color(), devicePixelRatioF()));
    header->addWidget(icon);
    auto *title = new QLabel(section.label + QStringLiteral(" Settings"), this);
    title->setObjectName(QStringLiteral("sectionSettingsTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    titleFont.setBold(true);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    layout->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *controls = new QWidget(scroll);
    auto *column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const SectionSettingsModel::Control &control : m_model.controls()) {
        switch (control.kind) {
        case SectionSettingsModel::Control::Kind::Switch: {
            auto *row = new QFrame(controls);
            row->setObjectName(QStringLiteral("settingRow"));
            Kit::asCard(row, Kit::Panel::chip);
            auto *box = new QHBoxLayout(row);
            box->setContentsMargins(12, 8, 12, 8);
            box->addWidget(new QLabel(control.label, row), 1);
            auto *toggle = new QCheckBox(row);
            toggle->setObjectName(QStringLiteral("switch_") + control.key);
            toggle->setAccessibleName(control.label);
            // The handler runs long after this loop has ended, so it captures its own copy of the
            // key instead of the control reference.
            const QString key = control.key;
            connect(toggle, &QCheckBox::toggled, this, [this, key](bool on) {
                m_model.setSwitch(key, on);
                refreshControls();
            });
            box->addWidget(toggle);
            m_switches.append(toggle);
            column->addWidget(row);
            break;
        }
        case SectionSettingsModel::Control::Kind::Selector: {
            column->addWidget(new QLabel(control.label, controls));
            auto *chips = new QHBoxLayout;
            chips->setSpacing(8);
            QList<QPushButton *> buttons;
            for (const QString &choice : control.choices) {
                auto *chip = new Kit::Chip(SectionSettingsModel::choiceLabel(choice), Kit::Role::accent, controls);
                // refreshControls recognises the chosen chip by the end of this name, so the
                // naming and that test must change together.
                chip->setObjectName(QStringLiteral("chip_") + control.key + QLatin1Char('_') + choice);
                const QString key = control.key;
                // clicked is not emitted by setChecked, so refreshing the chips cannot call this
                // handler again.
                connect(chip, &QPushButton::clicked, this, [this, key, choice]() {
                    m_model.setSelector(key, choice);
                    refreshControls();
                });
                chips->addWidget(chip);
                buttons.append(chip);
            }
            chips->addStretch(1);
            column->addLayout(chips);
            m_chips.append(buttons);
            break;
        }
        case SectionSettingsModel::Control::Kind::Text: {
            column->addWidget(new QLabel(control.label, controls));
            m_text = new QLineEdit(m_model.initialText(), controls);
            m_text->setObjectName(QStringLiteral("text_") + control.key);
            m_text->setPlaceholderText(control.hint);
            const QString key = control.key;
            // textEdited fires for the user's typing only, and no refresh follows, so the cursor
            // stays where it is while the model is updated.
            connect(m_text, &QLineEdit::textEdited, this, [this, key](const QString &text) { m_model.setText(key, text); });
            column->addWidget(m_text);
            break;
        }
        }
    }
    column->addStretch(1);
    scroll->setWidget(controls);
    // Measured after all rows are added: content 300 high gets a minimum of 300, content 600 high
    // gets 420 and scrolls.
    scroll->setMinimumHeight(std::min(controls->sizeHint().height(), 420));
    layout->addWidget(scroll, 1);

    auto *save = new QPushButton(QStringLiteral("Save Settings"), this);
    save->setObjectName(QStringLiteral("saveSectionSettings"));
    save->setFixedHeight(50);
    connect(save, &QPushButton::clicked, this, [this]() {
        // The callback runs before the close, and an empty one is skipped because calling an empty
        // std::function throws.
        const ReceiptSection edited = m_model.editedSection();
        if (m_onSave)
            m_onSave(edited);
        OverlayHost::close(this);
    });
    layout->addWidget(save);
    // The switches and chips were created without a state; this first pass loads it from the
    // model.
    refreshControls();
}

// Switches and selectors are counted separately. For the controls switch, selector, switch, the
// widgets used are m_switches[0], m_chips[0] and m_switches[1].
void SectionSettingsSheet::refreshControls()
{
    const QList<SectionSettingsModel::Control> controls = m_model.controls();
    int s = 0;
    int c = 0;
    for (const SectionSettingsModel::Control &control : controls) {
        if (control.kind == SectionSettingsModel::Control::Kind::Switch && s < m_switches.size()) {
            // Without the blocker, setChecked would emit toggled, write to the model and enter
            // this method again.
            const QSignalBlocker block(m_switches[s]);
            m_switches[s++]->setChecked(m_model.switchValue(control.key));
        } else if (control.kind == SectionSettingsModel::Control::Kind::Selector && c < m_chips.size()) {
            const QString value = m_model.selectorValue(control);
            for (QPushButton *chip : m_chips[c])
                chip->setChecked(chip->objectName().endsWith(QLatin1Char('_') + value));
            ++c;
        }
    }
}

QCoro::Task<> SectionSettingsSheet::open(QWidget *context, const ReceiptSection &section,
                                         std::function<void(const ReceiptSection &)> onSave)
{
    // With no context or no host the task completes at once: nothing is shown and onSave is not
    // called.
    OverlayHost *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    BottomSheetOptions options;
    options.objectName = QStringLiteral("sectionSettingsSheetDialog");
    const int areaHeight = host->area() ? host->area()->height() : 0;
    // An area 800 high gives 1 - 80/800 = 0.9, so 80 stays visible. At 80 or less the fraction
    // would be zero or negative, or divide by zero, so the default is kept.
    if (areaHeight > kPageVisibleAbove)
        options.maxHeightFraction = 1.0 - double(kPageVisibleAbove) / areaHeight;
    co_await host->showBottomSheet(new SectionSettingsSheet(section, std::move(onSave)), options);
}
