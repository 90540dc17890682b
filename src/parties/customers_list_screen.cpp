/*
 * Fits the shared party list to customers by choosing the list kind, filling two of the stat boxes
 * and offering a sort sheet. A click on the sort button runs showSortOptions(), which waits for a
 * choice and passes it to sortBy(); that sets the order on m_list and refreshes.
 */
#include "parties/customers_list_screen.h"
#include "core/spawn.h"
#include "parties/party_colors.h"
#include "parties/party_fields.h"
#include "ui/kit/choice_sheet.h"
#include "ui/kit/stat_box.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QPointer>
#include <QToolButton>

CustomersListScreen::CustomersListScreen(QString storeId, QWidget *parent)
    : PartyListScreen(PartyList::Kind::Customers, std::move(storeId), parent)
{
    setObjectName(QStringLiteral("CustomersListScreen"));
    connect(sortButton(), &QToolButton::clicked, this, [this]() { spawn(showSortOptions()); });
    // A virtual call made in the base constructor would not reach this class's override, so the
    // boxes are filled here.
    updateStats();
}

void CustomersListScreen::updateStats()
{
    PartyListScreen::updateStats();
    m_outstandingBox->setValue(PartyFields::rupees(m_list->totalOutstanding()));
    Kit::words(m_outstandingBox->valueLabel(), PartyColors::debit());
    // The rows held over the back-end's count.
    m_thirdBox->setValue(QStringLiteral("%1 / %2").arg(m_list->held()).arg(m_list->count()));
}

void CustomersListScreen::sortBy(const PartyList::SortOption &option)
{
    // The order is set before refresh(), so that the reload starts from it.
    m_list->setSort(option.sortBy, option.sortOrder);
    refresh();
}

QCoro::Task<> CustomersListScreen::showSortOptions()
{
    const auto &sorts = PartyList::customerSorts();
    Kit::ChoiceSheet choice{.title = QStringLiteral("SORT CUSTOMERS BY"), .titleStyle = AppTheme::TextStyle::TitleSmall,
                            .mark = Kit::ChoiceMark::Radio};
    for (int i = 0; i < sorts.size(); ++i) {
        // Options keep the order of customerSorts(), so the chosen index can be looked up there
        // again after the wait.
        choice.options << sorts[i].label;
        if (sorts[i].sortBy == m_list->sortBy() && sorts[i].sortOrder == m_list->sortOrder())
            choice.chosen = i;
    }
    // The screen may be destroyed while the sheet is open; a null pointer or no choice leaves the
    // sorting alone.
    QPointer<CustomersListScreen> self(this);
    const std::optional<int> chosen = co_await Kit::chooseInSheet(this, std::move(choice));
    if (self && chosen)
        self->sortBy(PartyList::customerSorts().at(*chosen));
}
