#include "purchases/add_purchase_order_screen.h"
#include "core/format.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "platform/file_picker.h"
#include "purchases/create_store_dialog.h"
#include "ui/overlays/date_picker_overlay.h"
#include "purchases/purchase_line_card.h"
#include "purchases/purchase_wizard_state.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/product_template_generator.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using State = PurchaseWizardState;
constexpr int kContentMaxWidth = 800;
constexpr int kStepBarHeight = 56;
constexpr int kSupplierListMaxHeight = 250;
constexpr int kProductListMaxHeight = 320;
constexpr int kWideWindow = 600;

const QStringView kStepIcons[] = {Icons::store, Icons::cart, Icons::paymentCard, Icons::receiptLong};

SnackKind snackKind(State::MessageKind kind)
{
    switch (kind) {
    case State::MessageKind::Warning:
        return SnackKind::Warning;
    case State::MessageKind::Success:
        return SnackKind::Success;
    case State::MessageKind::Error:
        break;
    }
    return SnackKind::Error;
}

// Empties a layout whose widgets are rebuilt; they go once the current event is over.
void clearLayout(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QLabel *strongLabel(const QString &text, AppTheme::TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::textStyle(style));
    return label;
}

// A scrolling list at most `maxHeight` high that is as tall as its rows below that.
class BoundedList : public QScrollArea
{
public:
    BoundedList(int maxHeight, QWidget *parent) : QScrollArea(parent), m_maxHeight(maxHeight)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab goes from the search field straight to the rows.
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override
    {
        const int rows = widget() ? widget()->sizeHint().height() : 0;
        return {QScrollArea::sizeHint().width(), qMin(rows + 2, m_maxHeight)};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

private:
    int m_maxHeight;
};

// Rows built after the page keep the keyboard's order: the field, its rows, then what follows.
void chainTabOrder(QWidget *first, QVBoxLayout *rows, QWidget *after)
{
    QWidget *previous = first;
    for (int i = 0; i < rows->count(); ++i) {
        QWidget *row = rows->itemAt(i)->widget();
        if (!row || row->focusPolicy() == Qt::NoFocus)
            continue;
        QWidget::setTabOrder(previous, row);
        previous = row;
    }
    if (after)
        QWidget::setTabOrder(previous, after);
}

QString reviewQuantity(const Json &item)
{
    QString text = jsonText(Json(jsonDouble(item, "quantity")));
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}
} // namespace

AddPurchaseOrderScreen::AddPurchaseOrderScreen(QString storeId, QWidget *parent)
    : Screen(parent), m_state(new PurchaseWizardState(std::move(storeId), this))
{
    setObjectName(QStringLiteral("addPurchaseOrderScreen"));
    setTitle(QStringLiteral("New Purchase"));
    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(buildHeader());
    headerLayout->addWidget(buildStepBar());
    setHeader(header);
    setFooter(buildBottomBar());

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("purchaseSteps"));
    m_pages->addWidget(buildSupplierStep());
    m_pages->addWidget(buildProductsStep());
    m_pages->addWidget(buildPaymentStep());
    m_pages->addWidget(buildReviewStep());
    // Only the current step counts for the page's height.
    connect(m_pages, &QStackedWidget::currentChanged, this, [this](int current) {
        for (int i = 0; i < m_pages->count(); ++i)
            m_pages->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                              i == current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        m_pages->adjustSize();
    });
    auto *column = new QWidget;
    auto *columnLayout = new QHBoxLayout(column);
    columnLayout->addStretch();
    m_pages->setMaximumWidth(kContentMaxWidth);
    columnLayout->addWidget(m_pages, 100);
    columnLayout->addStretch();
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("purchaseScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(column);
    contentLayout()->addWidget(m_scroll);

    connect(m_state, &State::changed, this, &AddPurchaseOrderScreen::refresh);
    connect(m_state, &State::itemsChanged, this, &AddPurchaseOrderScreen::rebuildLines);
    connect(m_state, &State::message, this,
            [this](const QString &text, State::MessageKind kind) { showSnackMessage(this, text, snackKind(kind)); });
    connect(m_state, &State::finished, this, &AddPurchaseOrderScreen::close);

    setLoading(true);
    spawn([](QPointer<AddPurchaseOrderScreen> self) -> QCoro::Task<> {
        co_await self->m_state->loadInitialData();
        if (!self)
            co_return;
        self->markLoaded();
        self->setLoading(false);
        if (self->m_state->currentStep() == State::Supplier)
            self->m_supplierSearch->setFocus();
    }(this));
    m_pages->setCurrentIndex(0);
    refresh();
}

QWidget *AddPurchaseOrderScreen::buildHeader()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("purchaseHeader"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 16, 10);
    row->setSpacing(12);
    const auto &c = AppTheme::palette();
    auto *back = roundIconButton(Icons::arrowBack, 40, 22, c.ink, c.surfaceAlt, bar);
    back->setObjectName(QStringLiteral("purchaseBackButton"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setToolTip(QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, &AddPurchaseOrderScreen::close);
    row->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(strongLabel(QStringLiteral("New Purchase"), AppTheme::TextStyle::TitleLarge, bar));
    titles->addWidget(roleLabel(QStringLiteral("Create and manage purchase entry"), TextRole::Muted, bar));
    row->addLayout(titles, 1);
    return bar;
}

QWidget *AddPurchaseOrderScreen::buildStepBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("purchaseStepBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 8);
    row->setSpacing(4);
    for (int i = 0; i < State::kStepCount; ++i) {
        auto *tab = new QPushButton(State::stepTitles().at(i), bar);
        tab->setObjectName(QStringLiteral("stepTab%1").arg(i));
        tab->setFixedHeight(kStepBarHeight - 8);
        tab->setIconSize(QSize(18, 18));
        connect(tab, &QPushButton::clicked, this, [this, i] { m_state->jumpTo(i); });
        m_stepTabs.append(tab);
        row->addWidget(tab, 1);
    }
    return bar;
}

QWidget *AddPurchaseOrderScreen::buildBottomBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("purchaseBottomBar"));
    setStyleProperty(bar, "role", QStringLiteral("bottomBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 10, 24, 10);
    auto *totals = new QVBoxLayout;
    totals->setSpacing(0);
    totals->addWidget(roleLabel(QStringLiteral("TOTAL"), TextRole::Muted, bar));
    m_totalLabel = strongLabel(QString(), AppTheme::TextStyle::TitleLarge, bar);
    m_totalLabel->setObjectName(QStringLiteral("purchaseTotal"));
    totals->addWidget(m_totalLabel);
    row->addLayout(totals);
    row->addStretch();
    m_stepButton = new QPushButton(QStringLiteral("Next"), bar);
    m_stepButton->setObjectName(QStringLiteral("stepButton"));
    m_stepButton->setMinimumWidth(160);
    m_stepButton->setLayoutDirection(Qt::RightToLeft);
    connect(m_stepButton, &QPushButton::clicked, this, &AddPurchaseOrderScreen::stepButtonClicked);
    bindWriteButton(m_state->write(), m_stepButton);
    row->addWidget(m_stepButton);
    OverlayHost::keepSnackBarsAbove(bar);
    return bar;
}

QWidget *AddPurchaseOrderScreen::resultRow(const QString &objectName, const QString &initial, const QString &title,
                                           const QString &subtitle, const QString &chip, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(objectName);
    setStyleProperty(row, "variant", QStringLiteral("bare"));
    row->setStyleSheet(QStringLiteral("QPushButton#%1 { border: 2px solid transparent; border-radius: 8px; } QPushButton#%1:hover, QPushButton#%1:focus { background: %2; border-color: %2; }")
                           .arg(objectName, AppTheme::palette().accentFill.name()));
    row->setAccessibleName(subtitle.isEmpty() ? title : title + QStringLiteral(", ") + subtitle);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(12);
    auto *square = new QLabel(initial, row);
    square->setAlignment(Qt::AlignCenter);
    square->setFixedSize(36, 36);
    square->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    square->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px;")
                              .arg(AppTheme::palette().accentFill.name(), AppTheme::palette().accent.name()));
    layout->addWidget(square);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = strongLabel(QString(), AppTheme::TextStyle::TitleSmall, row);
    name->setText(title);
    name->setMinimumWidth(0);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(name);
    if (!subtitle.isEmpty()) {
        auto *line = roleLabel(subtitle, TextRole::Muted, row);
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(line);
    }
    if (!chip.isEmpty()) {
        auto *badge = new QLabel(chip, row);
        badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; padding: 2px 6px;")
                                 .arg(AppTheme::withAlpha(AppTheme::palette().success, 30).name(QColor::HexArgb),
                                      AppTheme::palette().success.name()));
        texts->addWidget(badge, 0, Qt::AlignLeft);
    }
    layout->addLayout(texts, 1);
    layout->addWidget(iconLabel(Icons::chevronRight, 20, AppTheme::palette().icon, row));
    row->setMinimumHeight(layout->sizeHint().height());
    return row;
}

// ---- supplier ----

QWidget *AddPurchaseOrderScreen::buildSupplierStep()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("supplierStep"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 16, 0, 24);
    layout->setSpacing(16);

    QVBoxLayout *supplier = PurchaseWidgets::infoCard(QStringLiteral("Supplier"), QStringLiteral("supplierCard"),
                                                      layout, page);
    QWidget *card = supplier->parentWidget();
    supplier->addWidget(PurchaseWidgets::labelRow(QStringLiteral("Search Supplier"), Icons::search, false, card));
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
    m_supplierSpinner = new Spinner(20, AppTheme::palette().accent, card);
    m_supplierSpinner->setObjectName(QStringLiteral("supplierSearchSpinner"));
    searchRow->addWidget(m_supplierSpinner);
    const auto &c = AppTheme::palette();
    m_clearSupplier = roundIconButton(Icons::close, 32, 18, c.mutedGrey, c.surfaceAlt, card);
    m_clearSupplier->setObjectName(QStringLiteral("clearSupplierButton"));
    m_clearSupplier->setAccessibleName(QStringLiteral("Clear"));
    m_clearSupplier->setToolTip(QStringLiteral("Clear"));
    connect(m_clearSupplier, &QToolButton::clicked, m_state, &State::clearSupplier);
    searchRow->addWidget(m_clearSupplier);
    supplier->addLayout(searchRow);
    m_chosenSupplier = roleLabel(QString(), TextRole::Prompt, card);
    m_chosenSupplier->setObjectName(QStringLiteral("chosenSupplier"));
    supplier->addWidget(m_chosenSupplier);

    auto *list = new BoundedList(kSupplierListMaxHeight, card);
    list->setObjectName(QStringLiteral("supplierResults"));
    auto *rows = new QWidget;
    m_supplierRows = new QVBoxLayout(rows);
    m_supplierRows->setContentsMargins(0, 0, 0, 0);
    m_supplierRows->setSpacing(0);
    list->setWidget(rows);
    m_supplierResults = list;
    supplier->addWidget(list);

    QVBoxLayout *invoice = PurchaseWidgets::infoCard(QStringLiteral("Invoice Details"), QStringLiteral("invoiceCard"),
                                                     layout, page);
    auto number = PurchaseWidgets::textField(QStringLiteral("Invoice Number"), Icons::receipt, QString(),
                                             QStringLiteral("invoiceNumberField"), false, invoice->parentWidget());
    m_invoiceNumber = number.edit;
    connect(m_invoiceNumber, &QLineEdit::textChanged, m_state, &State::setInvoiceNumber);
    invoice->addWidget(number.box);
    m_purchaseDate = PurchaseWidgets::pickField(QStringLiteral("Purchase Date"), Icons::calendar,
                                                QStringLiteral("purchaseDateField"), invoice->parentWidget());
    connect(m_purchaseDate.button, &QPushButton::clicked, this, [this] { spawn(pickPurchaseDateAndKeep()); });
    invoice->addWidget(m_purchaseDate.box);

    QVBoxLayout *document = PurchaseWidgets::infoCard(QStringLiteral("Invoice Document"),
                                                      QStringLiteral("invoiceDocumentCard"), layout, page);
    m_invoiceArea = new QPushButton(document->parentWidget());
    m_invoiceArea->setObjectName(QStringLiteral("invoiceFileArea"));
    setStyleProperty(m_invoiceArea, "variant", QStringLiteral("bare"));
    m_invoiceArea->setMinimumHeight(110);
    auto *areaLayout = new QVBoxLayout(m_invoiceArea);
    areaLayout->setAlignment(Qt::AlignCenter);
    m_invoiceIcon = new QLabel(m_invoiceArea);
    m_invoiceIcon->setAlignment(Qt::AlignCenter);
    areaLayout->addWidget(m_invoiceIcon);
    m_invoiceTitle = strongLabel(QString(), AppTheme::TextStyle::TitleSmall, m_invoiceArea);
    m_invoiceTitle->setObjectName(QStringLiteral("invoiceFileTitle"));
    m_invoiceTitle->setAlignment(Qt::AlignCenter);
    m_invoiceTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    areaLayout->addWidget(m_invoiceTitle);
    m_invoiceNote = roleLabel(QStringLiteral("PDF, JPG, PNG supported"), TextRole::Muted, m_invoiceArea);
    m_invoiceNote->setAlignment(Qt::AlignCenter);
    areaLayout->addWidget(m_invoiceNote);
    connect(m_invoiceArea, &QPushButton::clicked, this, [this] { spawn(pickInvoiceFile()); });
    setOutlinedPanel(m_invoiceArea, 10, AppTheme::palette().surfaceAlt);
    document->addWidget(m_invoiceArea);
    m_invoiceButtons = new QWidget(document->parentWidget());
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
    connect(remove, &QPushButton::clicked, this, [this] { m_state->setInvoiceFile(QString()); });
    buttons->addWidget(change);
    buttons->addWidget(remove);
    buttons->addStretch();
    document->addWidget(m_invoiceButtons);
    layout->addStretch();
    return page;
}

void AddPurchaseOrderScreen::refreshSupplier()
{
    const QString query = m_state->supplierQuery();
    if (m_supplierSearch->text() != query)
        m_supplierSearch->setText(query);
    const bool searching = m_state->isSearchingSuppliers();
    m_supplierSpinner->setVisible(searching);
    m_clearSupplier->setVisible(!searching && !query.isEmpty());
    // The chosen supplier is told under the field only where the field does not say it: a name
    // registered with its GSTIN, or a text edited by hand after the choice (which the choice outlives).
    const std::optional<QString> chosen = m_state->selectedSupplierName();
    const bool tells = chosen && *chosen != m_supplierSearch->text();
    m_chosenSupplier->setText(tells ? QStringLiteral("Supplier: ") + *chosen : QString());
    m_chosenSupplier->setVisible(tells);

    const bool shows = m_state->showsSupplierResults();
    if (shows) {
        clearLayout(m_supplierRows);
        QWidget *rows = m_supplierRows->parentWidget();
        for (const Json &store : m_state->supplierResults()) {
            const QString name = State::storeName(store);
            const bool named = store.contains("name") || store.contains("store_name");
            const QString gst = jsonString(store, "gst_in");
            QWidget *row = resultRow(QStringLiteral("supplierResultRow"), name.isEmpty() ? QStringLiteral("S") : name.left(1).toUpper(),
                                     named ? name : QStringLiteral("Unknown Store"), State::storeAddressLine(store),
                                     gst.isEmpty() ? QString() : QStringLiteral("GSTIN: ") + gst, rows);
            connect(static_cast<QPushButton *>(row), &QPushButton::clicked, this, [this, store] {
                m_state->chooseSupplier(store);
                m_supplierSearch->clearFocus();
            });
            m_supplierRows->addWidget(row);
            m_supplierRows->addWidget(dividerLine(rows));
        }
        QWidget *create = resultRow(QStringLiteral("createSupplierRow"), QStringLiteral("+"),
                                    QStringLiteral("Create New Supplier"),
                                    QStringLiteral("Name: \"%1\"").arg(query), QString(), rows);
        connect(static_cast<QPushButton *>(create), &QPushButton::clicked, this,
                [this] { spawn(openCreateStoreDialog()); });
        m_supplierRows->addWidget(create);
        m_supplierResults->updateGeometry();
        chainTabOrder(m_supplierSearch, m_supplierRows, m_invoiceNumber);
    }
    m_supplierResults->setVisible(shows);

    if (m_invoiceNumber->text() != m_state->invoiceNumber())
        m_invoiceNumber->setText(m_state->invoiceNumber());
    PurchaseWidgets::setPickText(m_purchaseDate, m_state->purchaseDateText(), QString());
    const QString file = m_state->invoiceFile();
    m_invoiceIcon->setPixmap(svgIconPixmap(file.isEmpty() ? Icons::download : Icons::checkCircle, 32,
                                           file.isEmpty() ? AppTheme::palette().accent
                                                          : AppTheme::palette().success,
                                           devicePixelRatioF()));
    m_invoiceTitle->setText(file.isEmpty() ? QStringLiteral("Tap to upload invoice") : State::fileName(file));
    m_invoiceArea->setAccessibleName(m_invoiceTitle->text());
    m_invoiceNote->setVisible(file.isEmpty());
    m_invoiceButtons->setVisible(!file.isEmpty());
}

QCoro::Task<> AddPurchaseOrderScreen::openCreateStoreDialog()
{
    QPointer<AddPurchaseOrderScreen> self(this);
    OverlayHost *host = OverlayHost::of(this);
    // One registration at a time: a second press on the row while the dialog opens is ignored.
    if (!host || host->modalCount() > 0)
        co_return;
    DialogOptions options;
    options.objectName = QStringLiteral("createStoreDialogCard");
    options.atTop = true;
    const std::optional<QVariant> result = co_await host->showDialog(new CreateStoreDialog(m_state->storeId()), options);
    if (!self || !result || result->metaType() != QMetaType::fromType<Json>())
        co_return;
    const Json store = result->value<Json>();
    if (store.is_object() && store.empty())
        m_state->searchSuppliersAgain();   // it may have been registered: the results show whether
    else if (store.is_object())
        m_state->takeRegisteredStore(store);
}

QCoro::Task<> AddPurchaseOrderScreen::pickInvoiceFile()
{
    QPointer<AddPurchaseOrderScreen> self(this);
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

QCoro::Task<> AddPurchaseOrderScreen::pickPurchaseDateAndKeep()
{
    QPointer<AddPurchaseOrderScreen> self(this);
    const std::optional<QDate> date =
        co_await pickDate(this, m_state->purchaseDate(), QDate(2000, 1, 1), QDate(2100, 1, 1));
    if (self && date)
        m_state->setPurchaseDate(*date);
}

// ---- products ----

QWidget *AddPurchaseOrderScreen::buildProductsStep()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("productsStep"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 16, 0, 24);
    layout->setSpacing(12);
    auto *searchRow = new QHBoxLayout;
    m_productSearch = new QLineEdit(page);
    m_productSearch->setObjectName(QStringLiteral("productSearchField"));
    m_productSearch->setPlaceholderText(QStringLiteral("Search products to add..."));
    m_productSearch->setAccessibleName(QStringLiteral("Search products"));
    m_productSearch->addAction(QIcon(svgIconPixmap(Icons::search, 20, AppTheme::palette().faint)),
                               QLineEdit::LeadingPosition);
    connect(m_productSearch, &QLineEdit::textChanged, m_state, [this](const QString &text) {
        if (text != m_state->productQuery())
            m_state->setProductQuery(text);
    });
    searchRow->addWidget(m_productSearch, 1);
    m_productSpinner = new Spinner(20, AppTheme::palette().accent, page);
    m_productSpinner->setObjectName(QStringLiteral("productSearchSpinner"));
    searchRow->addWidget(m_productSpinner);
    layout->addLayout(searchRow);

    auto *list = new BoundedList(kProductListMaxHeight, page);
    list->setObjectName(QStringLiteral("productResults"));
    setOutlinedPanel(list, 10, AppTheme::palette().surface);
    auto *rows = new QWidget;
    m_productRows = new QVBoxLayout(rows);
    m_productRows->setContentsMargins(4, 4, 4, 4);
    m_productRows->setSpacing(0);
    list->setWidget(rows);
    m_productResults = list;
    layout->addWidget(list);

    m_noItems = new QWidget(page);
    m_noItems->setObjectName(QStringLiteral("noItems"));
    auto *empty = new QVBoxLayout(m_noItems);
    empty->setContentsMargins(0, 32, 0, 32);
    auto *bag = iconLabel(Icons::shoppingBagOutlined, 56, AppTheme::palette().hint, m_noItems);
    empty->addWidget(bag, 0, Qt::AlignHCenter);
    auto *none = roleLabel(QStringLiteral("No items added"), TextRole::Muted, m_noItems);
    none->setAlignment(Qt::AlignCenter);
    empty->addWidget(none);
    layout->addWidget(m_noItems);

    auto *lines = new QWidget(page);
    m_lines = new QVBoxLayout(lines);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(12);
    layout->addWidget(lines);
    layout->addStretch();
    return page;
}

void AddPurchaseOrderScreen::rebuildLines()
{
    clearLayout(m_lines);
    m_lineCards.clear();
    QWidget *parent = m_lines->parentWidget();
    for (int i = 0; i < m_state->items().size(); ++i) {
        auto *card = new PurchaseLineCard(m_state, i, parent);
        m_lineCards.append(card);
        m_lines->addWidget(card);
    }
    refresh();
}

void AddPurchaseOrderScreen::refreshProducts()
{
    const QString query = m_state->productQuery();
    if (m_productSearch->text() != query)
        m_productSearch->setText(query);
    m_productSpinner->setVisible(m_state->isSearchingProducts());
    const bool shows = m_state->showsProductResults();
    if (shows) {
        clearLayout(m_productRows);
        QWidget *rows = m_productRows->parentWidget();
        for (const Json &record : m_state->productResults()) {
            const QString name = State::resultName(record);
            const QString code = record.contains("barcode") && !record["barcode"].is_null()
                                     ? jsonText(record["barcode"])
                                     : QStringLiteral("No Code");
            QWidget *row = resultRow(QStringLiteral("productResultRow"),
                                     name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper(), name, code,
                                     QString(), rows);
            connect(static_cast<QPushButton *>(row), &QPushButton::clicked, this,
                    [this, record] { m_state->addProduct(record); });
            m_productRows->addWidget(row);
            m_productRows->addWidget(dividerLine(rows));
        }
        QWidget *create = resultRow(QStringLiteral("addNewProductRow"), QStringLiteral("+"),
                                    QStringLiteral("Add New Product"), QStringLiteral("Name: \"%1\"").arg(query),
                                    QString(), rows);
        connect(static_cast<QPushButton *>(create), &QPushButton::clicked, this,
                [this] { spawn(openTemplateGenerator()); });
        m_productRows->addWidget(create);
        m_productResults->updateGeometry();
        chainTabOrder(m_productSearch, m_productRows, nullptr);
    }
    m_productResults->setVisible(shows);
    m_noItems->setVisible(m_state->items().isEmpty());
    for (PurchaseLineCard *card : m_lineCards)
        card->refresh();
}

QCoro::Task<> AddPurchaseOrderScreen::openTemplateGenerator()
{
    QPointer<AddPurchaseOrderScreen> self(this);
    const std::optional<Json> published =
        co_await generateProductTemplate(this, m_state->storeId(), m_state->productQuery());
    if (self && published)
        m_state->addGeneratedTemplate(*published);
}

// ---- payment ----

QWidget *AddPurchaseOrderScreen::buildPaymentStep()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("paymentStep"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 16, 0, 24);
    layout->setSpacing(16);
    const auto &c = AppTheme::palette();

    auto *payable = new QFrame(page);
    payable->setObjectName(QStringLiteral("totalPayableCard"));
    payable->setStyleSheet(QStringLiteral("QFrame#totalPayableCard { background: %1; border-radius: 12px; }"
                                          "QFrame#totalPayableCard QLabel { color: %2; }")
                               .arg(c.accent.name(), c.surface.name()));
    auto *payableRow = new QHBoxLayout(payable);
    payableRow->setContentsMargins(20, 16, 20, 16);
    auto *payableTexts = new QVBoxLayout;
    payableTexts->addWidget(strongLabel(QStringLiteral("Total Payable"), AppTheme::TextStyle::TitleMedium, payable));
    payableTexts->addWidget(new QLabel(QStringLiteral("Net Amount"), payable));
    payableRow->addLayout(payableTexts, 1);
    m_paymentTotal = strongLabel(QString(), AppTheme::TextStyle::HeadlineSmall, payable);
    m_paymentTotal->setObjectName(QStringLiteral("paymentTotal"));
    payableRow->addWidget(m_paymentTotal);
    layout->addWidget(payable);

    QVBoxLayout *status = PurchaseWidgets::infoCard(QStringLiteral("Payment Status"), QStringLiteral("paymentStatusCard"),
                                                    layout, page);
    QWidget *statusCard = status->parentWidget();
    auto *tiles = new QHBoxLayout;
    const struct
    {
        QString status;
        QString label;
        QStringView icon;
        const char *name;
    } kinds[] = {{State::kPaid, QStringLiteral("Paid"), Icons::checkCircle, "statusPaid"},
                 {State::kPartial, QStringLiteral("Partial"), Icons::timeline, "statusPartial"},
                 {State::kCredit, QStringLiteral("Credit"), Icons::timer, "statusCredit"}};
    for (const auto &kind : kinds) {
        auto *tile = new QPushButton(kind.label, statusCard);
        tile->setObjectName(QString::fromLatin1(kind.name));
        tile->setCheckable(true);
        tile->setMinimumHeight(64);
        tile->setProperty("statusIcon", QVariant::fromValue(kind.icon.toString()));
        tile->setProperty("status", kind.status);
        const QString value = kind.status;
        connect(tile, &QPushButton::clicked, this, [this, value] { m_state->setPaymentStatus(value); });
        m_statusTiles.append(tile);
        tiles->addWidget(tile);
    }
    status->addLayout(tiles);

    m_amountBox = new QWidget(statusCard);
    auto *amountLayout = new QVBoxLayout(m_amountBox);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    auto amount = PurchaseWidgets::textField(QStringLiteral("Amount Paid (\u20B9)"), Icons::wallet,
                                             QStringLiteral("Enter amount..."), QStringLiteral("amountPaidField"), false,
                                             m_amountBox);
    m_amountPaid = amount.edit;
    m_amountPaid->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_amountPaid, &QLineEdit::textChanged, m_state, [this](const QString &text) {
        if (text != m_state->amountPaidText())
            m_state->setAmountPaidText(text);
    });
    amountLayout->addWidget(amount.box);
    status->addWidget(m_amountBox);

    m_dueBox = new QWidget(statusCard);
    auto *dueLayout = new QVBoxLayout(m_dueBox);
    dueLayout->setContentsMargins(0, 0, 0, 0);
    m_dueDate = PurchaseWidgets::pickField(QStringLiteral("Payment Due Date"), Icons::calendar,
                                           QStringLiteral("dueDateField"), m_dueBox);
    connect(m_dueDate.button, &QPushButton::clicked, this, [this] { spawn(pickDueDate()); });
    dueLayout->addWidget(m_dueDate.box);
    auto *dueNote = new QFrame(m_dueBox);
    dueNote->setObjectName(QStringLiteral("remainingDueNote"));
    setOutlinedPanel(dueNote, 8, AppTheme::withAlpha(AppTheme::palette().warningLight, 28));
    auto *noteRow = new QHBoxLayout(dueNote);
    noteRow->setContentsMargins(12, 8, 12, 8);
    noteRow->addWidget(iconLabel(Icons::info, 18, AppTheme::palette().warningLight, dueNote));
    m_remainingDue = new QLabel(dueNote);
    m_remainingDue->setObjectName(QStringLiteral("remainingDue"));
    noteRow->addWidget(m_remainingDue, 1);
    dueLayout->addWidget(dueNote);
    status->addWidget(m_dueBox);

    QVBoxLayout *details = PurchaseWidgets::infoCard(QStringLiteral("Payment Details"),
                                                     QStringLiteral("paymentDetailsCard"), layout, page);
    auto method = PurchaseWidgets::choiceField(QStringLiteral("Payment Method"), Icons::business,
                                               QStringLiteral("Select"), QStringLiteral("paymentMethodChoice"),
                                               details->parentWidget());
    m_paymentMethod = method.combo;
    connect(m_paymentMethod, &QComboBox::activated, this,
            [this](int i) { m_state->setBankAccountId(m_paymentMethod->itemData(i).toString()); });
    details->addWidget(method.box);
    auto transaction = PurchaseWidgets::textField(QStringLiteral("Transaction ID (Optional)"), Icons::receipt,
                                                  QStringLiteral("Enter transaction ID..."),
                                                  QStringLiteral("transactionIdField"), false, details->parentWidget());
    m_transactionId = transaction.edit;
    connect(m_transactionId, &QLineEdit::textChanged, m_state, &State::setTransactionId);
    details->addWidget(transaction.box);
    layout->addStretch();
    return page;
}

void AddPurchaseOrderScreen::refreshPayment()
{
    const double total = m_state->total();
    m_paymentTotal->setText(Format::rupees(total));
    const QString status = m_state->paymentStatus();
    const auto &extra = AppTheme::palette();
    for (QPushButton *tile : m_statusTiles) {
        const QString tileStatus = tile->property("status").toString();
        const QColor colour = tileStatus == State::kPaid      ? extra.success
                              : tileStatus == State::kPartial ? extra.warningLight
                                                              : extra.negativeLight;
        const bool chosen = tileStatus == status;
        tile->setChecked(chosen);
        const QColor shown = chosen ? colour : extra.hint;
        tile->setIcon(QIcon(svgIconPixmap(tile->property("statusIcon").toString(), 20, shown, devicePixelRatioF())));
        tile->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 10px; "
                           "padding: 8px; } QPushButton:focus { border-color: %5; }")
                .arg(chosen ? AppTheme::withAlpha(colour, 30).name(QColor::HexArgb) : AppTheme::palette().surface.name(),
                     shown.name(), chosen ? QStringLiteral("2") : QStringLiteral("1"),
                     chosen ? colour.name() : extra.lineStrong.name(), AppTheme::palette().accent.name()));
    }
    m_amountBox->setVisible(status != State::kCredit);
    if (m_amountPaid->text() != m_state->amountPaidText())
        m_amountPaid->setText(m_state->amountPaidText());
    m_dueBox->setVisible(status != State::kPaid);
    const std::optional<QDate> due = m_state->dueDate();
    PurchaseWidgets::setPickText(m_dueDate, due ? Format::date(*due) : QString(), QStringLiteral("Select Date"));
    m_remainingDue->setText(QStringLiteral("Remaining Due: ") + Format::rupees(total - m_state->amountPaid()));

    const QSignalBlocker block(m_paymentMethod);
    m_paymentMethod->clear();
    for (const Json &account : m_state->bankAccounts())
        m_paymentMethod->addItem(State::accountLabel(account), jsonText(account.value("id", Json())));
    const std::optional<QString> chosen = m_state->selectedBankAccountId();
    m_paymentMethod->setCurrentIndex(chosen ? m_paymentMethod->findData(*chosen) : -1);
    if (m_transactionId->text() != m_state->transactionId())
        m_transactionId->setText(m_state->transactionId());
}

QCoro::Task<> AddPurchaseOrderScreen::pickDueDate()
{
    QPointer<AddPurchaseOrderScreen> self(this);
    const QDate today = QDate::currentDate();
    const std::optional<QDate> date = co_await pickDate(this, today.addDays(30), today, QDate(2100, 1, 1));
    if (self && date)
        m_state->setDueDate(*date);
}

// ---- review ----

QWidget *AddPurchaseOrderScreen::buildReviewStep()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("reviewStep"));
    m_reviewLayout = new QVBoxLayout(page);
    m_reviewLayout->setContentsMargins(0, 16, 0, 24);
    return page;
}

void AddPurchaseOrderScreen::refreshReview()
{
    if (m_reviewContent) {
        m_reviewContent->hide();
        m_reviewContent->deleteLater();
    }
    m_reviewContent = new QWidget(m_reviewLayout->parentWidget());
    m_reviewLayout->insertWidget(0, m_reviewContent);
    auto *layout = new QVBoxLayout(m_reviewContent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    const auto &extra = AppTheme::palette();

    const auto summaryCard = [&](QStringView icon, const QString &title, const QString &editName, int step) {
        auto *card = new QFrame(m_reviewContent);
        card->setObjectName(editName + QStringLiteral("Card"));
        setOutlinedPanel(card, 12, AppTheme::palette().surface);
        auto *cardLayout = new QVBoxLayout(card);
        cardLayout->setContentsMargins(20, 12, 12, 16);
        auto *head = new QHBoxLayout;
        head->addWidget(iconLabel(icon, 20, AppTheme::palette().accent, card));
        head->addWidget(strongLabel(title, AppTheme::TextStyle::TitleMedium, card), 1);
        auto *edit = new QPushButton(QStringLiteral("Edit"), card);
        edit->setObjectName(editName);
        edit->setFlat(true);
        connect(edit, &QPushButton::clicked, this, [this, step] { m_state->goTo(step); });
        head->addWidget(edit);
        cardLayout->addLayout(head);
        cardLayout->addWidget(dividerLine(card));
        layout->addWidget(card);
        return cardLayout;
    };
    const auto reviewRow = [](QVBoxLayout *into, const QString &label, const QString &value, const QString &name,
                              const QColor &colour = QColor(), bool bold = false) {
        auto *row = new QHBoxLayout;
        row->addWidget(roleLabel(label, TextRole::Muted, into->parentWidget()));
        row->addStretch();
        auto *shown = new QLabel(value, into->parentWidget());
        shown->setObjectName(name);
        if (colour.isValid())
            shown->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        if (bold) {
            QFont font = shown->font();
            font.setBold(true);
            shown->setFont(font);
        }
        row->addWidget(shown);
        into->addLayout(row);
        return shown;
    };

    QVBoxLayout *supplier = summaryCard(Icons::store, QStringLiteral("Supplier & Invoice"),
                                        QStringLiteral("editSupplierButton"), State::Supplier);
    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(iconLabel(Icons::person, 20, extra.icon, supplier->parentWidget()));
    auto *who = new QVBoxLayout;
    auto *name = strongLabel(m_state->selectedSupplierName().value_or(m_state->supplierQuery()),
                             AppTheme::TextStyle::TitleSmall, supplier->parentWidget());
    name->setObjectName(QStringLiteral("reviewSupplier"));
    who->addWidget(name);
    const QString invoice = m_state->invoiceNumber();
    auto *invoiceLine = roleLabel(QStringLiteral("Invoice: ") + (invoice.isEmpty() ? QStringLiteral("N/A") : invoice),
                                  TextRole::Muted, supplier->parentWidget());
    invoiceLine->setObjectName(QStringLiteral("reviewInvoice"));
    who->addWidget(invoiceLine);
    supplierRow->addLayout(who, 1);
    auto *when = new QVBoxLayout;
    when->addWidget(roleLabel(QStringLiteral("Date"), TextRole::Muted, supplier->parentWidget()), 0, Qt::AlignRight);
    const QString date = m_state->purchaseDateText();
    when->addWidget(new QLabel(date.isEmpty() ? QStringLiteral("N/A") : date, supplier->parentWidget()), 0,
                    Qt::AlignRight);
    supplierRow->addLayout(when);
    supplier->addLayout(supplierRow);
    if (!m_state->invoiceFile().isEmpty()) {
        auto *fileRow = new QHBoxLayout;
        fileRow->addWidget(iconLabel(Icons::link, 18, extra.icon, supplier->parentWidget()));
        auto *file = roleLabel(State::fileName(m_state->invoiceFile()), TextRole::Prompt, supplier->parentWidget());
        file->setObjectName(QStringLiteral("reviewInvoiceFile"));
        file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        fileRow->addWidget(file, 1);
        supplier->addLayout(fileRow);
    }

    const QList<Json> &items = m_state->items();
    QVBoxLayout *lines = summaryCard(Icons::shoppingBag, QStringLiteral("Items (%1)").arg(items.size()),
                                     QStringLiteral("editItemsButton"), State::Products);
    for (int i = 0; i < items.size(); ++i) {
        const Json &item = items.at(i);
        if (i > 0)
            lines->addWidget(dividerLine(lines->parentWidget()));
        auto *row = new QHBoxLayout;
        auto *position = new QLabel(QString::number(i + 1), lines->parentWidget());
        position->setFixedSize(28, 28);
        position->setAlignment(Qt::AlignCenter);
        position->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(extra.accentFill.name()));
        row->addWidget(position);
        auto *texts = new QVBoxLayout;
        texts->addWidget(strongLabel(item.contains("product_name") && !item["product_name"].is_null()
                                         ? jsonText(item["product_name"])
                                         : QStringLiteral("Product"),
                                     AppTheme::TextStyle::TitleSmall, lines->parentWidget()));
        auto *detail = roleLabel(reviewQuantity(item) + QLatin1Char(' ') + m_state->unitName(item) +
                                     QStringLiteral(" x \u20B9") + jsonText(Json(jsonDouble(item, "cost_price"))),
                                 TextRole::Muted, lines->parentWidget());
        detail->setObjectName(QStringLiteral("reviewLineDetail"));
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        auto *value = new QLabel(Format::rupees(jsonDouble(item, "quantity") * jsonDouble(item, "cost_price")),
                                 lines->parentWidget());
        value->setObjectName(QStringLiteral("reviewLineValue"));
        row->addWidget(value);
        lines->addLayout(row);
    }

    QVBoxLayout *payment = summaryCard(Icons::receiptLong, QStringLiteral("Payment Summary"),
                                       QStringLiteral("editPaymentButton"), State::Payment);
    const double total = m_state->total();
    const double paid = m_state->amountToSend();
    reviewRow(payment, QStringLiteral("Total Amount"), Format::rupees(total), QStringLiteral("reviewTotal"), QColor(),
              true);
    reviewRow(payment, QStringLiteral("Paid Amount"), Format::rupees(paid), QStringLiteral("reviewPaid"),
              extra.success);
    const double due = qMax(0.0, total - paid);
    if (due > 0)
        reviewRow(payment, QStringLiteral("Due Amount"), Format::rupees(due), QStringLiteral("reviewDue"),
                  extra.warningLight);
    payment->addWidget(dividerLine(payment->parentWidget()));
    const QString status = m_state->paymentStatus();
    QLabel *badge = reviewRow(payment, QStringLiteral("Status"), status, QStringLiteral("reviewStatus"));
    const QColor badgeColour = status == State::kPaid ? extra.success : extra.warningLight;
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 2px 8px;")
                             .arg(AppTheme::withAlpha(badgeColour, 30).name(QColor::HexArgb), badgeColour.name()));
    reviewRow(payment, QStringLiteral("Method"), m_state->methodLabel(), QStringLiteral("reviewMethod"));
    if (!m_state->transactionId().isEmpty())
        reviewRow(payment, QStringLiteral("Transaction ID"), m_state->transactionId(),
                  QStringLiteral("reviewTransaction"));
    if (const std::optional<QDate> dueDate = m_state->dueDate())
        reviewRow(payment, QStringLiteral("Due Date"), QLocale(QLocale::English).toString(*dueDate, u"dd MMM yyyy"),
                  QStringLiteral("reviewDueDate"));
}

// ---- frame ----

void AddPurchaseOrderScreen::refresh()
{
    const int step = m_state->currentStep();
    if (m_pages->currentIndex() != step) {
        // "Submit" takes the place of "Review": the second press of a double-click does not submit.
        if (step == State::Review)
            armConfirmButton(m_stepButton);
        m_pages->setCurrentIndex(step);
        m_scroll->verticalScrollBar()->setValue(0);
        // The step's first field takes the keyboard, so typing goes on where the step begins.
        QWidget *first = step == State::Supplier   ? static_cast<QWidget *>(m_supplierSearch)
                         : step == State::Products ? m_productSearch
                         : step == State::Payment  ? static_cast<QWidget *>(m_statusTiles.value(0))
                                                   : m_stepButton;
        if (first)
            first->setFocus();
    }
    const auto &c = AppTheme::palette();
    const auto &extra = AppTheme::palette();
    for (int i = 0; i < m_stepTabs.size(); ++i) {
        QPushButton *tab = m_stepTabs.at(i);
        const bool current = i == step;
        const QColor ink = current ? c.surface : i < step ? extra.success : extra.hint;
        tab->setIcon(QIcon(svgIconPixmap(i < step ? Icons::checkCircle : kStepIcons[i], 18, ink, devicePixelRatioF())));
        tab->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 10px; padding: 6px; "
                                          "font-weight: %3; } QPushButton:focus { border: 2px solid %4; }")
                               .arg(current ? c.accent.name() : c.surfaceAlt.name(),
                                    current ? c.surface.name() : c.mutedGrey.name(),
                                    current ? QStringLiteral("600") : QStringLiteral("400"),
                                    current ? c.surface.name() : c.accent.name()));
        tab->setAccessibleName(State::stepTitles().at(i) + (current ? QStringLiteral(", current step") : QString()));
    }
    m_totalLabel->setText(Format::rupees(m_state->total()));
    const bool last = m_state->isLastStep();
    m_stepButton->setText(step == State::kStepCount - 2 ? QStringLiteral("Review")
                          : last                        ? QStringLiteral("Submit")
                                                        : QStringLiteral("Next"));
    // While the entry is on its way the button shows the ring in place of its icon and ignores taps.
    const bool submitting = m_state->isSubmitting();
    m_stepButton->setIcon(submitting ? QIcon(Spinner::pixmap(18, c.surface, 0))
                                     : QIcon(svgIconPixmap(last ? Icons::check : Icons::arrowForward, 18, c.surface)));
    m_stepButton->setStyleSheet(last ? QStringLiteral("QPushButton { background: %1; }").arg(extra.success.name())
                                     : QString());

    switch (step) {
    case State::Supplier:
        refreshSupplier();
        break;
    case State::Products:
        refreshProducts();
        break;
    case State::Payment:
        refreshPayment();
        break;
    default:
        refreshReview();
        break;
    }
}

void AddPurchaseOrderScreen::stepButtonClicked()
{
    if (!m_state->write()->isOpen())
        return;
    if (m_state->isLastStep())
        spawn(m_state->submit());
    else
        m_state->next();
}

void AddPurchaseOrderScreen::close()
{
    if (Navigator *nav = navigator())
        nav->removeRouteOf(this);
}
