/*
 * Lays out a year's income tax computation as a heading and up to four cards. showReport turns the
 * report into m_view, clears the page and appends the sections in order, leaving out the MAT card
 * and the advance tax schedule when the view has nothing for them. The computation, tax and MAT
 * cards share lineWidget, which picks a look by the line's kind, so which lines appear and in what
 * order is settled in the view and not here. Card columns have no side margins or spacing; each
 * line brings its own, which lets a section be indented and a total be boxed.
 */
#include "statements/income_tax_computation_screen.h"
#include "statements/tax_report_page.h"
#include "ui/kit/note_box.h"
#include "ui/theme/icons.h"
#include "ui/kit/shown_label.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/box_look.h"
#include "ui/kit/card.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using TaxReports::Line;
using TaxReports::toneColor;

namespace {
// A label and its value across a card, the value at the right.
QWidget *valueRow(QWidget *parent, QLabel *label, QLabel *value, const QMargins &margins)
{
    // The row becomes the parent of both labels and so their owner, which is why callers can
    // create them with a null parent. A label handed in here must not be placed in another layout
    // as well.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(margins);
    layout->setSpacing(12);
    label->setParent(row);
    // Only the label wraps. It has the stretch and the value has none, so a long label breaks into
    // lines while the amount stays in one piece at the right.
    label->setWordWrap(true);
    value->setParent(row);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Lets the reader select an amount with the mouse and copy it.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label, 1);
    layout->addWidget(value, 0);
    return row;
}

QLabel *cardHeading(const QString &text, QWidget *parent)
{
    return Kit::shownLabel(text, Kit::bodyType(12, QFont::Bold), Ink::title(), parent);
}

// Makes the widget for one line of a card. A rule uses no text and a caption only its label; the
// other kinds show a label and a value. The value's colour always comes from the line's tone, and
// the margins set here decide the indent, since the card's column adds none at the sides.
QWidget *lineWidget(const Line &line, QWidget *parent)
{
    switch (line.kind) {
    case Line::Kind::Rule: {
        auto *holder = new QWidget(parent);
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(16, 6, 16, 6);
        layout->addWidget(dividerLine(holder));
        return holder;
    }
    case Line::Kind::Caption: {
        auto *label = Kit::shownLabel(line.label, Kit::bodyType(8.5, QFont::Bold), Ink::faint(), parent);
        // The label's font is read back, changed and set again, as changing a copy alone has no
        // effect on the label. The spacing is absolute, so it adds the same 0.8 pixels between
        // letters at any font size.
        QFont spaced = label->font();
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        label->setFont(spaced);
        label->setContentsMargins(16, 10, 16, 2);
        return label;
    }
    case Line::Kind::Main: {
        // Emphasis changes the size and weight of both texts and the colour of the label, but not
        // the colour of the value.
        const QFont f = line.emphasised ? Kit::bodyType(11.5, QFont::Bold) : Kit::bodyType(10.5);
        auto *label = Kit::shownLabel(line.label, f, line.emphasised ? Ink::title() : Ink::body(), nullptr);
        auto *value = Kit::shownLabel(line.value, f, toneColor(line.tone).color(), nullptr);
        return valueRow(parent, label, value, QMargins(16, 12, 16, 12));
    }
    case Line::Kind::Section: {
        auto *label = Kit::shownLabel(line.label, Kit::bodyType(10), Ink::muted(), nullptr);
        auto *value = Kit::shownLabel(line.value, Kit::bodyType(10), toneColor(line.tone).color(), nullptr);
        // The left margin of 32 against 16 for a main line sets a section 16 further in; the right
        // margin is the same, so the values still end on one edge.
        return valueRow(parent, label, value, QMargins(32, 4, 16, 4));
    }
    case Line::Kind::Total: {
        // The holder exists for its margins: the box with the tinted ground is inset 16 from the
        // card's edges, in line with the text of the other lines. Inside it the row adds 12, so
        // the value ends 28 from the edge.
        auto *holder = new QWidget(parent);
        auto *outer = new QVBoxLayout(holder);
        outer->setContentsMargins(16, 6, 16, 6);
        auto *box = new QFrame(holder);
        box->setObjectName(QStringLiteral("totalBox"));
        // Two tones are at work: boxTone colours the ground and the label, tone the value, so an
        // amount can stand out in its own box.
        const Kit::Tone tint = toneColor(line.boxTone);
        Kit::ground(box, Kit::Panel::chip, tint.faded(22));
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(0, 0, 0, 0);
        auto *label = Kit::shownLabel(line.label, Kit::bodyType(10, QFont::DemiBold), tint.color(), nullptr);
        auto *value = Kit::shownLabel(line.value, Kit::bodyType(10.5, QFont::Bold), toneColor(line.tone).color(), nullptr);
        inner->addWidget(valueRow(box, label, value, QMargins(12, 8, 12, 8)));
        outer->addWidget(box);
        return holder;
    }
    case Line::Kind::Tax: {
        auto *label = Kit::shownLabel(line.label, Kit::bodyType(10.5), Ink::title(), nullptr);
        auto *value = Kit::shownLabel(line.value, Kit::bodyType(10.5, QFont::DemiBold), toneColor(line.tone).color(), nullptr);
        return valueRow(parent, label, value, QMargins(16, 5, 16, 5));
    }
    }
    // Reached only by a kind that has no case above. The empty widget means callers can add the
    // result without testing for null.
    return new QWidget(parent);
}

// Prepares a card's column for lines that carry their own margins. The spacing is 0 so the gaps
// come from the lines alone; the default margins leave 4 above and below.
QVBoxLayout *cardColumn(Kit::Card *card, const QMargins &margins = QMargins(0, 4, 0, 4))
{
    QVBoxLayout *column = card->body();
    column->setContentsMargins(margins);
    column->setSpacing(0);
    return column;
}

// A line inset by 16 to match the text. Added straight to a card's column, a divider would run
// from edge to edge, as the column has no side margins.
QWidget *ruled(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(dividerLine(holder));
    return holder;
}
} // namespace

// The page has to exist before refresh(), since showReport clears it and adds to it. The label is
// moved into the base, so later code reads it through label() and not from the parameter.
IncomeTaxComputationScreen::IncomeTaxComputationScreen(QString storeId, QString financialYearId, QString label,
                                                       QWidget *parent)
    : ReportScreen({.path = QString::fromLatin1(StatementsApi::kTaxComputationPath),
                    .fallbackError = QStringLiteral("Failed to load Tax Computation"),
                    .title = QStringLiteral("Income Tax Computation"),
                    .errorTitle = QStringLiteral("Failed to load Tax Computation"),
                    .accent = Hue::violet,
                    .check = TaxReports::requireIncomeTax},
                   std::move(storeId), std::move(financialYearId), std::move(label), parent)
{
    setObjectName(QString::fromLatin1(ScreenNames::IncomeTaxComputation));
    m_page = new TaxReportPage(QStringLiteral("incomeTaxPage"), this);
    PullToRefresh::install(
        m_page, [this] { return !isLoading(); }, [this] { refresh(); });
    setReportContent(m_page);
    refresh();
}

void IncomeTaxComputationScreen::showReport(const Json &report)
{
    // The view needs the label as well as the report, and is stored first because every add method
    // reads from it.
    m_view = TaxReports::incomeTax(report, label());
    // Each report rebuilds the page from nothing, so a card that the new report has no data for
    // disappears instead of lingering.
    m_page->clear();
    addHeading();
    addComputationCard();
    addTaxCard();
    if (m_view.showsMat)
        addMatCard();
    if (!m_view.schedule.isEmpty())
        addScheduleCard();
}

void IncomeTaxComputationScreen::addHeading()
{
    auto *block = new QWidget(m_page);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    auto *title = Kit::shownLabel(m_view.title, Kit::bodyType(16, QFont::Bold), Ink::title(), block);
    title->setObjectName(QStringLiteral("incomeTaxTitle"));
    column->addWidget(title);
    auto *heading = Kit::shownLabel(m_view.heading, Kit::bodyType(10.5), Ink::muted(), block);
    heading->setObjectName(QStringLiteral("incomeTaxHeading"));
    // The heading text wraps, so a long one takes more lines instead of more width.
    heading->setWordWrap(true);
    column->addWidget(heading);
    // No badge is made for an empty entity, which would otherwise leave an empty coloured chip
    // under the heading.
    if (!m_view.entity.isEmpty()) {
        auto *entity = new Kit::Badge(m_view.entity, Hue::violet, block);
        entity->setObjectName(QStringLiteral("entityChip"));
        // Without the alignment the column would stretch the badge across the page.
        column->addWidget(entity, 0, Qt::AlignLeft);
    }
    m_page->column()->addWidget(block);
}

// Puts the computation's lines in the order of the view. The extra gap at the end depends on the
// exact label text of the last line: with "Rounded Taxable Income" the card ends on the column's
// margin of 4, with another label on 4 plus 6, so 10. Rewording that label in the view changes the
// spacing here.
void IncomeTaxComputationScreen::addComputationCard()
{
    auto *card = new Kit::Card(QStringLiteral("computationCard"), m_page, Corner::large);
    auto *column = cardColumn(card);
    for (const Line &line : m_view.computation)
        column->addWidget(lineWidget(line, card));
    // Without the rounded line, a small gap ends the card.
    if (m_view.computation.last().label != QStringLiteral("Rounded Taxable Income"))
        column->addSpacing(6);
    m_page->column()->addWidget(card);
}

// Shows the tax lines between two rules, then the total and, when the view has one, the effective
// rate. The total is its own field in the view and is not summed from the lines.
void IncomeTaxComputationScreen::addTaxCard()
{
    auto *card = new Kit::Card(QStringLiteral("taxCard"), m_page, Corner::large);
    // Applied after the card is made, to give it the violet fill that sets it apart from the
    // others.
    Kit::asCard(card, Kit::Panel::large, Kit::Tone(Hue::violetFill));
    auto *column = cardColumn(card, QMargins(0, 12, 0, 12));
    auto *heading = cardHeading(QStringLiteral("Final Tax Liability"), card);
    heading->setContentsMargins(16, 0, 16, 0);
    column->addWidget(heading);
    // The column has no spacing, so the 8 above and below this rule is all that separates the
    // heading from the lines.
    column->addWidget(ruled(card));
    for (const Line &line : m_view.taxLines)
        column->addWidget(lineWidget(line, card));
    column->addWidget(ruled(card));
    auto *label = Kit::shownLabel(QStringLiteral("Total Tax Payable"), Kit::bodyType(12, QFont::Bold), Ink::title(), nullptr);
    auto *total = Kit::shownLabel(m_view.totalTax, Kit::bodyType(17, QFont::Bold), Hue::of(Hue::violet), nullptr);
    // Named before valueRow takes it over; the row reparents the label but leaves its name alone,
    // so it can still be found as totalTax.
    total->setObjectName(QStringLiteral("totalTax"));
    column->addWidget(valueRow(card, label, total, QMargins(16, 4, 16, 4)));
    if (!m_view.effectiveRate.isEmpty()) {
        auto *rate = new Kit::Badge(m_view.effectiveRate, Hue::violet, card);
        rate->setObjectName(QStringLiteral("effectiveRate"));
        // The holder gives the badge the side margins that the column lacks, and the stretch after
        // it keeps the badge at its own width on the left.
        auto *holder = new QWidget(card);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(16, 8, 16, 0);
        row->addWidget(rate);
        row->addStretch();
        column->addWidget(holder);
    }
    m_page->column()->addWidget(card);
}

// Called only when the view asks for this card. The card can appear with either verdict: showsMat
// decides whether it is there, matApplicable what its badge says.
void IncomeTaxComputationScreen::addMatCard()
{
    auto *card = new Kit::Card(QStringLiteral("matCard"), m_page, Corner::large);
    auto *column = cardColumn(card, QMargins(0, 12, 0, 12));
    auto *head = new QWidget(card);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(16, 0, 16, 0);
    headRow->addWidget(cardHeading(QStringLiteral("MAT Check"), head), 1);
    // Text and colour hang on the same flag, applicable in the negative role and not applicable in
    // the positive one, so the two have to be changed together.
    auto *badge = new Kit::Badge(m_view.matApplicable ? QStringLiteral("MAT APPLICABLE") : QStringLiteral("NOT APPLICABLE"),
                                 m_view.matApplicable ? Kit::Role::negative : Kit::Role::positive, head);
    badge->setObjectName(QStringLiteral("matBadge"));
    headRow->addWidget(badge);
    column->addWidget(head);
    column->addWidget(ruled(card));
    for (const Line &line : m_view.matLines)
        column->addWidget(lineWidget(line, card));
    // The note is optional; with an empty one the card ends after its last line, on the column's
    // bottom margin of 12.
    if (!m_view.matNote.isEmpty()) {
        auto *holder = new QWidget(card);
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(16, 8, 16, 0);
        layout->addWidget(new Kit::NoteBox(QStringLiteral("matNote"), m_view.matNote, Kit::Role::warning, Icons::info, holder));
        column->addWidget(holder);
    }
    m_page->column()->addWidget(card);
}

// Builds the schedule as rows with layouts of their own, which line up because they share margins,
// spacing and stretch. Called only for a schedule with at least one row, so the head never stands
// over nothing.
void IncomeTaxComputationScreen::addScheduleCard()
{
    auto *card = new Kit::Card(QStringLiteral("scheduleCard"), m_page, Corner::large);
    // No bottom margin: the last row's own margin of 10 closes the card.
    auto *column = cardColumn(card, QMargins(0, 12, 0, 0));
    auto *heading = cardHeading(QStringLiteral("Advance Tax Schedule"), card);
    heading->setContentsMargins(16, 0, 16, 0);
    column->addWidget(heading);
    column->addWidget(ruled(card));
    // Needs exactly four cells, as the loop's bound and the stretch array are fixed at four.
    const auto addRow = [&](const QStringList &cells, bool head, const QString &name) {
        auto *row = new QWidget(card);
        row->setObjectName(name);
        auto *layout = new QHBoxLayout(row);
        // The head row has no margin above or below because the rules around it already leave 8 on
        // each side; the other rows have thin rules without margins between them and bring 10
        // themselves.
        layout->setContentsMargins(16, head ? 0 : 10, 16, head ? 0 : 10);
        layout->setSpacing(8);
        // Nine shares in all. A row 416 wide loses 32 to margins and 24 to the three gaps; the
        // remaining 360 gives 120 to the instalment and 80 to each other column.
        const int stretch[] = {3, 2, 2, 2};
        for (int i = 0; i < 4; ++i) {
            const QFont f = head ? Kit::bodyType(8.5, QFont::Bold) : Kit::bodyType(10, i == 3 ? QFont::DemiBold : QFont::Normal);
            // The last column, the amount, is violet in the schedule rows; all headings are faint.
            const QColor colour = head ? Ink::faint() : i == 3 ? Hue::of(Hue::violet) : Ink::title();
            auto *cell = Kit::shownLabel(cells[i], f, colour, row);
            // Wrapping lets a long text grow downwards, so it does not push its column out of line
            // with the rows above.
            cell->setWordWrap(true);
            if (i == 3)
                cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(cell, stretch[i]);
        }
        column->addWidget(row);
    };
    addRow({QStringLiteral("INSTALMENT"), QStringLiteral("DUE DATE"), QStringLiteral("% DUE"), QStringLiteral("AMOUNT")},
           true, QStringLiteral("scheduleHead"));
    column->addWidget(ruled(card));
    for (const TaxReports::ScheduleRow &item : m_view.schedule) {
        // All these rows have the same object name, so they are told apart by their order and not
        // by name.
        addRow({item.instalment, item.dueDate, item.percent, item.amount}, false, QStringLiteral("scheduleRow"));
        // The view marks the last row itself; no index is compared here, so the flag must sit on
        // the final row for the card to end without a rule.
        if (!item.last) {
            // Not ruled(), whose 8 above and below would add to the rows' margins: here two rows
            // stand 20 apart plus the line, with ruled() it would be 36.
            auto *rule = new QWidget(card);
            rule->setObjectName(QStringLiteral("scheduleRule"));
            auto *layout = new QVBoxLayout(rule);
            layout->setContentsMargins(16, 0, 16, 0);
            layout->addWidget(dividerLine(rule));
            column->addWidget(rule);
        }
    }
    m_page->column()->addWidget(card);
}
