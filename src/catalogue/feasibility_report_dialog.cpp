/*
 * Shows a dialog that takes an output quantity and an optional godown for one BOM and displays the
 * resulting feasibility report as a card. The widget keeps no request logic: edits and clicks go
 * to a FeasibilityForm, and its changed signal leads back to sync(), which copies the form's state
 * into the widgets. When the form holds a different report, sync() discards the old card and has
 * resultCard() build a new one. The coroutine at the end puts the dialog on the overlay host of a
 * given widget.
 */
#include "catalogue/manufacturing_dialogs.h"
#include "ui/kit/box_look.h"
#include "catalogue/manufacturing_dialog_parts.h"
#include "catalogue/manufacturing_forms.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/kit/note_box.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/fitting_scroll_area.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/tone.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/theme/tones.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using ManufacturingDialogParts::kReportWidth;
using ManufacturingDialogParts::titleRow;
using ManufacturingDialogParts::badge;
using ManufacturingDialogParts::wrapped;
using ManufacturingDialogParts::largeName;
using ManufacturingDialogParts::chosen;

// ---- feasibility ----

class FeasibilityReportDialog : public QWidget
{
public:
    // The form comes first, in the initialiser list, because the body reads its quantity and
    // godown state while building widgets. It is a child of the dialog and is destroyed with it.
    // sync() touches the combo box, button and error box without null checks, so it may run only
    // once all of them exist.
    FeasibilityReportDialog(const QString &storeId, const QString &bomId, const QString &outputQuantity)
        : m_form(new FeasibilityForm(storeId, bomId, outputQuantity, this))
    {
        setObjectName(QStringLiteral("feasibilityDialog"));
        setMaximumWidth(kReportWidth);
        auto *column = new QVBoxLayout(this);
        titleRow(column, QStringLiteral("Feasibility Report"), this);
        // Fields, error and report scroll together under the title.
        m_scroll = new FittingScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("feasibilityScroll"));
        auto *page = new QWidget(m_scroll);
        page->setObjectName(QStringLiteral("feasibilityBody"));
        m_page = new QVBoxLayout(page);
        m_page->setContentsMargins(0, 4, 4, 4);
        m_page->addWidget(roleLabel(QStringLiteral("Quantity to Produce"), TextRole::FieldLabel, page));
        // The starting text is read back from the form, so field and form agree from the outset.
        // The textChanged connection follows, so this first text is not sent back as an edit.
        m_quantity = new QLineEdit(m_form->quantity(), page);
        m_quantity->setObjectName(QStringLiteral("feasibilityQuantity"));
        connect(m_quantity, &QLineEdit::textChanged, this, [this](const QString &text) { m_form->setQuantity(text); });
        m_page->addWidget(m_quantity);
        m_page->addWidget(roleLabel(QStringLiteral("Enter target output quantity."), TextRole::Hint, page));
        m_page->addWidget(roleLabel(QStringLiteral("Godown (Optional)"), TextRole::FieldLabel, page));
        auto *godowns = new StatePanel(page, QStringLiteral("feasibilityGodowns"));
        godowns->setFitted(true);
        godowns->follow(m_form->godownsState());
        m_godowns = new QComboBox(godowns);
        m_godowns->setObjectName(QStringLiteral("feasibilityGodown"));
        prepareDropdown(m_godowns);
        // Disabled also means "not filled yet": sync() adds the godowns only while the box is
        // disabled, then enables it. Enabling it anywhere else would leave the list empty.
        m_godowns->setEnabled(false);
        godowns->setContent(m_godowns);
        m_page->addWidget(godowns);
        m_page->addWidget(roleLabel(QStringLiteral("Filter by stock in specific godown."), TextRole::Hint, page));
        m_generate = new BusyButton(QStringLiteral("GENERATE REPORT"), page);
        m_generate->setObjectName(QStringLiteral("generateReportButton"));
        // The click does not wait for the report; the outcome arrives through the form's changed
        // signal and sync().
        connect(m_generate, &QPushButton::clicked, this, [this] { spawn(m_form->generate()); });
        m_page->addWidget(m_generate);
        auto *errorBox = new Kit::NoteBox(QStringLiteral("feasibilityError"), QString(), Kit::Role::negative, Icons::errorOutline, page);
        // The box is kept under two pointers: the frame is shown or hidden as a whole, while its
        // label receives the text.
        m_error = errorBox;
        m_errorText = errorBox->textLabel();
        m_page->addWidget(m_error);
        // The stretch takes up spare height at the bottom, so the fields stay packed at the top.
        // The report card is later inserted above it.
        m_page->addStretch();
        m_scroll->setWidget(page);
        column->addWidget(m_scroll, 1);
        column->addWidget(dividerLine(this));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *close = new QPushButton(QStringLiteral("CLOSE"), this);
        close->setObjectName(QStringLiteral("feasibilityCloseButton"));
        // Closing goes through the overlay host that shows the dialog, not through
        // QWidget::close().
        connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
        buttons->addWidget(close);
        column->addLayout(buttons);
        connect(m_form, &FeasibilityForm::changed, this, [this] { sync(); });
        // A first pass brings the widgets in line with the form before any signal arrives, which
        // also hides the error box while there is no error.
        sync();
        setFocusPolicy(Qt::TabFocus);
        // Focus given to the dialog lands in the quantity field, whose text is selected so that
        // typing replaces it.
        setFocusProxy(m_quantity);
        m_quantity->selectAll();
        // Loading starts last, so a change reported straight away already finds the connection and
        // the finished widgets.
        spawn(m_form->loadGodowns());
    }

    // As wide as allowed: the three figures of a card stand side by side beside the scroll bar.
    QSize sizeHint() const override { return {kReportWidth, QWidget::sizeHint().height()}; }

private:
    // Runs on every change of the form, so repeating it must be harmless: the godowns are filled
    // once, the button and error are simply set again, and the card is rebuilt only when the
    // report differs.
    void sync()
    {
        if (m_form->godownsState()->hasContent() && !m_godowns->isEnabled()) {
            // The global entry carries an invalid QVariant instead of an id, which sets it apart
            // from the godowns below it.
            m_godowns->addItem(QStringLiteral("All Godowns (Global)"), QVariant());
            for (const Json &g : m_form->godowns())
                m_godowns->addItem(FeasibilityForm::valueText(g, "name"), g.contains("id") ? jsonText(g["id"]) : QString());
            m_godowns->setEnabled(true);
            // Connected only after filling, because adding the first item to an empty combo box
            // moves its index from -1 to 0 and would count as a choice. The guard above keeps this
            // from being connected twice.
            connect(m_godowns, &QComboBox::currentIndexChanged, this,
                    [this] { m_form->setGodownId(chosen(m_godowns)); });
        }
        m_generate->setBusy(m_form->isGenerating());
        // Disabled during a run, so a second click cannot start another report.
        m_generate->setEnabled(!m_form->isGenerating());
        m_errorText->setText(m_form->error());
        m_error->setVisible(!m_form->error().isEmpty());
        // Compared by content. Two absent reports are equal too, so nothing is built before the
        // first one, and typing or an error alone does not rebuild the card.
        if (m_form->report() == m_shownReport)
            return;
        // The report is one card, replaced whole: nothing of an earlier report stays behind.
        m_shownReport = m_form->report();
        // Deleting the card also takes it out of the layout, and on the first report the pointer
        // is null, which delete ignores. The pointer is then cleared because the form may have no
        // report now, and the next pass would otherwise delete it twice.
        delete m_result;
        m_result = nullptr;
        if (m_shownReport) {
            m_result = resultCard(*m_shownReport);
            // A hidden error box keeps its place in the layout, so the index holds either way. The
            // error box is item 7, so the card becomes item 8 and pushes the stretch to 9.
            m_page->insertWidget(m_page->indexOf(m_error) + 1, m_result);
        }
    }

    // Builds the card from the report's texts as they are now; the labels keep no link to the
    // report. The card is parented to the scrolled page, but the caller must place it in the
    // layout. Warnings and components are left out entirely when their lists are empty.
    QWidget *resultCard(const Json &report)
    {
        using F = FeasibilityForm;
        auto *card = new QWidget(m_scroll->widget());
        card->setObjectName(QStringLiteral("feasibilityResult"));
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 8, 0, 0);
        column->setSpacing(10);

        auto *head = new QHBoxLayout;
        auto *names = new QVBoxLayout;
        names->addWidget(roleLabel(QStringLiteral("OUTPUT ITEM"), TextRole::Muted, card));
        names->addWidget(largeName(F::valueText(report, "output_item"), card, "feasibilityOutputItem"));
        head->addLayout(names, 1);
        auto *feasible = badge(F::feasibilityText(report), F::isFeasible(report), card);
        feasible->setObjectName(QStringLiteral("feasibilityBadge"));
        head->addWidget(feasible, 0, Qt::AlignTop);
        column->addLayout(head);

        auto *stats = new QHBoxLayout;
        // Each call adds one tile to the row with stretch 1, so the three tiles share the width
        // evenly.
        const auto stat = [&](const QString &name, const QString &value) {
            auto *box = new QFrame(card);
            box->setObjectName(QStringLiteral("feasibilityStat"));
            Kit::outline(box, Kit::Panel::tile, Kit::Fill::page);
            auto *lines = new QVBoxLayout(box);
            lines->setContentsMargins(10, 8, 10, 8);
            lines->addWidget(roleLabel(name, TextRole::Muted, box));
            auto *figure = wrapped(value, TextRole::FieldLabel, box);
            QFont large = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
            large.setBold(true);
            figure->setFont(large);
            lines->addWidget(figure);
            stats->addWidget(box, 1);
        };
        // The rupee sign is put before whatever text the form returns, so the formatting of the
        // figure is decided there.
        stat(QStringLiteral("Estimate"), QStringLiteral("₹") + F::valueText(report, "total_cost_estimate"));
        stat(QStringLiteral("Requested"), F::valueText(report, "output_quantity"));
        stat(QStringLiteral("Max Possible"), F::maxPossible(report));
        column->addLayout(stats);

        const QStringList warnings = F::warnings(report);
        if (!warnings.isEmpty()) {
            auto *box = new QFrame(card);
            box->setObjectName(QStringLiteral("feasibilityWarnings"));
            Kit::asToneBox(box, Kit::Role::warning);
            auto *lines = new QVBoxLayout(box);
            lines->setContentsMargins(12, 10, 12, 10);
            auto *heading = new QLabel(QStringLiteral("WARNINGS"), box);
            QFont bold = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
            bold.setBold(true);
            heading->setFont(bold);
            Kit::words(heading, Kit::Tone(Kit::Role::warning, Kit::Shade::deep));
            lines->addWidget(heading);
            for (const QString &warning : warnings) {
                auto *line = new QHBoxLayout;
                // Aligned to the top, so the icon stays beside the first line when a long warning
                // wraps.
                line->addWidget(iconLabel(Icons::reportProblem, 16, Kit::Tone(Kit::Role::warning, Kit::Shade::bright).color(), box), 0, Qt::AlignTop);
                line->addWidget(wrapped(warning, TextRole::Prompt, box, "feasibilityWarning"), 1);
                lines->addLayout(line);
            }
            column->addWidget(box);
        }

        const QList<Json> components = F::components(report);
        if (!components.isEmpty())
            column->addWidget(roleLabel(QStringLiteral("COMPONENTS BREAKDOWN"), TextRole::Muted, card));
        for (const Json &component : components) {
            // One flag sets both the card's tone and the badge's, so the two cannot disagree.
            const bool sufficient = F::isSufficient(component);
            auto *box = new QFrame(card);
            box->setObjectName(QStringLiteral("feasibilityComponent"));
            // An insufficient component's card is in the negative tone.
            Kit::asToneBox(box, sufficient ? AppTheme::Role::neutral : AppTheme::Role::negative);
            auto *lines = new QVBoxLayout(box);
            lines->setContentsMargins(12, 10, 12, 10);
            auto *top = new QHBoxLayout;
            auto *name = wrapped(F::valueText(component, "raw_item"), TextRole::FieldLabel, box, "feasibilityComponentName");
            QFont bold = name->font();
            bold.setBold(true);
            name->setFont(bold);
            top->addWidget(name, 1);
            top->addWidget(badge(F::sufficiencyText(component), sufficient, box), 0, Qt::AlignTop);
            lines->addLayout(top);
            auto *figures = new QHBoxLayout;
            // Captures this pass's box and figures row by reference, so it is defined anew for
            // each component.
            const auto figure = [&](const QString &caption, const QString &value) {
                auto *cell = new QVBoxLayout;
                cell->addWidget(roleLabel(caption, TextRole::Muted, box));
                auto *text = wrapped(value, TextRole::FieldLabel, box);
                QFont strong = text->font();
                strong.setBold(true);
                text->setFont(strong);
                cell->addWidget(text);
                figures->addLayout(cell, 1);
            };
            figure(QStringLiteral("Required"), F::quantityWithUnit(component, "required_quantity"));
            figure(QStringLiteral("Available"), F::quantityWithUnit(component, "available_quantity"));
            figure(QStringLiteral("Est. Cost"), QStringLiteral("₹") + F::valueText(component, "total_cost"));
            lines->addLayout(figures);
            column->addWidget(box);
        }
        return card;
    }

    FeasibilityForm *m_form;
    FittingScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_page = nullptr;
    QLineEdit *m_quantity = nullptr;
    QComboBox *m_godowns = nullptr;
    BusyButton *m_generate = nullptr;
    QFrame *m_error = nullptr;
    QLabel *m_errorText = nullptr;
    // The report that m_result displays, kept to detect a change. Both are updated together in
    // sync(): without a report, m_result is null.
    std::optional<Json> m_shownReport;
    QWidget *m_result = nullptr;
};

} // namespace

// The strings are taken by value, so the coroutine owns its copies however long the caller's last.
// The task finishes once showDialog() does.
QCoro::Task<> openFeasibilityReport(QWidget *over, QString storeId, QString bomId, QString outputQuantity)
{
    // Named before the await (GCC 12 frees a braced temporary in it twice).
    const DialogOptions modal{.barrierDismissible = false};
    co_await OverlayHost::of(over)->showDialog(new FeasibilityReportDialog(storeId, bomId, outputQuantity),
                                               modal);
}
