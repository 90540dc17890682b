/*
 * Builds the summary tab from top to bottom inside the layout it is given. Two tax cards come
 * first, then the net card, and after these the HSN table and a note on skipped records, each
 * shown only when there is something to show. The cards share two local builders: one makes a
 * caption with its amount, the other makes a whole tax card and appends it. Amounts arrive as text
 * and are shown as received behind a rupee sign, so no tax is calculated here. The sign of the net
 * total picks the colour of the whole net card.
 */
#include "gst/gst_summary_pane.h"
#include "core/format.h"
#include "gst/gst_ledger_parts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include "core/readable_records.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace GstSummaryPane {

// Tests the numeric totalValue(), while the card prints the total as text.
Kit::Tone netColour(const Gst::NetLiabilityData &net)
{
    return net.totalValue() >= 0 ? Kit::Tone(Kit::Role::positive, Kit::Shade::dark) : Kit::Tone(Kit::Role::negative);
}

void fill(QVBoxLayout *layoutInto, const Gst::GstSummaryData &data)
{
    // The layout must already be installed on a widget, directly or through an outer layout,
    // because that widget becomes the parent of each card.
    QWidget *parent = layoutInto->parentWidget();
    // Puts the sign in front of the text without parsing it, so a negative "-50.00" keeps its
    // minus after the rupee sign.
    const auto rupee = [](const QString &text) { return Format::kRupeeSign + text; };
    // Makes the cell but does not place it: the caller must add the returned widget to a layout.
    // The owner passed in is the card the cell sits on.
    const auto figure = [&](QWidget *owner, const QString &label, const QString &amount, Kit::Tone colour,
                            double delta = 0) {
        auto *cell = new QWidget(owner);
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        layout->addWidget(GstParts::smallLabel(label, Kit::Words::muted, cell));
        QLabel *value = GstParts::boldLabel(rupee(amount), colour, delta, cell);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(value);
        // Joins caption and amount into one name, such as "CGST" followed by its rupee amount, so
        // assistive tools can announce the figure as a unit.
        cell->setAccessibleName(label + QLatin1Char(' ') + rupee(amount));
        return cell;
    };
    // Appends the finished card to the outer layout itself, so the order of the calls below is the
    // order on screen. It captures by reference and must not outlive this function.
    const auto section = [&](const QString &name, const QString &title, Kit::Tone colour, const Gst::TaxData &tax) {
        QFrame *card = GstParts::tintedCard(name, colour, parent, true);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(14, 12, 14, 12);
        layout->setSpacing(10);
        auto *head = new QHBoxLayout;
        head->addWidget(iconLabel(Icons::receiptLong, 20, colour.color(), card));
        head->addWidget(GstParts::boldLabel(title, colour, 1, card), 1);
        layout->addLayout(head);
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(10);
        // Six figures in two rows of three: taxable value, CGST and SGST above; IGST, CESS and the
        // total below.
        grid->addWidget(figure(card, QStringLiteral("Taxable Value"), tax.taxableValue, Kit::Words::text), 0, 0);
        grid->addWidget(figure(card, QStringLiteral("CGST"), tax.cgst, Kit::Tone(Kit::Role::info, Kit::Shade::light)), 0, 1);
        grid->addWidget(figure(card, QStringLiteral("SGST"), tax.sgst, Kit::Tone(Kit::Role::positive, Kit::Shade::dark)), 0, 2);
        grid->addWidget(figure(card, QStringLiteral("IGST"), tax.igst, Kit::Tone(Kit::Role::warning, Kit::Shade::light)), 1, 0);
        grid->addWidget(figure(card, QStringLiteral("CESS"), tax.cess, Kit::Words::text), 1, 1);
        grid->addWidget(figure(card, QStringLiteral("Total GST"), tax.total, colour, 2), 1, 2);
        // Equal stretch keeps the three columns in step, however long one amount is.
        for (int column = 0; column < 3; ++column)
            grid->setColumnStretch(column, 1);
        layout->addLayout(grid);
        layoutInto->addWidget(card);
    };
    section(QStringLiteral("inputGstSection"), QStringLiteral("Input GST (ITC Available)"),
            Kit::Tone(Kit::Role::info, Kit::Shade::light), data.inputGst);
    section(QStringLiteral("outputGstSection"), QStringLiteral("Output GST (Tax Collected)"),
            Kit::Tone(Kit::Role::positive, Kit::Shade::dark), data.outputGst);

    const Kit::Tone colour = netColour(data.netLiability);
    QFrame *net = GstParts::tintedCard(QStringLiteral("netLiabilitySection"), colour, parent);
    // Also keeps the chosen colour as a property, so it can be read from the widget by name.
    net->setProperty("netColour", colour.color());
    auto *netLayout = new QVBoxLayout(net);
    netLayout->setContentsMargins(14, 12, 14, 12);
    netLayout->setSpacing(8);
    auto *netHead = new QHBoxLayout;
    netHead->addWidget(iconLabel(Icons::wallet, 20, colour.color(), net));
    netHead->addWidget(GstParts::boldLabel(QStringLiteral("Net GST Refund/Carry Forward"), colour, 1, net), 1);
    netLayout->addLayout(netHead);
    netLayout->addWidget(GstParts::smallLabel(QStringLiteral("Positive = Tax Payable, Negative = Refund/Carry Forward"),
                                    Kit::Words::muted, net));
    netLayout->addWidget(dividerLine(net));
    auto *netRow = new QHBoxLayout;
    // All four figures take the colour of the total, not of their own sign: with a CGST of -50 and
    // a total of 100, the CGST is shown in the positive colour too.
    netRow->addWidget(figure(net, QStringLiteral("CGST"), data.netLiability.cgst, colour), 1);
    netRow->addWidget(figure(net, QStringLiteral("SGST"), data.netLiability.sgst, colour), 1);
    netRow->addWidget(figure(net, QStringLiteral("IGST"), data.netLiability.igst, colour), 1);
    netRow->addWidget(figure(net, QStringLiteral("Total Net"), data.netLiability.total, colour), 1);
    netLayout->addLayout(netRow);
    layoutInto->addWidget(net);

    // Without HSN rows the card is left out, so a heading row never stands alone.
    if (!data.hsnSummary.isEmpty()) {
        auto *hsn = new QFrame(parent);
        hsn->setObjectName(QStringLiteral("hsnSummaryCard"));
        Kit::asCard(hsn, Kit::Panel::panel);
        auto *grid = new QGridLayout(hsn);
        grid->setContentsMargins(14, 10, 14, 10);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(8);
        const QString heads[3] = {QStringLiteral("HSN CODE"), QStringLiteral("TAXABLE"), QStringLiteral("TOTAL GST")};
        for (int c = 0; c < 3; ++c) {
            QLabel *head = GstParts::boldLabel(heads[c], Kit::Words::muted, -1, hsn);
            // Codes align left and amounts right, matching the cells of the rows below.
            head->setAlignment(c == 0 ? Qt::AlignLeft : Qt::AlignRight);
            grid->addWidget(head, 0, c);
            grid->setColumnStretch(c, 1);
        }
        // Row 0 holds the headings, so the items start at 1.
        int row = 1;
        for (const Gst::HsnSummaryItem &item : data.hsnSummary) {
            grid->addWidget(new QLabel(item.hsnCode, hsn), row, 0);
            QLabel *taxable = new QLabel(rupee(item.taxableValue), hsn);
            Kit::words(taxable, Kit::Words::body);
            taxable->setAlignment(Qt::AlignRight);
            grid->addWidget(taxable, row, 1);
            QLabel *total = GstParts::boldLabel(rupee(item.totalGst), Kit::Tone(Kit::Role::info, Kit::Shade::light), 0, hsn);
            total->setAlignment(Qt::AlignRight);
            grid->addWidget(total, row, 2);
            ++row;
        }
        layoutInto->addWidget(hsn);
    }
    // An empty text means there is nothing to report, and no label is added.
    if (const QString skipped = skippedText(data.skipped); !skipped.isEmpty()) {
        QLabel *line = GstParts::smallLabel(skipped, Kit::Words::muted, parent);
        line->setObjectName(QStringLiteral("summarySkipped"));
        layoutInto->addWidget(line);
    }
    // The fixed gap leaves room below the last card. The stretch must come last: it takes up spare
    // height, which would otherwise be spread among the cards.
    layoutInto->addSpacing(80);
    layoutInto->addStretch(1);
}

} // namespace GstSummaryPane
