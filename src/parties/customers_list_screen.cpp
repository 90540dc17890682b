#include "parties/customers_list_screen.h"
#include "core/spawn.h"
#include "parties/party_colors.h"
#include "parties/party_fields.h"
#include "ui/kit/stat_box.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/look.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Return or Enter on a focused option picks it, as a click does.
class ReturnClicks : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                static_cast<QPushButton *>(watched)->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

CustomersListScreen::CustomersListScreen(QString storeId, QWidget *parent)
    : PartyListScreen(PartyList::Kind::Customers, std::move(storeId), parent)
{
    setObjectName(QStringLiteral("CustomersListScreen"));
    connect(sortButton(), &QToolButton::clicked, this, [this]() { spawn(showSortOptions()); });
    updateStats();
}

void CustomersListScreen::updateStats()
{
    PartyListScreen::updateStats();
    m_outstandingBox->setValue(PartyFields::rupees(m_list->totalOutstanding()));
    setLabelColor(m_outstandingBox->valueLabel(), PartyColors::debit());
    // The rows held over the back-end's count.
    m_thirdBox->setValue(QStringLiteral("%1 / %2").arg(m_list->held()).arg(m_list->count()));
}

void CustomersListScreen::sortBy(const PartyList::SortOption &option)
{
    m_list->setSort(option.sortBy, option.sortOrder);
    refresh();
}

QCoro::Task<> CustomersListScreen::showSortOptions()
{
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("sortSheet"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(20, 12, 20, 20);
    layout->setSpacing(6);
    layout->addWidget(sheetGrip(sheet), 0, Qt::AlignHCenter);
    auto *title = new QLabel(QStringLiteral("SORT CUSTOMERS BY"), sheet);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    layout->addWidget(title);
    QPushButton *current = nullptr;
    const auto &options = PartyList::customerSorts();
    for (int i = 0; i < options.size(); ++i) {
        const PartyList::SortOption &sortOption = options[i];
        const bool chosen = sortOption.sortBy == m_list->sortBy() && sortOption.sortOrder == m_list->sortOrder();
        auto *option = new QPushButton(sortOption.label, sheet);
        option->setObjectName(QStringLiteral("sortOption"));
        option->setProperty("variant", QStringLiteral("bare"));
        option->setIcon(QIcon(svgIconPixmap(chosen ? Icons::radioChecked : Icons::radioUnchecked, 20,
                                            chosen ? Tones::accent().ink : Ink::hint(), 2.0)));
        option->setIconSize(QSize(20, 20));
        if (chosen)
            current = option;
        Look::box(option, {.fill = chosen ? Tones::accent().fill : QColor(), .radius = 8, .padding = QStringLiteral("12px 8px"),
                           .words = {chosen ? Tones::accent().ink : Ink::text(), 0, chosen ? 700 : 400}, .focusBorder = Tones::accent().ink,
                           .textLeft = true, .focusBorderWidth = 2});
        option->setAccessibleName(chosen ? sortOption.label + QStringLiteral(", chosen") : sortOption.label);
        option->installEventFilter(new ReturnClicks(option));
        connect(option, &QPushButton::clicked, option, [option, i]() { OverlayHost::close(option, QVariant(i)); });
        layout->addWidget(option);
    }
    if (current)
        sheet->setFocusProxy(current);
    QPointer<CustomersListScreen> self(this);
    BottomSheetOptions sheetOptions;
    sheetOptions.objectName = QStringLiteral("sortSheetCard");
    const std::optional<int> chosen = co_await host->showBottomSheetFor<int>(sheet, sheetOptions);
    if (self && chosen && *chosen >= 0 && *chosen < PartyList::customerSorts().size())
        self->sortBy(PartyList::customerSorts().at(*chosen));
}
