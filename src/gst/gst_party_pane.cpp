/*
 * Builds the widgets of the party-wise report in one pass: two cards of totals, then the parties,
 * then a line about skipped entries if there is something to say, and blank space at the end. The
 * wide flag decides whether the parties share one grid or get a card each; both forms show the
 * same five values. Everything is appended, so the layout must be empty when fill is called.
 */
#include "gst/gst_party_pane.h"
#include "core/format.h"
#include "gst/gst_ledger_parts.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include "core/readable_records.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace GstPartyPane {

void fill(QVBoxLayout *layoutInto, const Gst::PartyWiseReportData &data, bool wide)
{
    // The layout must already sit on a widget: the new widgets take that widget as parent, and Qt
    // deletes them with it.
    QWidget *parent = layoutInto->parentWidget();
    // The figures arrive as text, so they are turned into numbers before being shortened for
    // display.
    const auto amount = [](const QString &text) {
        return Format::kRupeeSign + Format::compactAmount(Gst::amountValue(text));
    };
    auto *totals = new QHBoxLayout;
    totals->setSpacing(8);
    totals->addWidget(GstParts::statCard(QStringLiteral("totalParties"), QStringLiteral("Total Parties"),
                               QString::number(data.partyCount), Kit::Tone(Hue::purple), parent),
                      1);
    totals->addWidget(GstParts::statCard(QStringLiteral("totalPartyTaxable"), QStringLiteral("Total Taxable"),
                               amount(data.totalTaxable), Kit::Tone(Kit::Role::info, Kit::Shade::light), parent),
                      1);
    layoutInto->addLayout(totals);

    if (wide) {
        auto *table = new QFrame(parent);
        table->setObjectName(QStringLiteral("partiesTable"));
        Kit::asCard(table, Kit::Panel::panel);
        auto *grid = new QGridLayout(table);
        grid->setContentsMargins(12, 8, 12, 8);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(8);
        // Each heading goes with its column's stretch: of 10 shares in all, the name takes 3 and
        // the transaction count 1.
        const QPair<QString, int> heads[5] = {{QStringLiteral("Party Name"), 3}, {QStringLiteral("GSTIN"), 2},
                                              {QStringLiteral("Trx"), 1},        {QStringLiteral("Taxable"), 2},
                                              {QStringLiteral("Total GST"), 2}};
        for (int c = 0; c < 5; ++c) {
            QLabel *head = GstParts::boldLabel(heads[c].first, Kit::Words::muted, -1, table);
            // Columns 3 and 4 hold the amounts, whose cells below are right-aligned too.
            head->setAlignment(c >= 3 ? Qt::AlignRight : Qt::AlignLeft);
            grid->addWidget(head, 0, c);
            grid->setColumnStretch(c, heads[c].second);
        }
        int row = 1;
        for (const Gst::PartyItem &party : data.parties) {
            // Each party takes two grid rows, after the headings in row 0: the first has its
            // divider in row 1 and its cells in row 2, the second uses rows 3 and 4. The
            // post-increment hands the divider the old row and leaves the next one to the cells.
            grid->addWidget(dividerLine(table), row++, 0, 1, 5);
            grid->addWidget(GstParts::boldLabel(party.partyName, Kit::Words::text, 0, table), row, 0);
            grid->addWidget(GstParts::smallLabel(party.gstin, Kit::Words::muted, table), row, 1);
            grid->addWidget(new QLabel(QString::number(party.transactionCount), table), row, 2);
            QLabel *taxable = new QLabel(amount(party.taxableValue), table);
            taxable->setAlignment(Qt::AlignRight);
            grid->addWidget(taxable, row, 3);
            QLabel *gst = GstParts::boldLabel(amount(party.totalGst), Kit::Words::text, 0, table);
            gst->setAlignment(Qt::AlignRight);
            grid->addWidget(gst, row, 4);
            ++row;
        }
        layoutInto->addWidget(table);
    } else {
        // With no parties the narrow form adds no card, while the wide form still shows its
        // headings.
        for (const Gst::PartyItem &party : data.parties) {
            auto *card = new QFrame(parent);
            card->setObjectName(QStringLiteral("partyCard"));
            Kit::asCard(card, Kit::Panel::panel);
            auto *layout = new QVBoxLayout(card);
            layout->setContentsMargins(14, 10, 14, 10);
            layout->setSpacing(6);
            auto *top = new QHBoxLayout;
            QLabel *name = GstParts::boldLabel(party.partyName, Kit::Words::text, 0, card);
            // A long name wraps in the width the badge leaves, and the badge stays level with its
            // first line.
            name->setWordWrap(true);
            top->addWidget(name, 1);
            auto *badge = new Kit::Badge(QString::number(party.transactionCount) + QStringLiteral(" Trx"),
                                         Hue::purple, card);
            badge->setObjectName(QStringLiteral("trxBadge"));
            top->addWidget(badge, 0, Qt::AlignTop);
            layout->addLayout(top);
            layout->addWidget(GstParts::smallLabel(party.gstin, Kit::Words::muted, card));
            layout->addWidget(dividerLine(card));
            auto *figures = new QHBoxLayout;
            auto *left = new QVBoxLayout;
            left->addWidget(GstParts::smallLabel(QStringLiteral("Taxable Value"), Kit::Words::muted, card));
            left->addWidget(new QLabel(amount(party.taxableValue), card));
            auto *right = new QVBoxLayout;
            QLabel *gstLabel = GstParts::smallLabel(QStringLiteral("Total GST"), Kit::Words::muted, card);
            gstLabel->setAlignment(Qt::AlignRight);
            right->addWidget(gstLabel);
            QLabel *gst = GstParts::boldLabel(amount(party.totalGst), Kit::Tone(Kit::Role::info, Kit::Shade::light), 0, card);
            gst->setAlignment(Qt::AlignRight);
            right->addWidget(gst);
            // Equal stretch gives each figure half the card, with the tax aligned to the right
            // edge.
            figures->addLayout(left, 1);
            figures->addLayout(right, 1);
            layout->addLayout(figures);
            layoutInto->addWidget(card);
        }
    }
    if (const QString skipped = skippedText(data.skipped); !skipped.isEmpty()) {
        QLabel *line = GstParts::smallLabel(skipped, Kit::Words::muted, parent);
        line->setObjectName(QStringLiteral("partiesSkipped"));
        layoutInto->addWidget(line);
    }
    layoutInto->addSpacing(80);
    // Takes up the height left over, so that the content keeps to the top instead of spreading
    // out.
    layoutInto->addStretch(1);
}

} // namespace GstPartyPane
