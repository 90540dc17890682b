/*
 * Lets the user make a bill of materials for one finished product and reports how that ended. The
 * inputs live in CreateBomForm; the dialog and its component cards write edits into it and are
 * brought up to date by sync() when it says changed. Cards are tied to rows by key, because
 * positions shift as rows come and go. On save the form is asked for a problem first, then a copy
 * of its draft goes out through CatalogueApi::saveBom(). openCreateBom() turns the closing value
 * and the created message into a CreateBomEnd.
 */
#include "catalogue/manufacturing_dialogs.h"
#include "ui/kit/control_look.h"
#include "catalogue/manufacturing_dialog_parts.h"
#include "catalogue/catalogue_api.h"
#include "catalogue/manufacturing_forms.h"
#include "core/spawn.h"
#include "ui/kit/note_box.h"
#include "ui/kit/panel.h"
#include "ui/kit/shown_text.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/fitting_scroll_area.h"
#include "ui/theme/icons.h"
#include "ui/overlays/form_dialog.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/box_look.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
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
#include <memory>

namespace {
using ManufacturingDialogParts::kCreateWidth;
using ManufacturingDialogParts::kResultsHeight;
using ManufacturingDialogParts::formTitleRow;
using ManufacturingDialogParts::wrapped;
using ManufacturingDialogParts::chosen;

// ---- create ----

// A small grey bold heading with wide letter spacing.
QLabel *sectionLabel(const QString &text, QWidget *parent)
{
    // The font is replaced after roleLabel() has applied its role, so this one wins while the
    // role's colour stays. AbsoluteSpacing counts in pixels, so the 1.2 does not grow with the
    // font size.
    auto *l = roleLabel(text, TextRole::Muted, parent);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    l->setFont(font);
    return l;
}

// Stacks the caption above the field. Adding the field to the column makes box its parent, so the
// field goes with the box whatever parent it was created with.
QWidget *labelledField(const QString &label, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(roleLabel(label, TextRole::FieldLabel, box));
    column->addWidget(field);
    return box;
}

// One component of the BOM being created. The dialog keeps a card while its row lives, so typing in
// it is never interrupted by the view being brought up to date.
class BomComponentCard : public QFrame
{
public:
    // The row with this key has to be in the form already, since index() is used as a position
    // while the card is built; the dialog's sync() makes cards only for rows it is walking
    // through. The handlers keep no position: each calls index() when it fires, so it finds its
    // row even after others above it were removed.
    BomComponentCard(CreateBomForm *form, int key, QWidget *parent) : QFrame(parent), m_form(form), m_key(key)
    {
        setObjectName(QStringLiteral("bomComponentCard"));
        Kit::outline(this, Kit::Panel::tile);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 12);
        column->setSpacing(6);

        auto *head = new QHBoxLayout;
        m_heading = roleLabel(QString(), TextRole::FieldLabel, this);
        m_heading->setObjectName(QStringLiteral("bomComponentHeading"));
        QFont bold = m_heading->font();
        bold.setBold(true);
        m_heading->setFont(bold);
        head->addWidget(m_heading, 1);
        m_delete = new QToolButton(this);
        m_delete->setObjectName(QStringLiteral("bomComponentDelete"));
        m_delete->setAccessibleName(QStringLiteral("Delete component"));
        m_delete->setIcon(svgIconPixmap(Icons::deleteBin, 20, Kit::Tone(Kit::Role::negative, Kit::Shade::bright).color()));
        connect(m_delete, &QToolButton::clicked, this, [this] { m_form->removeRow(index()); });
        head->addWidget(m_delete);
        column->addLayout(head);

        // The raw material: a search field until one is chosen, then its chip.
        m_searchBox = new QWidget(this);
        auto *search = new QVBoxLayout(m_searchBox);
        search->setContentsMargins(0, 0, 0, 0);
        search->setSpacing(4);
        search->addWidget(roleLabel(QStringLiteral("Raw Material Combination"), TextRole::FieldLabel, m_searchBox));
        auto *fieldRow = new QHBoxLayout;
        m_search = new QLineEdit(m_searchBox);
        m_search->setObjectName(QStringLiteral("bomComponentSearch"));
        m_search->setAccessibleName(QStringLiteral("Raw Material Combination"));
        m_search->installEventFilter(this);
        // textEdited comes from the user's typing, not from setText(), so sync() can write the
        // field without starting a new search.
        connect(m_search, &QLineEdit::textEdited, this,
                [this](const QString &text) { spawn(m_form->search(index(), text)); });
        fieldRow->addWidget(m_search, 1);
        search->addLayout(fieldRow);
        // The search's load where its results go: on its way, its failure with Retry, or the results.
        auto *panel = new StatePanel(m_searchBox, QStringLiteral("componentSearch"));
        panel->setFitted(true);
        m_results = new QListWidget;
        m_results->setObjectName(QStringLiteral("bomComponentResults"));
        // A click and an activation by keyboard both lead to choose(), so a result can be picked
        // with the mouse or with Enter.
        connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(item); });
        connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { choose(item); });
        panel->setContent(m_results);
        panel->follow(m_form->rows().at(index()).search.get());
        search->addWidget(panel);
        column->addWidget(m_searchBox);

        m_chip = new QPushButton(this);
        m_chip->setObjectName(QStringLiteral("bomComponentChip"));
        m_chip->setProperty("variant", QStringLiteral("chip"));
        m_chip->setLayoutDirection(Qt::RightToLeft);   // the close mark after the name
        m_chip->setIcon(svgIconPixmap(Icons::close, 16, Kit::Tone(Kit::Role::accent).color()));
        // The chosen component, drawn as a chosen chip.
        Kit::asChip(m_chip, Kit::Role::accent, true);
        // With the choice cleared, sync() swaps the chip for the search box, so the focus moves on
        // to the field for the next search.
        connect(m_chip, &QPushButton::clicked, this, [this] {
            m_form->clearChoice(index());
            m_search->setFocus();
        });
        // The chip's own direction is right-to-left, which would mirror a plain AlignLeft to the
        // right edge; AlignAbsolute keeps it on the left.
        column->addWidget(m_chip, 0, Qt::AlignLeft | Qt::AlignAbsolute);
        column->addWidget(roleLabel(QStringLiteral("The ingredient/input product combination."), TextRole::Hint, this));

        // Qty, unit and scrap share the line 2 : 3 : 2.
        auto *figures = new QHBoxLayout;
        m_quantity = new QLineEdit(this);
        m_quantity->setObjectName(QStringLiteral("bomComponentQuantity"));
        m_quantity->setAccessibleName(QStringLiteral("Qty"));
        connect(m_quantity, &QLineEdit::textEdited, this,
                [this](const QString &text) { m_form->setRowQuantity(index(), text); });
        figures->addWidget(labelledField(QStringLiteral("Qty"), m_quantity, this), 2);
        // "Auto" alone until the units load; the output unit's field tells how their load went.
        m_unit = new QComboBox(this);
        m_unit->setObjectName(QStringLiteral("bomComponentUnit"));
        prepareDropdown(m_unit);
        m_unit->setAccessibleName(QStringLiteral("Unit (optional)"));
        // "Auto" carries an invalid QVariant and stays at index 0, as sync() appends the units
        // after it. Index 0 therefore stands for a row without a unitId.
        m_unit->addItem(QStringLiteral("Auto"), QVariant());
        // activated fires for a choice by the user, not for setCurrentIndex(), so sync() does not
        // write the unit back into the form.
        connect(m_unit, &QComboBox::activated, this, [this] { m_form->setRowUnitId(index(), chosen(m_unit)); });
        figures->addWidget(labelledField(QStringLiteral("Unit (optional)"), m_unit, this), 3);
        m_scrap = new QLineEdit(this);
        m_scrap->setObjectName(QStringLiteral("bomComponentScrap"));
        m_scrap->setAccessibleName(QStringLiteral("Scrap %"));
        connect(m_scrap, &QLineEdit::textEdited, this, [this](const QString &text) { m_form->setRowScrap(index(), text); });
        figures->addWidget(labelledField(QStringLiteral("Scrap %"), m_scrap, this), 2);
        column->addLayout(figures);
        column->addWidget(roleLabel(QStringLiteral("Auto from inventory batch if blank"), TextRole::Hint, this));

        m_optional = new QCheckBox(QStringLiteral("Optional component"), this);
        m_optional->setObjectName(QStringLiteral("bomComponentOptional"));
        // toggled also fires when code changes the box, unlike the signals used for the other
        // inputs, which is why sync() has to block it.
        connect(m_optional, &QCheckBox::toggled, this, [this](bool on) { m_form->setRowOptional(index(), on); });
        column->addWidget(m_optional);

        // Quantity and scrap are filled in this once. sync() leaves them alone, so the caret and a
        // half-typed number survive each update.
        const BomComponentRow &row = m_form->rows().at(index());
        m_quantity->setText(row.quantity);
        m_scrap->setText(row.scrap);
    }

    int key() const { return m_key; }
    QLineEdit *searchField() const { return m_search; }
    // The card's controls in the order Tab walks them.
    QList<QWidget *> tabStops() const
    {
        return {m_delete, m_search, m_results, m_chip, m_quantity, m_unit, m_scrap, m_optional};
    }

    // Brings the card up to the row at `position` of `count` rows.
    void sync(int position, qsizetype count)
    {
        const BomComponentRow &row = m_form->rows().at(position);
        m_heading->setText(QStringLiteral("Component #%1").arg(position + 1));
        // With a single row the delete button is hidden, so the user cannot remove the last
        // component.
        m_delete->setVisible(count > 1);
        // Search box and chip exclude each other: one of the two is visible, depending on whether
        // the row has a rawCombinationId.
        const bool chosenMaterial = row.rawCombinationId.has_value();
        m_searchBox->setVisible(!chosenMaterial);
        m_chip->setVisible(chosenMaterial);
        // A button takes an ampersand in its text as a shortcut mark, hence the detour through
        // shortcutFree(). A chosen material without a name shows the dash.
        m_chip->setText(shortcutFree(row.rawCombinationName.value_or(QStringLiteral("—"))));
        // Written only when it differs: setText() puts the caret at the end, which would disturb
        // typing in the middle of a word.
        if (m_search->text() != row.searchText)
            m_search->setText(row.searchText);
        // Rebuilt only for new results, since a rebuild loses the current line while the user
        // walks through the list. Line n of the list has to be entry n of m_shownResults, because
        // choose() looks the result up by line number; that is why an entry without a name still
        // gets a line, with a dash.
        if (row.results != m_shownResults) {
            m_shownResults = row.results;
            m_results->clear();
            for (const Json &result : row.results)
                m_results->addItem(result.is_object() && result.contains("product_name") && !result["product_name"].is_null()
                                       ? jsonText(result["product_name"])
                                       : QStringLiteral("—"));
        }
        m_results->setVisible(!row.results.isEmpty());
        // As high as its lines, up to the cap; it scrolls beyond.
        const int lines = m_results->count() * std::max(m_results->sizeHintForRow(0), 1) + 2 * m_results->frameWidth();
        m_results->setFixedHeight(std::min(lines, kResultsHeight));
        const bool loaded = m_form->unitsState()->hasContent();
        // The units are appended once per card; without the flag each later change would list them
        // all again.
        if (loaded && !m_unitsShown) {
            for (const Json &unit : m_form->units())
                m_unit->addItem(CreateBomForm::componentUnitLabel(unit),
                                unit.contains("id") ? jsonText(unit["id"]) : QString());
            m_unitsShown = true;
        }
        m_unit->setEnabled(loaded);
        // No unitId gives 0 directly. findData() gives -1 for a unit that is not in the list, for
        // instance while the units are still loading, and the max() below turns that into 0,
        // "Auto".
        const int unitAt = row.unitId ? m_unit->findData(*row.unitId) : 0;
        m_unit->setCurrentIndex(std::max(unitAt, 0));
        if (m_optional->isChecked() != row.isOptional) {
            // Blocked because toggled would call setRowOptional() in the middle of the update the
            // value came from.
            const QSignalBlocker quiet(m_optional);
            m_optional->setChecked(row.isOptional);
        }
    }

protected:
    // Down from the search field walks into its results.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true keeps the key from the line edit; with no results it passes on to the
        // base class. Making the first line current gives Enter something to act on right away.
        if (watched == m_search && event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_results->count() > 0) {
            m_results->setFocus();
            m_results->setCurrentRow(0);
            return true;
        }
        return QFrame::eventFilter(watched, event);
    }

private:
    // Searches by key each time because positions move: with keys 1, 2, 3 and the first row
    // removed, key 3 goes from position 2 to position 1. The result holds only until the rows
    // change again, so it must not be stored. -1 says that no row has this key.
    int index() const
    {
        const QList<BomComponentRow> &rows = m_form->rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).key == m_key)
                return i;
        return -1;
    }

    void choose(QListWidgetItem *item)
    {
        // row() gives -1 for an item that is not in the list, and the test below drops that as
        // well as a line beyond m_shownResults.
        const int at = m_results->row(item);
        if (at < 0 || at >= m_shownResults.size())
            return;
        // A copy: a sync() during chooseResult() may replace m_shownResults, and a reference into
        // it would then dangle.
        const Json result = m_shownResults.at(at);
        m_form->chooseResult(index(), result);
        m_quantity->setFocus();
    }

    // Owned by the dialog and shared by all its cards; the card does not delete it.
    CreateBomForm *m_form;
    // Identity of the row in the form; it stays fixed while the row's position may change.
    int m_key;
    QLabel *m_heading = nullptr;
    QToolButton *m_delete = nullptr;
    QWidget *m_searchBox = nullptr;
    QLineEdit *m_search = nullptr;
    QListWidget *m_results = nullptr;
    QList<Json> m_shownResults;
    QPushButton *m_chip = nullptr;
    QLineEdit *m_quantity = nullptr;
    QComboBox *m_unit = nullptr;
    bool m_unitsShown = false;
    QLineEdit *m_scrap = nullptr;
    QCheckBox *m_optional = nullptr;
};

// A class of its own: a second press opens no second one over the page. A form of its own frame:
// the title row with its close icon, the scrolling fields with the error box under the components,
// CANCEL and SAVE BOM; it closes with true once the BOM was created (having said `created`) or when
// it may have been.
class CreateBomDialog : public FormDialog
{
    Q_OBJECT
public:
    // The order matters: the controls are made first, then changed is connected and sync() run
    // once for the rows the form starts with, and last the loads are started. A load may report a
    // change at once, and sync() then uses controls from all over the dialog.
    CreateBomDialog(const QString &storeId, const QString &combinationId, const QString &productName)
        : FormDialog(Shape::Bare, QStringLiteral("createBom"), QStringLiteral("Create New Bill of Materials"),
                     QStringLiteral("SAVE BOM")),
          m_storeId(storeId), m_form(new CreateBomForm(storeId, combinationId, this))
    {
        setObjectName(QStringLiteral("createBomDialog"));
        setThing(QStringLiteral("BOM"));
        setMaximumWidth(kCreateWidth);
        // The style's margins and spacing, as a dialog's own column has them.
        QVBoxLayout *column = formLayout();
        column->unsetContentsMargins();
        column->setSpacing(-1);
        m_close = formTitleRow(column, QStringLiteral("Create New Bill of Materials"), this);
        cancelFrom(m_close);

        m_scroll = new FittingScrollArea(this);
        auto *scroll = m_scroll;
        scroll->setObjectName(QStringLiteral("createBomScroll"));
        auto *page = new QWidget(scroll);
        auto *form = new QVBoxLayout(page);
        form->setContentsMargins(0, 4, 4, 4);
        form->setSpacing(8);

        form->addWidget(sectionLabel(QStringLiteral("FINISHED PRODUCT"), page));
        auto *finished = new QLineEdit(productName, page);
        finished->setObjectName(QStringLiteral("createBomFinishedProduct"));
        finished->setReadOnly(true);
        finished->setFocusPolicy(Qt::NoFocus);
        // Greyed as a value that cannot change (it never takes the keyboard).
        Kit::asField(finished, true);
        form->addWidget(labelledField(QStringLiteral("Finished Product Combination"), finished, page));
        form->addWidget(roleLabel(QStringLiteral("Combination is autofilled and cannot be changed."), TextRole::Hint, page));

        form->addWidget(sectionLabel(QStringLiteral("OUTPUT DETAILS"), page));
        auto *output = new QHBoxLayout;
        // Starts from the form's own value, so field and form agree before the first edit. Later
        // edits go from the field to the form; sync() does not write this field.
        m_outputQuantity = new QLineEdit(m_form->outputQuantity(), page);
        m_outputQuantity->setObjectName(QStringLiteral("createBomOutputQuantity"));
        m_outputQuantity->setAccessibleName(QStringLiteral("Output Qty"));
        m_outputQuantity->setFixedWidth(120);
        connect(m_outputQuantity, &QLineEdit::textEdited, this, [this](const QString &text) { m_form->setOutputQuantity(text); });
        output->addWidget(labelledField(QStringLiteral("Output Qty"), m_outputQuantity, page));
        // The units' load: a spinner, its failure with Retry, or the choice.
        auto *units = new StatePanel(page, QStringLiteral("createBomUnits"));
        units->setFitted(true);
        units->follow(m_form->unitsState());
        m_outputUnit = new QComboBox(units);
        m_outputUnit->setObjectName(QStringLiteral("createBomOutputUnit"));
        prepareDropdown(m_outputUnit);
        m_outputUnit->setAccessibleName(QStringLiteral("Select unit"));
        m_outputUnit->setPlaceholderText(QStringLiteral("Select unit"));
        connect(m_outputUnit, &QComboBox::activated, this, [this] { m_form->setOutputUnitId(chosen(m_outputUnit)); });
        units->setContent(m_outputUnit);
        output->addWidget(labelledField(QStringLiteral("Select unit"), units, page), 1);
        form->addLayout(output);
        // The order methods' load: a spinner, its failure with Retry, or the choice ("Universal Recipe"
        // alone only when the store has no method).
        auto *methods = new StatePanel(page, QStringLiteral("createBomMethods"));
        methods->setFitted(true);
        methods->follow(m_form->orderMethodsState());
        m_method = new QComboBox(methods);
        m_method->setObjectName(QStringLiteral("createBomOrderMethod"));
        prepareDropdown(m_method);
        m_method->setAccessibleName(QStringLiteral("Universal Recipe (optional)"));
        // Stays at index 0 with an invalid QVariant, as sync() appends the loaded methods after
        // it.
        m_method->addItem(QStringLiteral("Universal Recipe"), QVariant());
        connect(m_method, &QComboBox::activated, this, [this] { m_form->setOrderMethodId(chosen(m_method)); });
        methods->setContent(m_method);
        form->addWidget(labelledField(QStringLiteral("Universal Recipe (optional)"), methods, page));

        form->addWidget(sectionLabel(QStringLiteral("RAW MATERIAL COMPONENTS"), page));
        m_cards = new QVBoxLayout;
        m_cards->setSpacing(10);
        form->addLayout(m_cards);
        m_add = new QPushButton(QStringLiteral("ADD COMPONENT"), page);
        m_add->setObjectName(QStringLiteral("addBomComponentButton"));
        m_add->setProperty("variant", QStringLiteral("text"));
        m_add->setIcon(svgIconPixmap(Icons::add, 18, Kit::Tone(Kit::Role::accent).color()));
        // A direct signal runs its handler before the emitter goes on, so when addRow() emits
        // changed, sync() has already built the new card here and last() is that card. The user
        // can then type its search at once.
        connect(m_add, &QPushButton::clicked, this, [this] {
            m_form->addRow();
            if (!m_shownCards.isEmpty())
                m_shownCards.last()->searchField()->setFocus();
        });
        form->addWidget(m_add, 0, Qt::AlignLeft);
        auto *errorBox = new Kit::NoteBox(QStringLiteral("createBomError"), QString(), Kit::Role::negative, Icons::errorOutline, page);
        m_errorBox = errorBox;
        m_errorText = errorBox->textLabel();
        m_errorBox->hide();
        form->addWidget(m_errorBox);
        form->addStretch();
        scroll->setWidget(page);
        column->addWidget(scroll, 1);

        column->addWidget(dividerLine(this));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        m_cancel = new QPushButton(QStringLiteral("CANCEL"), this);
        m_cancel->setObjectName(QStringLiteral("createBomCancelButton"));
        m_cancel->setProperty("variant", QStringLiteral("chip"));
        cancelFrom(m_cancel);
        buttons->addWidget(m_cancel);
        m_save = new BusyButton(QStringLiteral("SAVE BOM"), this);
        m_save->setObjectName(QStringLiteral("saveBomButton"));
        m_save->setIcon(svgIconPixmap(Icons::cart, 18, Ground::surface()));
        saveFrom(m_save);
        buttons->addWidget(m_save);
        column->addLayout(buttons);

        connect(m_form, &CreateBomForm::changed, this, [this] { sync(); });
        sync();
        // The form's first field takes the focus when the dialog opens, not its close icon.
        setFocusPolicy(Qt::TabFocus);
        // Focus given to the dialog itself passes to its proxy, so setFocus() on the dialog lands
        // in the output quantity.
        setFocusProxy(m_outputQuantity);
        m_outputQuantity->selectAll();   // typing replaces the starting "1"
        // Two separate loads with a state each: units that fail to load do not keep the order
        // methods from being shown, and each can be retried alone.
        spawn(m_form->loadUnits());
        spawn(m_form->loadOrderMethods());
    }

Q_SIGNALS:
    // The BOM was created: the confirmation's message, said before the dialog closes.
    void created(const QString &message);

protected:
    // Returns either a text, which stops the save before a request is made, or the coroutine that
    // does the saving. The draft is copied here, at the press, so edits made while the request
    // runs do not change what is sent.
    std::variant<QString, Saving> prepareSave() override
    {
        const QString wrong = m_form->problem();
        if (!wrong.isEmpty())
            return wrong;
        // The dialog may be gone when the reply comes, so it is held by a QPointer and tested
        // before the signal is emitted; store id and draft are captured by value for the same
        // reason. The captures of a lambda coroutine live in the closure, not in its frame, so the
        // Saving has to be kept until its task has ended.
        QPointer<CreateBomDialog> self(this);
        return Saving([self, storeId = m_storeId, draft = m_form->draft()](
                          const WritePass &pass) -> QCoro::Task<std::optional<QString>> {
            // saveBom() raises for a failed request or an unreadable reply. Nothing is caught
            // here, so those exceptions go to whoever awaits the Saving.
            const CatalogueApi::BomSaved saved = co_await CatalogueApi::saveBom(pass, storeId, draft);
            // Not created: the back-end's words, shown in the error box with every input kept.
            if (!saved.created)
                co_return saved.message;
            if (self)
                Q_EMIT self->created(saved.message);
            // No text stands for a save that went through.
            co_return std::nullopt;
        });
    }

    // Under the components: brought into view once the form has made room for it.
    void showError(const QString &text) override
    {
        // Compared before setText() overwrites the old text. The same error shown again leaves the
        // scroll position alone, and an empty text hides the box.
        const bool newError = !text.isEmpty() && text != m_errorText->text();
        m_errorText->setText(text);
        m_errorBox->setVisible(!text.isEmpty());
        // The zero timer waits for the event loop, since a box shown just now has no final place
        // in the layout yet. With this as its context the call is dropped if the dialog goes
        // first.
        if (newError)
            QTimer::singleShot(0, this, [this] { m_scroll->ensureWidgetVisible(m_errorBox, 0, 8); });
    }

private:
    // Runs on each change of the form, so it makes up only the difference: known cards are kept,
    // and units and methods are added once.
    void sync()
    {
        // Cards follow the rows: gone rows lose theirs, new rows get one, the order is the rows'.
        const QList<BomComponentRow> &rows = m_form->rows();
        QList<BomComponentCard *> cards;
        for (const BomComponentRow &row : rows) {
            BomComponentCard *card = nullptr;
            // Reusing the card with the same key keeps its caret, its focus and its unit list; a
            // card is made only for a key that has none yet.
            for (BomComponentCard *shown : std::as_const(m_shownCards))
                if (shown->key() == row.key)
                    card = shown;
            if (!card)
                card = new BomComponentCard(m_form, row.key, m_cards->parentWidget());
            cards.append(card);
        }
        // deleteLater() and not delete: the change may come from the gone card's own delete
        // button, whose click handler is then still running.
        for (BomComponentCard *shown : std::as_const(m_shownCards))
            if (!cards.contains(shown))
                shown->deleteLater();
        // Each card is taken out and put back at its row's place, which pushes leftovers to the
        // end. With cards A, B, C and B's row gone, A goes to 0 and C to 1, giving A, C, B, and B
        // is hidden below.
        for (int i = 0; i < cards.size(); ++i) {
            m_cards->removeWidget(cards.at(i));
            m_cards->insertWidget(i, cards.at(i));
            cards.at(i)->show();
            cards.at(i)->sync(i, cards.size());
        }
        // Deletion waits for the event loop, so gone cards are hidden now and take no room in the
        // meantime.
        for (BomComponentCard *shown : std::as_const(m_shownCards))
            if (!cards.contains(shown))
                shown->hide();
        // Replaced only after the passes over the old list, which need it to find the cards that
        // went.
        m_shownCards = cards;
        // Cards come and go after the buttons below them were made: Tab walks the form top to bottom.
        QList<QWidget *> stops{m_close, m_outputQuantity, m_outputUnit, m_method};
        for (BomComponentCard *card : std::as_const(cards))
            stops << card->tabStops();
        stops << m_add << m_cancel << m_save;
        // setTabOrder() links one pair at a time, so the chain is laid from first to last, each
        // call building on the one before.
        for (int i = 1; i < stops.size(); ++i)
            setTabOrder(stops.at(i - 1), stops.at(i));

        if (m_form->unitsState()->hasContent() && !m_unitsShown) {
            for (const Json &unit : m_form->units())
                m_outputUnit->addItem(CreateBomForm::outputUnitLabel(unit),
                                      unit.contains("id") ? jsonText(unit["id"]) : QString());
            // A combo box selects its first item by itself when it was empty before. Going back to
            // -1 shows the placeholder, so no unit looks chosen that the form does not know of.
            m_outputUnit->setCurrentIndex(-1);
            m_unitsShown = true;
        }
        // The methods follow "Universal Recipe", which stays selected, so nothing has to be reset
        // here as it is for the units.
        if (m_form->orderMethodsState()->hasContent() && !m_methodsShown) {
            for (const Json &method : m_form->orderMethods())
                m_method->addItem(method.contains("name") ? jsonText(method["name"]) : QString(),
                                  method.contains("id") ? jsonText(method["id"]) : QString());
            m_methodsShown = true;
        }
    }

    QString m_storeId;
    CreateBomForm *m_form;
    FittingScrollArea *m_scroll = nullptr;
    QToolButton *m_close = nullptr;
    QLineEdit *m_outputQuantity = nullptr;
    QComboBox *m_outputUnit = nullptr;
    bool m_unitsShown = false;
    QComboBox *m_method = nullptr;
    bool m_methodsShown = false;
    QVBoxLayout *m_cards = nullptr;
    // The cards in the order of the rows as of the last sync(); the add button takes the last
    // entry for the new row.
    QList<BomComponentCard *> m_shownCards;
    QPushButton *m_add = nullptr;
    QFrame *m_errorBox = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_save = nullptr;
};

// "BOM Created!" over the page; a tap outside closes it.
QWidget *bomCreated(const QString &message)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("bomCreatedDialog"));
    auto *column = new QVBoxLayout(box);
    // A green check in a pale green circle, the title in green.
    const Kit::Tone done(Kit::Role::positive, Kit::Shade::bright);
    QLabel *mark = iconLabel(Icons::check, 40, done.color(), box, false);
    mark->setFixedSize(72, 72);
    mark->setAlignment(Qt::AlignCenter);
    Kit::asMark(mark, done);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    auto *title = roleLabel(QStringLiteral("BOM Created!"), TextRole::Headline, box);
    title->setObjectName(QStringLiteral("bomCreatedTitle"));
    Kit::words(title, Kit::Tone(Kit::Role::positive, Kit::Shade::dark));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *text = wrapped(message, TextRole::Secondary, box, "bomCreatedMessage");
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto *ok = new QPushButton(QStringLiteral("OK"), box);
    ok->setObjectName(QStringLiteral("bomCreatedOk"));
    ok->setAutoDefault(true);   // Return on the focused button closes it
    // box is the context object, so the connection ends with it and the captured pointer is not
    // used after the box is gone.
    QObject::connect(ok, &QPushButton::clicked, box, [box] { OverlayHost::close(box); });
    column->addWidget(ok, 0, Qt::AlignRight);
    return box;
}

} // namespace

// Three ends are told apart: created gives the message with mayExist false; closed with true but
// without a message gives mayExist true; another closing, such as a cancel, leaves the default
// CreateBomEnd.
QCoro::Task<CreateBomEnd> openCreateBom(QWidget *over, QString storeId, QString combinationId, QString productName)
{
    auto *dialog = new CreateBomDialog(storeId, combinationId, productName);
    // Shared by this coroutine and the signal handler, so the text does not depend on the dialog,
    // which may be gone when the wait ends. The inner optional tells "created was not said" from
    // an empty message.
    const auto message = std::make_shared<std::optional<QString>>();
    QObject::connect(dialog, &CreateBomDialog::created, dialog, [message](const QString &text) { *message = text; });
    // Named before the await (GCC 12 frees a braced temporary in it twice).
    const DialogOptions modal{.barrierDismissible = false};
    const std::optional<QVariant> closed = co_await OverlayHost::of(over)->showDialog(dialog, modal);
    // Closed with true: created, or no answer came in time and it may have been.
    CreateBomEnd end;
    // closed may hold no value at all, so it is tested before toBool() reads it.
    if (closed && closed->toBool()) {
        end.message = *message;
        end.mayExist = !message->has_value();
    }
    co_return end;
}

// Shown with the default options, unlike the create dialog, since there is no typed input here to
// lose. The task ends when the confirmation is closed.
QCoro::Task<> showBomCreated(QWidget *over, QString message)
{
    co_await OverlayHost::of(over)->showDialog(bomCreated(message));
}

#include "create_bom_dialog.moc"
