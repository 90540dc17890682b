/*
 * Extends the shared party list for suppliers with a NEW button, a row of filter chips and stat
 * boxes that show balances with their side. The chosen chip is held by m_list, not by the buttons:
 * a tap writes it there, updateChips copies it back onto every button, and refresh() loads the
 * list again. The NEW button starts a coroutine that waits for the form to close and refreshes
 * only when the form answers true.
 */
#include "parties/suppliers_list_screen.h"
#include "core/spawn.h"
#include "parties/create_supplier_bottom_sheet.h"
#include "parties/party_colors.h"
#include "parties/party_fields.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/badge.h"
#include "ui/kit/tone.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/tones.h"
#include "ui/kit/stat_box.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {
// The constructor appends one button per row of kChips, and updateChips and chipButton look
// buttons up by int(chip). The rows must therefore follow the numeric order of PartyList::Chip, or
// a tap would highlight the wrong button.
struct ChipLook
{
    PartyList::Chip chip;
    const char *label;
    const char *objectName;
};
const ChipLook kChips[] = {{PartyList::Chip::All, "View All", "chipAll"},
                           {PartyList::Chip::Outstanding, "Outstanding Due", "chipOutstanding"},
                           {PartyList::Chip::Settled, "Settled", "chipSettled"}};

// A chip in the tone of the balances it keeps: owed by us, settled.
AppTheme::Role chipRole(PartyList::Chip chip)
{
    // All leaves the switch through its break and gets the accent tone, as would a value that has
    // no case.
    switch (chip) {
    case PartyList::Chip::Outstanding:
        return AppTheme::Role::negative;
    case PartyList::Chip::Settled:
        return AppTheme::Role::positive;
    case PartyList::Chip::All:
        break;
    }
    return AppTheme::Role::accent;
}
} // namespace

SuppliersListScreen::SuppliersListScreen(QString storeId, QWidget *parent)
    : PartyListScreen(PartyList::Kind::Suppliers, std::move(storeId), parent)
{
    setObjectName(QStringLiteral("SuppliersListScreen"));
    QToolButton *add = banner()->addAction(QStringLiteral("NEW"), Icons::add, QStringLiteral("newButton"));
    Kit::setActionHighlighted(add, Icons::add, true);
    add->setAccessibleName(QStringLiteral("New supplier"));
    connect(add, &QToolButton::clicked, this, [this]() { spawn(openNewSupplier()); });

    for (const ChipLook &look : kChips) {
        // The kit's chip keeps its chosen width all along, so choosing one moves no chip after it.
        auto *chip = new Kit::Chip(QString::fromLatin1(look.label), chipRole(look.chip), this);
        chip->setObjectName(QString::fromLatin1(look.objectName));
        chip->setFocusPolicy(Qt::StrongFocus);
        chip->setMinimumHeight(34);
        connect(chip, &QPushButton::clicked, this, [this, which = look.chip]() { tapChip(which); });
        extrasRow()->addWidget(chip);
        m_chips.append(chip);
    }
    extrasRow()->addStretch(1);
    updateChips();
    // A virtual call made while the base constructor runs cannot reach this class's override, so
    // the supplier figures are filled in here.
    updateStats();
}

void SuppliersListScreen::tapChip(PartyList::Chip chip)
{
    // Tapping Settled while it is selected goes back to All; tapping All while it is selected
    // keeps All and still reloads.
    m_list->setChip(chip == m_list->chip() ? PartyList::Chip::All : chip);
    updateChips();
    // Without a store the selection and the buttons change, but nothing is requested.
    if (m_list->hasStore())
        refresh();
}

void SuppliersListScreen::updateChips()
{
    for (const ChipLook &look : kChips) {
        QPushButton *button = m_chips.value(int(look.chip));
        if (!button)
            continue;
        const bool selected = look.chip == m_list->chip();
        // Every chip is set from the list's state, which also corrects any toggle the click itself
        // made on a button.
        button->setChecked(selected);
        button->setAccessibleName(selected ? QString::fromLatin1(look.label) + QStringLiteral(", selected")
                                           : QString::fromLatin1(look.label));
    }
}

void SuppliersListScreen::updateStats()
{
    // The base goes first, so that the values set below stand over anything it put into the same
    // boxes.
    PartyListScreen::updateStats();
    const double total = m_list->totalOutstanding();
    m_outstandingBox->setValue(PartyFields::withSide(total));
    // A total of 250 takes the accent tone, -40 the credit colour, and exactly 0 the plain title
    // tone.
    const Kit::Tone tone = total > 0 ? Kit::Tone(Kit::Role::accent)
                                     : total < 0 ? PartyColors::credit() : Kit::Words::title;
    Kit::words(m_outstandingBox->valueLabel(), tone);
    m_thirdBox->setValue(QString::number(m_list->rowCount()));
}

QCoro::Task<> SuppliersListScreen::openNewSupplier()
{
    if (!m_list->hasStore())
        co_return;
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    // The screen may be destroyed while the sheet is open, so after the co_await it is reached
    // only through this pointer, which turns null with the screen.
    QPointer<SuppliersListScreen> self(this);
    BottomSheetOptions options;
    options.objectName = QStringLiteral("createSupplierSheet");
    options.maxHeightFraction = 0.9;
    // The list reloads when the supplier was made or may have been.
    const std::optional<bool> saved =
        co_await host->showBottomSheetFor<bool>(new CreateSupplierBottomSheet(m_list->storeId()), options);
    // A sheet closed without an answer gives none, which counts as not saved.
    if (self && saved.value_or(false))
        self->refresh();
}
