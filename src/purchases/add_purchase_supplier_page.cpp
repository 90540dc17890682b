/*
 * Collects the supplier, the invoice number and date, and the invoice file, and keeps them in the
 * shared PurchaseWizardState. The constructor builds the widgets once and wires them so that input
 * goes to the state; refresh() goes the other way and copies the state into the widgets,
 * rebuilding the result rows while they are shown. The two directions do not chase each other,
 * because text is written into a field where it differs from what is there. Three coroutines open
 * the dialog, the file picker and the date picker, and use the page afterwards only if it still
 * exists.
 */
#include "purchases/add_purchase_supplier_page.h"
#include "core/log.h"
#include "core/spawn.h"
#include "platform/file_picker.h"
#include "purchases/create_store_dialog.h"
#include "purchases/purchase_wizard_state.h"
#include "ui/kit/card.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/panel.h"
#include "ui/kit/spinner.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
using State = PurchaseWizardState;
} // namespace

// Widgets get no values from the state here: the fields stay empty and the optional parts are
// neither shown nor hidden until refresh() runs.
AddPurchaseSupplierPage::AddPurchaseSupplierPage(PurchaseWizardState *state, QWidget *parent)
    : StepPage(state, QStringLiteral("supplierStep"), parent)
{
    QWidget *page = this;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 16, 0, 24);
    layout->setSpacing(16);

    auto *card = new Kit::SectionCard(QStringLiteral("Supplier"), QStringLiteral("supplierCard"), page);
    layout->addWidget(card);
    QVBoxLayout *supplier = card->body();
    supplier->addWidget(roleLabel(QStringLiteral("Search Supplier"), TextRole::FieldLabel, card));
    auto *searchRow = new QHBoxLayout;
    m_supplierSearch = new QLineEdit(card);
    m_supplierSearch->setObjectName(QStringLiteral("supplierSearchField"));
    m_supplierSearch->setPlaceholderText(QStringLiteral("Enter name or phone..."));
    m_supplierSearch->setAccessibleName(QStringLiteral("Search Supplier"));
    // Every change of the text counts, typed or set another way (assistive technology, a paste by the
    // input method); the state's own text coming back into the field is no change.
    connect(m_supplierSearch, &QLineEdit::textChanged, m_state, [this](const QString &text) {
        if (text != m_state->supplierQuery())
            m_state->setSupplierQuery(text);
    });
    searchRow->addWidget(m_supplierSearch, 1);
    m_supplierSpinner = new Spinner(20, Kit::Tone(Kit::Role::accent).color(), card);
    m_supplierSpinner->setObjectName(QStringLiteral("supplierSearchSpinner"));
    searchRow->addWidget(m_supplierSpinner);
    m_clearSupplier = Kit::roundButton(Kit::RoundKind::clear, Kit::Stand::bar, QStringLiteral("Clear"),
                                       QStringLiteral("clearSupplierButton"), card);
    connect(m_clearSupplier, &QToolButton::clicked, m_state, &State::clearSupplier);
    searchRow->addWidget(m_clearSupplier);
    supplier->addLayout(searchRow);
    m_chosenSupplier = roleLabel(QString(), TextRole::Prompt, card);
    m_chosenSupplier->setObjectName(QStringLiteral("chosenSupplier"));
    supplier->addWidget(m_chosenSupplier);

    // The rows live in a plain widget inside the height-limited list. refresh() empties and
    // refills m_supplierRows alone and leaves the list around it in place.
    auto *list = new AddPurchase::BoundedList(AddPurchase::kSupplierListMaxHeight, card);
    list->setObjectName(QStringLiteral("supplierResults"));
    auto *rows = new QWidget;
    m_supplierRows = new QVBoxLayout(rows);
    m_supplierRows->setContentsMargins(0, 0, 0, 0);
    m_supplierRows->setSpacing(0);
    list->setWidget(rows);
    m_supplierResults = list;
    // m_supplierResults is the list, not this panel around it, so refresh() hides the rows without
    // hiding the panel.
    supplier->addWidget(AddPurchase::searchPanel(QStringLiteral("supplierSearch"), list, m_state->supplierSearchState(), card));

    auto *invoiceCard = new Kit::SectionCard(QStringLiteral("Invoice Details"), QStringLiteral("invoiceCard"), page);
    layout->addWidget(invoiceCard);
    QVBoxLayout *invoice = invoiceCard->body();
    const Kit::LineField number = Kit::lineField(QStringLiteral("Invoice Number"), Icons::receipt, QString(), QString(),
                                                 QStringLiteral("invoiceNumberField"), invoiceCard);
    m_invoiceNumber = number.edit;
    connect(m_invoiceNumber, &QLineEdit::textChanged, m_state, &State::setInvoiceNumber);
    invoice->addWidget(number.box);
    m_purchaseDate = Kit::pickField(QStringLiteral("Purchase Date"), Icons::calendar,
                                    QStringLiteral("purchaseDateField"), invoiceCard);
    connect(m_purchaseDate.button, &QPushButton::clicked, this, [this] { spawn(pickPurchaseDateAndKeep()); });
    invoice->addWidget(m_purchaseDate.box);

    auto *documentCard = new Kit::SectionCard(QStringLiteral("Invoice Document"), QStringLiteral("invoiceDocumentCard"),
                                              page);
    layout->addWidget(documentCard);
    QVBoxLayout *document = documentCard->body();
    // One large button serves as the upload area, with icon, title and note laid out inside it, so
    // a click anywhere on it or a key press opens the picker.
    m_invoiceArea = new QPushButton(documentCard);
    m_invoiceArea->setObjectName(QStringLiteral("invoiceFileArea"));
    setStyleProperty(m_invoiceArea, "variant", QStringLiteral("bare"));
    m_invoiceArea->setMinimumHeight(110);
    auto *areaLayout = new QVBoxLayout(m_invoiceArea);
    areaLayout->setAlignment(Qt::AlignCenter);
    m_invoiceIcon = new QLabel(m_invoiceArea);
    m_invoiceIcon->setAlignment(Qt::AlignCenter);
    areaLayout->addWidget(m_invoiceIcon);
    m_invoiceTitle = AddPurchase::strongLabel(QString(), AppTheme::TextStyle::TitleSmall, m_invoiceArea);
    m_invoiceTitle->setObjectName(QStringLiteral("invoiceFileTitle"));
    m_invoiceTitle->setAlignment(Qt::AlignCenter);
    // A long file name is cut off by the width at hand instead of stretching the page.
    m_invoiceTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    areaLayout->addWidget(m_invoiceTitle);
    m_invoiceNote = roleLabel(QStringLiteral("PDF, JPG, PNG supported"), TextRole::Muted, m_invoiceArea);
    m_invoiceNote->setAlignment(Qt::AlignCenter);
    areaLayout->addWidget(m_invoiceNote);
    connect(m_invoiceArea, &QPushButton::clicked, this, [this] { spawn(pickInvoiceFile()); });
    Kit::outline(m_invoiceArea, Kit::Panel::tile, Kit::Fill::quiet);
    document->addWidget(m_invoiceArea);
    m_invoiceButtons = new QWidget(documentCard);
    auto *buttons = new QHBoxLayout(m_invoiceButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    auto *change = new QPushButton(QStringLiteral("Change"), m_invoiceButtons);
    change->setObjectName(QStringLiteral("changeInvoiceButton"));
    change->setFlat(true);
    connect(change, &QPushButton::clicked, this, [this] { spawn(pickInvoiceFile()); });
    auto *remove = new QPushButton(QStringLiteral("Remove"), m_invoiceButtons);
    remove->setObjectName(QStringLiteral("removeInvoiceButton"));
    remove->setFlat(true);
    // An empty path is how the state says there is no invoice file; refresh() then brings back the
    // upload prompt.
    connect(remove, &QPushButton::clicked, this, [this] { m_state->setInvoiceFile(QString()); });
    buttons->addWidget(change);
    buttons->addWidget(remove);
    buttons->addStretch();
    document->addWidget(m_invoiceButtons);
    layout->addStretch();
}

QWidget *AddPurchaseSupplierPage::firstField() const
{
    return m_supplierSearch;
}

// Copies the state into the widgets. What is entered on the page goes to the state as it is
// entered, so calling this again loses nothing.
void AddPurchaseSupplierPage::refresh()
{
    const QString query = m_state->supplierQuery();
    // Setting equal text would still move the caret to the end, which would disturb someone typing
    // in the middle.
    if (m_supplierSearch->text() != query)
        m_supplierSearch->setText(query);
    const bool searching = m_state->isSearchingSuppliers();
    m_supplierSpinner->setVisible(searching);
    m_clearSupplier->setVisible(!searching && !query.isEmpty());
    // The chosen supplier is told under the field only where the field does not say it: a name
    // registered with its GSTIN, or a text edited by hand after the choice (which the choice outlives).
    const std::optional<QString> chosen = m_state->selectedSupplierName();
    // With "AB Mart" chosen, the same text in the field hides the line, while "AB" in the field
    // shows "Supplier: AB Mart".
    const bool tells = chosen && *chosen != m_supplierSearch->text();
    m_chosenSupplier->setText(tells ? QStringLiteral("Supplier: ") + *chosen : QString());
    m_chosenSupplier->setVisible(tells);

    const bool shows = m_state->showsSupplierResults();
    // While the results are hidden their old rows are left alone; they are replaced the next time
    // the list is shown.
    if (shows) {
        AddPurchase::clearLayout(m_supplierRows);
        QWidget *rows = m_supplierRows->parentWidget();
        for (const Json &store : m_state->supplierResults()) {
            const QString name = State::storeName(store);
            // The title goes by whether the record has a name key at all, the letter in front by
            // whether the name is empty: with neither key the row reads "Unknown Store".
            const bool named = store.contains("name") || store.contains("store_name");
            const QString gst = jsonString(store, "gst_in");
            QPushButton *row = AddPurchase::resultRow(QStringLiteral("supplierResultRow"), name.isEmpty() ? QStringLiteral("S") : name.left(1).toUpper(),
                                                      named ? name : QStringLiteral("Unknown Store"), State::storeAddressLine(store),
                                                      gst.isEmpty() ? QString() : QStringLiteral("GSTIN: ") + gst, rows);
            // The store is copied into the handler, as the results it came from can be replaced
            // while the row still exists. Choosing also takes the keyboard out of the search
            // field.
            connect(row, &QPushButton::clicked, this, [this, store] {
                m_state->chooseSupplier(store);
                m_supplierSearch->clearFocus();
            });
            m_supplierRows->addWidget(row);
            m_supplierRows->addWidget(dividerLine(rows));
        }
        QPushButton *create = AddPurchase::resultRow(QStringLiteral("createSupplierRow"), QStringLiteral("+"),
                                                     QStringLiteral("Create New Supplier"),
                                                     QStringLiteral("Name: \"%1\"").arg(query), QString(), rows);
        connect(create, &QPushButton::clicked, this,
                [this] { spawn(openCreateStoreDialog()); });
        m_supplierRows->addWidget(create);
        // The rows have changed, so the layouts around the list are asked to measure it again.
        m_supplierResults->updateGeometry();
        // New widgets join the tab order at its end, so after each rebuild the rows are put
        // between the search field and the invoice number.
        AddPurchase::chainTabOrder(m_supplierSearch, m_supplierRows, m_invoiceNumber);
    }
    m_supplierResults->setVisible(shows);

    if (m_invoiceNumber->text() != m_state->invoiceNumber())
        m_invoiceNumber->setText(m_state->invoiceNumber());
    Kit::showPicked(m_purchaseDate.button, m_state->purchaseDateText(), QString());
    const QString file = m_state->invoiceFile();
    const Kit::Tone invoiceInk =
        file.isEmpty() ? Kit::Tone(Kit::Role::accent) : Kit::Tone(Kit::Role::positive, Kit::Shade::dark);
    m_invoiceIcon->setPixmap(svgIconPixmap(file.isEmpty() ? Icons::download : Icons::checkCircle, 32, invoiceInk.color(),
                                           devicePixelRatioF()));
    m_invoiceTitle->setText(file.isEmpty() ? QStringLiteral("Tap to upload invoice") : State::fileName(file));
    // The button has no text of its own, so assistive technology is given the title, which is the
    // file name once one is chosen.
    m_invoiceArea->setAccessibleName(m_invoiceTitle->text());
    m_invoiceNote->setVisible(file.isEmpty());
    m_invoiceButtons->setVisible(!file.isEmpty());
}

// Opens the registration dialog and hands its outcome to the state. A cancelled dialog, or a page
// destroyed in the meantime, changes nothing.
QCoro::Task<> AddPurchaseSupplierPage::openCreateStoreDialog()
{
    // The page can be deleted while the dialog is open; the QPointer then turns null and the page
    // is no longer touched.
    QPointer<AddPurchaseSupplierPage> self(this);
    OverlayHost *host = OverlayHost::of(this);
    // One registration at a time: a second press on the row while the dialog opens is ignored.
    if (!host || host->modalCount() > 0)
        co_return;
    DialogOptions options;
    options.objectName = QStringLiteral("createStoreDialogCard");
    options.atTop = true;
    auto *dialog = new CreateStoreDialog(m_state->storeId());
    // The dialog emits registered() before it reports success, so the store is put by until
    // showDialog() returns; handler and coroutine share it. An object still empty after a success
    // means that the answer brought no usable store.
    const auto store = std::make_shared<Json>(Json::object());
    connect(dialog, &CreateStoreDialog::registered, this, [store](const Json &made) { *store = made; });
    const std::optional<QVariant> result = co_await host->showDialog(dialog, options);
    if (!self || !result || !result->toBool())
        co_return;
    if (store->empty())
        m_state->searchSuppliersAgain();   // it may have been registered: the results show whether
    else
        m_state->takeRegisteredStore(*store);
}

// Lets the user pick a PDF, JPG, JPEG or PNG. Cancelling leaves the present file as it is; a
// failure of the picker is logged and goes no further, so the coroutine started by spawn() ends
// normally.
QCoro::Task<> AddPurchaseSupplierPage::pickInvoiceFile()
{
    QPointer<AddPurchaseSupplierPage> self(this);
    const QStringList extensions{QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                 QStringLiteral("png")};
    try {
        const std::optional<QString> path =
            co_await FilePicker::pickFile(this, QStringLiteral("Select invoice"), extensions);
        if (self && path)
            m_state->setInvoiceFile(*path);
    } catch (...) {
        qCDebug(lcConsole).noquote() << QStringLiteral("Error: ") + exceptionText(std::current_exception());
    }
}

// The picker opens on the state's current date and is bounded by 1 January 2000 and 1 January
// 2100. No date picked means the old one stays.
QCoro::Task<> AddPurchaseSupplierPage::pickPurchaseDateAndKeep()
{
    QPointer<AddPurchaseSupplierPage> self(this);
    const std::optional<QDate> date =
        co_await pickDate(this, m_state->purchaseDate(), QDate(2000, 1, 1), QDate(2100, 1, 1));
    if (self && date)
        m_state->setPurchaseDate(*date);
}
