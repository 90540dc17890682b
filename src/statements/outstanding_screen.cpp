/*
 * Shows one year's outstanding amounts as a summary and a list of party cards, narrowed by a type
 * chip. The widgets are built once in the constructor; after that showReport() only refills them.
 * Choosing a chip stores the type in m_type, fades the chips and refreshes, and requestBody()
 * sends that type along. The answer comes back through ReportScreen::apply(), which runs the check
 * before showReport() fills the labels, the bucket row and the list model.
 */
#include "statements/outstanding_screen.h"
#include "statements/outstanding_parties.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_list.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace {
// The summary's six buckets, painted as the cards paint theirs.
class SummaryAgingRow : public QWidget
{
public:
    explicit SummaryAgingRow(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("summaryAging"));
        // A bare widget without a layout has no size hint of its own, so this minimum is what gets
        // the row its space.
        setMinimumHeight(40);
    }
    void setCells(QList<Outstanding::AgingCell> cells)
    {
        m_cells = std::move(cells);
        QStringList texts;
        for (const auto &cell : m_cells)
            texts << cell.label + QStringLiteral(" ") + cell.amount;
        // The figures are painted, not held in labels, so assistive tools can read them only from
        // this name.
        setAccessibleName(texts.join(QStringLiteral(", ")));
        update();
    }
    const QList<Outstanding::AgingCell> &cells() const { return m_cells; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Before the first setCells() the list is empty and nothing is drawn.
        paintAgingRow(&painter, QRectF(rect()), m_cells);
    }

private:
    QList<Outstanding::AgingCell> m_cells;
};

// Null stands in for whatever is missing, so lookups can be chained: a report without "summary"
// gives a null total, a null net value and empty buckets with no test at each step.
const Json &outstandingPart(const Json &map, const char *key)
{
    static const Json none;
    if (!map.is_object())
        return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}
} // namespace

// m_type is set in the initialiser list because buildContent() ends in updateChips(), which needs
// to know the chosen type.
OutstandingScreen::OutstandingScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : ReportScreen({.path = QString::fromLatin1(StatementsApi::kOutstandingPath),
                    .fallbackError = QStringLiteral("Failed to load Outstanding"),
                    .title = QStringLiteral("Outstanding Analysis"),
                    .errorTitle = QStringLiteral("Failed to load Outstanding Analysis"),
                    .accent = Hue::orange,
                    .acceptCreated = false,
                    .check = Outstanding::requireReport},
                   std::move(storeId), std::move(financialYearId), std::move(label), parent),
      m_type(QString::fromLatin1(Outstanding::kBoth))
{
    setObjectName(QString::fromLatin1(ScreenNames::Outstanding));
    // Comes before the refresh, since showReport() writes straight into the widgets made here.
    setReportContent(buildContent());
    // Started here and not in the base constructor, where a virtual call would not yet reach this
    // class's requestBody().
    refresh();
}

OutstandingScreen::~OutstandingScreen() = default;

QWidget *OutstandingScreen::buildContent()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("outstandingContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(content, Kit::Panel::band, Kit::Fill::page);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 10, 16, 8);
    column->setSpacing(8);

    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *heading = new QLabel(QStringLiteral("Outstanding Receivables & Payables"), content);
    QFont headingFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    titles->addWidget(heading);
    m_asOf = roleLabel(QString(), TextRole::Muted, content);
    m_asOf->setObjectName(QStringLiteral("asOf"));
    // The date text comes from the back-end and is shown literally, never read as markup.
    m_asOf->setTextFormat(Qt::PlainText);
    titles->addWidget(m_asOf);
    headingRow->addLayout(titles, 1);

    // The type chips.
    for (const char *type : {Outstanding::kBoth, Outstanding::kReceivable, Outstanding::kPayable}) {
        // One string serves as the chip's caption, the type sent with the request and the key
        // updateChips() compares with m_type, so the caption cannot be reworded alone.
        const QString value = QString::fromLatin1(type);
        // The kit's chip keeps its chosen width all along, so the fade moves no chip after it.
        auto *chip = new Kit::Chip(value, Hue::orange, content);
        chip->setObjectName(QStringLiteral("typeChip_") + value);
        chip->setFocusPolicy(Qt::StrongFocus);
        // The value is captured by copy because the loop's own variable is gone by the time of a
        // click.
        connect(chip, &QPushButton::clicked, this, [this, value] { choose(value); });
        headingRow->addWidget(chip);
        m_chips.append(chip);
        auto *look = new QVariantAnimation(chip);
        look->setDuration(int(kChipChange.count()));
        connect(look, &QVariantAnimation::valueChanged, chip,
                [chip](const QVariant &value) { chip->showChosen(value.toDouble()); });
        // Runs parallel to m_chips: updateChips() pairs chip and animation by index, so the two
        // lists must grow together.
        m_chipLooks.append(look);
    }
    column->addLayout(headingRow);

    // The summary card.
    auto *summary = new QFrame(content);
    summary->setObjectName(QStringLiteral("summaryCard"));
    Kit::asCard(summary);
    auto *summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(16, 10, 16, 8);
    summaryColumn->setSpacing(6);
    auto *figures = new QHBoxLayout;
    // Makes a caption over a value label and hands the label back through the pointer, so that
    // showReport() can fill it later. The equal stretch gives both figures half the card each.
    const auto figure = [&](const QString &caption, QLabel **value, const QString &name) {
        auto *box = new QVBoxLayout;
        box->setSpacing(0);
        auto *captionLabel = new QLabel(caption, summary);
        QFont small = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
        small.setBold(true);
        captionLabel->setFont(small);
        Kit::words(captionLabel, Kit::Words::muted);
        box->addWidget(captionLabel);
        *value = new QLabel(summary);
        (*value)->setObjectName(name);
        (*value)->setTextFormat(Qt::PlainText);
        QFont big = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
        big.setBold(true);
        (*value)->setFont(big);
        box->addWidget(*value);
        figures->addLayout(box, 1);
    };
    figure(QStringLiteral("TOTAL PARTIES"), &m_totalParties, QStringLiteral("totalParties"));
    figure(QStringLiteral("NET OUTSTANDING VALUE"), &m_netValue, QStringLiteral("netOutstanding"));
    Kit::words(m_totalParties, Kit::Words::title);
    // The net value is always red, whatever its sign.
    Kit::words(m_netValue, Kit::Tone(Kit::Role::negative));
    summaryColumn->addLayout(figures);
    summaryColumn->addWidget(dividerLine(summary));
    // Kept as a plain QWidget pointer because the class is known only in this file; showReport()
    // casts it back.
    m_summaryAging = new SummaryAgingRow(summary);
    summaryColumn->addWidget(m_summaryAging);
    column->addWidget(summary);

    auto *partiesRow = new QHBoxLayout;
    partiesRow->setSpacing(8);
    auto *partiesTitle = new QLabel(QStringLiteral("Parties"), content);
    QFont sectionFont = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    sectionFont.setBold(true);
    partiesTitle->setFont(sectionFont);
    partiesRow->addWidget(partiesTitle);
    m_partyBadge = new Kit::Badge(QString(), Hue::orange, content);
    m_partyBadge->setObjectName(QStringLiteral("partyBadge"));
    partiesRow->addWidget(m_partyBadge);
    partiesRow->addStretch();
    column->addLayout(partiesRow);

    m_parties = new OutstandingPartyModel(this);
    m_list = new QListView(content);
    m_list->setObjectName(QStringLiteral("outstandingParties"));
    m_list->setAccessibleName(QStringLiteral("Parties"));
    setUpCardList(m_list, Ground::page());
    // Lets the view measure one row for all, which holds only while the delegate gives each card
    // the same height.
    m_list->setUniformItemSizes(true);
    // The view does not take ownership of its delegate or model, so both are given parents here.
    m_list->setItemDelegate(new OutstandingPartyDelegate(m_list));
    m_list->setModel(m_parties);
    PullToRefresh::install(
        m_list, [this] { return !isLoading(); }, [this] { refresh(); });
    column->addWidget(m_list, 1);
    // The chips are not visible yet, so this sets their look at once without a fade.
    updateChips();
    return content;
}

// Brings the check marks and looks in line with m_type. It can be called at any time, also in the
// middle of a fade.
void OutstandingScreen::updateChips()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        Kit::Chip *chip = m_chips[i];
        QVariantAnimation *look = m_chipLooks[i];
        const bool chosen = chip->text() == m_type;
        chip->setChecked(chosen);
        const double target = chosen ? 1.0 : 0.0;
        // An animation that has never been given values has no valid one, and the chip then counts
        // as already there. A chip caught at 0.4 on its way to 1.0 turns back from 0.4, without a
        // jump.
        const double now = look->currentValue().isValid() ? look->currentValue().toDouble() : target;
        look->stop();
        // Nothing to fade, or nobody to see it. Start and end are both set to the target so that
        // the animation's own value agrees with the chip at the next call.
        if (now == target || !chip->isVisible()) {
            look->setStartValue(target);
            look->setEndValue(target);
            chip->showChosen(target);
            continue;
        }
        // From the look it has now to the other one.
        look->setStartValue(now);
        look->setEndValue(target);
        look->start();
    }
}

void OutstandingScreen::choose(const QString &type)
{
    if (type == m_type) {
        // A click on a checkable button flips its check mark by itself, so the chosen chip has to
        // be checked again.
        updateChips();
        return;
    }
    // Set before the refresh, because requestBody() reads it.
    m_type = type;
    updateChips();
    refresh();
}

// Adds the type to the store and year that the base's version sends.
Json OutstandingScreen::requestBody() const
{
    return StatementsApi::outstandingBody(storeId(), financialYearId(), m_type);
}

// Called by apply() only with a map that has passed the check, though single members may still be
// missing.
void OutstandingScreen::showReport(const Json &report)
{
    const QString asOf = jsonString(report, "as_of");
    m_asOf->setText(QStringLiteral("Aging statement as of ") + asOf);
    const Json &summary = outstandingPart(report, "summary");
    const Json &total = outstandingPart(summary, "total_parties");
    // A missing total reads "0". The count is the back-end's own, not the number of cards below.
    const QString parties = total.is_null() ? QStringLiteral("0") : jsonText(total);
    m_totalParties->setText(parties);
    m_partyBadge->setText(parties);
    m_netValue->setText(Outstanding::amount(outstandingPart(summary, "total_outstanding")));
    // The cast holds because buildContent() puts nothing but a SummaryAgingRow in this member.
    static_cast<SummaryAgingRow *>(m_summaryAging)->setCells(Outstanding::aging(outstandingPart(summary, "aging")));
    const Json &list = outstandingPart(report, "parties");
    // Entries that are no map are dropped and the rest keep their order: a party, a null and a 5
    // give one card.
    Json maps = Json::array();
    if (list.is_array()) {
        for (const Json &party : list)
            if (party.is_object())
                maps.push_back(party);
    }
    m_parties->replaceRecords(std::move(maps));
}
