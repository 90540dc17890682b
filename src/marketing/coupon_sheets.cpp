/*
 * Builds the create and edit coupon sheets over one shared body: a live preview, three tabs and
 * the fields on them. The form object holds the state: the widgets are filled from it once on
 * opening, and afterwards readFields copies them back before a preview refresh or a check. The
 * discount type and the expiry skip that copy and go straight into the form. A save passes
 * checkFields, packs the request into a closure and leaves saveCoupon to send it and word the
 * outcome. Each sheet's constructor has to call buildBody, because the form it hands to the base
 * decides which fields exist.
 */
#include "marketing/coupon_sheets.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "marketing/marketing_api.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/round_button.h"
#include "ui/kit/tone.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {
using CouponField = CouponForm::Field;
constexpr int kFieldIcon = 18;

Kit::Tone accent() { return Kit::Tone(Kit::Role::info); }

// A chip of the preview: an icon and a line, amber when it warns.
QFrame *previewChip(QStringView icon, const QString &objectName, QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(objectName);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 3, 10, 3);
    row->setSpacing(4);
    auto *iconLabelWidget = new QLabel(chip);
    iconLabelWidget->setObjectName(QStringLiteral("chipIcon"));
    // The path is kept on the label because the icon has no picture yet: setPreviewChip draws it,
    // and draws it again whenever the chip's tone changes.
    iconLabelWidget->setProperty("iconPath", icon.toString());
    row->addWidget(iconLabelWidget);
    auto *text = new QLabel(chip);
    text->setObjectName(QStringLiteral("chipText"));
    row->addWidget(text);
    return chip;
}

// Fills a chip made by previewChip and may be called again at will. It finds the two labels by
// their object names and uses them unchecked, so those names must stay the same in both functions.
// The icon is redrawn rather than recoloured, since its colour is part of the pixmap.
void setPreviewChip(QFrame *chip, const QString &text, bool warning)
{
    const Kit::Tone tone = warning ? Kit::Tone(Kit::Role::warning, Kit::Shade::bright) : Kit::Tone(Kit::Words::muted);
    Kit::ground(chip, Kit::Panel::chip, warning ? Kit::Role::warning : Kit::Role::neutral);
    auto *icon = chip->findChild<QLabel *>(QStringLiteral("chipIcon"));
    icon->setPixmap(svgIconPixmap(icon->property("iconPath").toString(), 14, tone.color(), icon->devicePixelRatioF()));
    auto *words = chip->findChild<QLabel *>(QStringLiteral("chipText"));
    words->setText(text);
    Kit::words(words, tone);
    chip->setProperty("warning", warning);
}

// An icon, a title and a text in a tinted box.
QFrame *infoBox(QStringView icon, const QString &title, const QString &text, Kit::Role tone,
                const QString &objectName, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(objectName);
    Kit::outline(box, Kit::Panel::panel, tone);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(iconLabel(icon, 22, Kit::Tone(tone, Kit::Shade::light).color(), box), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *heading = new QLabel(title, box);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    texts->addWidget(heading);
    auto *line = roleLabel(text, TextRole::Muted, box);
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    return box;
}

// A page of a tab: scrolls by itself, so a short window still reaches every field.
QScrollArea *tabPage(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    // Lets the page follow the width of the scroll area. With the horizontal bar switched off
    // below, a page that kept its own width could be cut off with no way to reach the rest.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the tab bar straight to the page's first field.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The scroll area takes ownership of the page here, which is why the build functions of the
    // tabs can create their pages without a parent.
    scroll->setWidget(content);
    return scroll;
}

QLabel *sectionLine(const QString &text, QWidget *parent)
{
    auto *label = roleLabel(text, TextRole::Hint, parent);
    label->setWordWrap(true);
    return label;
}

// Saves through the sheet's write road: none once saved, else the sheet's words for a "no".
QCoro::Task<std::optional<QString>> saveCoupon(const WritePass &pass, std::function<QCoro::Task<bool>(const WritePass &)> send,
                                               QPointer<QWidget> sheet, QString savedText, QString refusedText)
{
    // The closure, the pointer and both texts are parameters by value, so they live in the
    // coroutine's frame across this wait even if the caller's lambda is gone. The pass is only a
    // reference and has to outlive the task.
    const bool saved = co_await send(pass);
    if (!saved)
        co_return refusedText;
    // The sheet may have been destroyed during the wait, which leaves the pointer null. The save
    // still counts as done then, only without a snack bar. An empty text also means no snack bar,
    // as the edit sheet uses it.
    if (sheet && !savedText.isEmpty())
        showSnackMessage(sheet, savedText, SnackKind::Success);
    co_return std::nullopt;
}
} // namespace

// ---- the shared sheet ----

// While a save runs a spinner covers the sheet.
CouponSheet::CouponSheet(CouponForm form, const QString &title, const QString &saveLabel, const Options &options,
                         QWidget *parent)
    : FormDialog(Shape::Sheet, QStringLiteral("coupon"), title, saveLabel, options, parent), m_form(std::move(form))
{
    setFocusPolicy(Qt::TabFocus);
    titleLabel()->setObjectName(QStringLiteral("sheetTitle"));
    write()->setSubject({.lead = QStringLiteral("Error: ")});
}

CouponSheet::~CouponSheet() = default;

QSize CouponSheet::sizeHint() const
{
    // As tall as the overlay lets a sheet be: the tab pages scroll inside it.
    return QSize(kSheetWidth, 4000);
}

// Runs in a fixed order: the preview's labels, then the pages with their fields, then the form's
// values into the widgets, and the first syncPreview last. The order matters because syncPreview
// reads every widget back into the form; run any earlier, it would replace values not yet loaded
// with the widgets' empty ones.
void CouponSheet::buildBody()
{
    // The preview and the tabs stay under the header; each tab's page scrolls by itself.
    QVBoxLayout *fixed = fixedLayout();
    QVBoxLayout *layout = formLayout();
    // The live preview.
    auto *preview = new QFrame(this);
    preview->setObjectName(QStringLiteral("couponPreview"));
    Kit::outline(preview, Kit::Panel::large, Kit::Fill::page);
    auto *previewColumn = new QVBoxLayout(preview);
    previewColumn->setContentsMargins(16, 12, 16, 12);
    previewColumn->setSpacing(6);
    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(8);
    codeRow->addWidget(iconLabel(Icons::ticket, 20, accent().color(), preview));
    m_previewCode = new QLabel(preview);
    m_previewCode->setObjectName(QStringLiteral("previewCode"));
    QFont codeFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    codeFont.setBold(true);
    m_previewCode->setFont(codeFont);
    codeRow->addWidget(m_previewCode, 1);
    // Starts without text; the words and the tint come from syncPreview at the end of buildBody.
    // The same holds for the other preview labels and the two chips.
    m_previewStatus =
        new Kit::Badge(QString(), Kit::Tone(Kit::Role::positive, Kit::Shade::bright), preview);
    m_previewStatus->setObjectName(QStringLiteral("previewStatus"));
    codeRow->addWidget(m_previewStatus);
    previewColumn->addLayout(codeRow);
    auto *discountRow = new QHBoxLayout;
    discountRow->setSpacing(6);
    m_previewDiscount = new QLabel(preview);
    m_previewDiscount->setObjectName(QStringLiteral("previewDiscount"));
    QFont big = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    big.setBold(true);
    m_previewDiscount->setFont(big);
    Kit::words(m_previewDiscount, accent());
    discountRow->addWidget(m_previewDiscount);
    auto *off = new QLabel(QStringLiteral("OFF"), preview);
    QFont offFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    offFont.setBold(true);
    off->setFont(offFont);
    discountRow->addWidget(off, 0, Qt::AlignBottom);
    discountRow->addStretch();
    previewColumn->addLayout(discountRow);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_previewMinimum = previewChip(Icons::cart, QStringLiteral("previewMinimum"), preview);
    chips->addWidget(m_previewMinimum);
    m_previewDate = previewChip(Icons::calendar, QStringLiteral("previewDate"), preview);
    chips->addWidget(m_previewDate);
    chips->addStretch();
    previewColumn->addLayout(chips);
    fixed->addWidget(preview);

    // The order of the tabs, the order of the pages below and the values of CouponForm::Tab must
    // agree: the tab's index selects the page directly, and checkFields turns a Tab into an index
    // by a cast. A tab inserted in the middle has to be added at the same place in all three.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("couponTabs"));
    m_tabs->addTab(svgIconPixmap(Icons::info, 18, Ink::muted()), QStringLiteral("General"));
    m_tabs->addTab(svgIconPixmap(Icons::tune, 18, Ink::muted()), QStringLiteral("Rules"));
    m_tabs->addTab(svgIconPixmap(Icons::timer, 18, Ink::muted()), QStringLiteral("Limits"));
    m_tabs->setExpanding(true);
    fixed->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    // The Limits page has to be built last, because buildLimitsTab ends by setting input hints on
    // the lines that all three pages have registered in m_lines.
    m_pages->addWidget(tabPage(buildGeneralTab(), m_pages));
    m_pages->addWidget(tabPage(buildRulesTab(), m_pages));
    m_pages->addWidget(tabPage(buildLimitsTab(), m_pages));
    layout->addWidget(m_pages, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs from any field, as in a tabbed dialog.
    const auto stepTabs = [this](int step) {
        // The count is added before the remainder so that a step back never goes negative. With
        // three tabs, back from the first gives (0 - 1 + 3) % 3 = 2, the last; forward from the
        // last gives (2 + 1 + 3) % 3 = 0.
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + m_tabs->count()) % m_tabs->count());
    };
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    // Works while the focus is in the sheet or anything inside it, and leaves the same keys alone
    // elsewhere in the window.
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [stepTabs] { stepTabs(1); });
    // Qt reports Tab pressed with Shift as Key_Backtab, so a sequence written with Key_Tab would
    // not be the one that arrives.
    auto *previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, [stepTabs] { stepTabs(-1); });

    // What the form holds when the sheet opens.
    for (int i = 0; i < CouponForm::kFieldCount; ++i) {
        const auto f = CouponField(i);
        // Null for Description, which has a multi-line box of its own, and for any usage limit
        // that hasField keeps off the Limits page.
        if (QLineEdit *line = field(f)) {
            // The text goes in before the signal is connected. The other way round, the first
            // setText would run syncPreview, and readFields would overwrite the form's remaining
            // texts with the still empty lines.
            line->setText(m_form.text(f));
            connect(line, &QLineEdit::textChanged, this, [this, f] {
                // Typing only takes the old message away; the field is not judged again until the
                // next checkFields.
                m_errors[size_t(f)]->hide();
                syncPreview();
            });
            saveOnReturn(line);
        }
    }
    m_description->setPlainText(m_form.text(CouponField::Description));
    // No preview refresh here, since the preview shows nothing of the description. The text
    // reaches the form with the next readFields, at the latest when the save checks the fields.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] { errorLabel(CouponField::Description)->hide(); });
    // Both switches must be set before syncPreview below, which reads them back: left unset, an
    // edited coupon with free shipping would lose it as soon as the sheet opened.
    m_freeShipping->setChecked(m_form.freeShipping);
    m_universal->setChecked(m_form.universal);
    // Needs the Rules page, as it touches the two type buttons and the discount line. It also
    // replaces the label, icon and hint that the page was built with.
    setPercent(m_form.isPercent());
    // Focus given to the sheet itself moves on to the coupon code, so typing can start there.
    setFocusProxy(field(CouponField::Code));
    syncPreview();
}

// Makes the hidden message line of a field and registers it in m_errors, where checkFields finds
// it. The object name carries the field's number: Discount is the third in the enum, so its label
// is "fieldError2".
QLabel *CouponSheet::fieldError(CouponField f, QWidget *parent)
{
    auto *label = roleLabel(QString(), TextRole::Error, parent);
    label->setObjectName(QStringLiteral("fieldError%1").arg(int(f)));
    label->hide();
    m_errors[size_t(f)] = label;
    return label;
}

// Stacks a labelled line, its hidden error and, when given, a helper text. The line is registered
// in m_lines under the field's number, which is how loading, reading, checking and focusing reach
// it; a field that is never built leaves its slot null.
QWidget *CouponSheet::lineField(CouponField f, const QString &label, QStringView icon, const QString &hint,
                                const QString &helper, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QLineEdit *line = nullptr;
    QWidget *labelled = Kit::labelledLine(label, icon, hint, &line, QStringLiteral("couponField%1").arg(int(f)), column);
    m_lines[size_t(f)] = line;
    layout->addWidget(labelled);
    layout->addWidget(fieldError(f, column));
    if (!helper.isEmpty())
        layout->addWidget(sectionLine(helper, column));
    if (f == CouponField::Discount) {
        // Its label and icon follow the discount type.
        for (QLabel *candidate : labelled->findChildren<QLabel *>()) {
            // The kit hands back only the line, so the label is recognised by the very text passed
            // in, and the icon as the first other label that holds a picture. If the kit's row
            // changes, either pointer may stay unset; setPercent tests both.
            if (candidate->text() == label)
                m_discountLabel = candidate;
            else if (!candidate->pixmap().isNull() && !m_discountIcon)
                m_discountIcon = candidate;
        }
    }
    return column;
}

// The narrow counterpart of lineField for rupee amounts, so that three fit side by side. It fills
// the same slots in m_lines and m_errors, so the rest of the sheet treats both kinds alike. The
// surrounding box draws the outline, hence the bare line inside it.
QWidget *CouponSheet::compactField(CouponField f, const QString &label, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(roleLabel(label, TextRole::FieldLabel, column));
    auto *box = new QFrame(column);
    box->setObjectName(QStringLiteral("couponField%1Box").arg(int(f)));
    Kit::outline(box, Kit::Panel::panel);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 4, 8, 4);
    row->setSpacing(4);
    row->addWidget(roleLabel(QStringLiteral("₹"), TextRole::Muted, box));
    auto *line = new QLineEdit(box);
    line->setObjectName(QStringLiteral("couponField%1").arg(int(f)));
    line->setAccessibleName(label);
    line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setStyleProperty(line, "variant", QStringLiteral("bare"));
    row->addWidget(line, 1);
    m_lines[size_t(f)] = line;
    layout->addWidget(box);
    layout->addWidget(fieldError(f, column));
    // Takes up the spare height, so a column stays at the top when its neighbour grows taller by
    // showing an error.
    layout->addStretch();
    return column;
}

QWidget *CouponSheet::buildGeneralTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 10, 8, 10);
    column->setSpacing(8);
    column->addWidget(Kit::sectionTitle(QStringLiteral("Basic Details"), page));
    column->addWidget(lineField(CouponField::Code, QStringLiteral("Coupon Code"), Icons::tag, QStringLiteral("e.g. SAVE50"),
                                QString(), page));

    // The expiry is picked, never typed.
    auto *expiry = new QWidget(page);
    auto *expiryColumn = new QVBoxLayout(expiry);
    expiryColumn->setContentsMargins(0, 4, 0, 4);
    expiryColumn->setSpacing(4);
    expiryColumn->addWidget(roleLabel(QStringLiteral("Expiry Date"), TextRole::FieldLabel, expiry));
    // The date is not among the fields in m_lines: the button only shows it, and the form holds
    // it. Its text is written by syncPreview, "Select Date" while there is none.
    m_expiryButton = new QPushButton(expiry);
    m_expiryButton->setObjectName(QStringLiteral("expiryDateField"));
    m_expiryButton->setAccessibleName(QStringLiteral("Expiry Date"));
    m_expiryButton->setIcon(QIcon(svgIconPixmap(Icons::calendar, kFieldIcon, Ink::faint(), 2.0)));
    m_expiryButton->setMinimumHeight(44);
    m_expiryButton->setCursor(Qt::PointingHandCursor);
    Kit::asFormField(m_expiryButton);   // drawn as the form's own fields beside it
    // A layout inside the button itself, whose stretch pushes the arrow to the right end while the
    // button goes on drawing its own icon and text.
    auto *drop = new QHBoxLayout(m_expiryButton);
    drop->setContentsMargins(0, 0, 10, 0);
    drop->addStretch();
    drop->addWidget(iconLabel(Icons::dropDown, 20, Ink::faint(), m_expiryButton));
    // The click handler cannot wait for a coroutine, so the picker is started on its own;
    // chooseExpiryDate therefore has to look after its own lifetime.
    connect(m_expiryButton, &QPushButton::clicked, this, [this] { spawn(chooseExpiryDate()); });
    expiryColumn->addWidget(m_expiryButton);
    column->addWidget(expiry);

    auto *description = new QWidget(page);
    auto *descriptionColumn = new QVBoxLayout(description);
    descriptionColumn->setContentsMargins(0, 0, 0, 0);
    descriptionColumn->setSpacing(2);
    descriptionColumn->addWidget(Kit::labelledText(QStringLiteral("Description"), Icons::note,
                                                   QStringLiteral("What does this coupon offer?"), &m_description,
                                                   QStringLiteral("couponDescription"), description));
    // The multi-line box does not come from lineField, so its error label is made by hand. Without
    // it checkFields would have nowhere to show a problem with the description.
    descriptionColumn->addWidget(fieldError(CouponField::Description, description));
    column->addWidget(description);

    column->addSpacing(6);
    column->addWidget(Kit::sectionTitle(QStringLiteral("Options"), page));
    column->addWidget(Kit::toggleCard(QStringLiteral("Free Shipping"), QStringLiteral("Waive delivery charges with this coupon"),
                                      Icons::truck, accent().color(), &m_freeShipping, QStringLiteral("freeShippingSwitch"), page));
    column->addWidget(Kit::toggleCard(QStringLiteral("Universal Coupon"), QStringLiteral("Applies to all products in store"),
                                      Icons::storefront, accent().color(), &m_universal, QStringLiteral("universalSwitch"), page));
    column->addStretch();
    return page;
}

QWidget *CouponSheet::buildRulesTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 10, 8, 10);
    column->setSpacing(8);
    column->addWidget(Kit::sectionTitle(QStringLiteral("Discount Type"), page));
    auto *segments = new QFrame(page);
    segments->setObjectName(QStringLiteral("discountTypeControl"));
    Kit::outline(segments, Kit::Panel::panel, Kit::Fill::quiet);
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(4, 4, 4, 4);
    segmentRow->setSpacing(4);
    // Makes one half of the type control. A click sets the state of both halves through
    // setPercent, so clicking the half already chosen leaves it chosen. The preview is refreshed
    // separately, because setPercent also runs in buildBody before the sheet is ready for it.
    const auto segment = [this, segments, segmentRow](QStringView icon, const QString &text, const QString &name,
                                                       bool percent) {
        auto *button = new Kit::Chip(text, Kit::Role::info, segments);
        button->setObjectName(name);
        button->setMinimumHeight(38);
        button->setIcon(QIcon(svgIconPixmap(icon, 18, accent().color(), 2.0)));
        connect(button, &QPushButton::clicked, this, [this, percent] {
            setPercent(percent);
            syncPreview();
        });
        segmentRow->addWidget(button, 1);
        return button;
    };
    m_fixedButton = segment(Icons::rupee, QStringLiteral("Fixed Amount"), QStringLiteral("fixedTypeButton"), false);
    m_percentButton = segment(Icons::percent, QStringLiteral("Percentage"), QStringLiteral("percentTypeButton"), true);
    if (m_form.isEdit()) {
        // Shown as the coupon holds it: the update carries no type.
        m_fixedButton->setEnabled(false);
        m_percentButton->setEnabled(false);
    }
    column->addWidget(segments);

    column->addSpacing(6);
    column->addWidget(Kit::sectionTitle(QStringLiteral("Discount Value"), page));
    column->addWidget(lineField(CouponField::Discount, QStringLiteral("Amount (₹)"), Icons::rupee, QStringLiteral("e.g. 100"),
                                QString(), page));
    field(CouponField::Discount)->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    column->addSpacing(6);
    column->addWidget(Kit::sectionTitle(QStringLiteral("Spending Rules"), page));
    column->addWidget(sectionLine(QStringLiteral("Set minimum order value and maximum discount cap"), page));
    auto *compact = new QHBoxLayout;
    compact->setSpacing(10);
    compact->addWidget(compactField(CouponField::MinOrder, QStringLiteral("Min Order"), page), 1);
    compact->addWidget(compactField(CouponField::MaxDiscount, QStringLiteral("Max Discount"), page), 1);
    compact->addWidget(compactField(CouponField::MaxAmount, QStringLiteral("Max Amount"), page), 1);
    column->addLayout(compact);
    column->addWidget(infoBox(Icons::info, QStringLiteral("How it works"),
                              QStringLiteral("Customer must spend at least the minimum amount to use this coupon. The "
                                             "discount will be capped at the maximum value."),
                              Kit::Role::info, QStringLiteral("howItWorksBox"), page));
    column->addStretch();
    return page;
}

QWidget *CouponSheet::buildLimitsTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 10, 8, 10);
    column->setSpacing(8);
    column->addWidget(Kit::sectionTitle(QStringLiteral("Usage Limits"), page));
    column->addWidget(sectionLine(QStringLiteral("Control how many times this coupon can be used"), page));
    // The form decides whether the limit exists on this sheet. When it does not, the slots in
    // m_lines and m_errors stay null, and the loops over them skip the field.
    if (m_form.hasField(CouponField::UsageLimit))
        column->addWidget(lineField(CouponField::UsageLimit, QStringLiteral("Total Usage Limit"), Icons::people,
                                    QStringLiteral("e.g. 1000"),
                                    QStringLiteral("Maximum times this coupon can be redeemed overall"), page));
    if (m_form.hasField(CouponField::PerUserLimit))
        column->addWidget(lineField(CouponField::PerUserLimit, QStringLiteral("Per User Limit"), Icons::person,
                                    QStringLiteral("e.g. 1"),
                                    QStringLiteral("How many times each customer can use this coupon"), page));
    column->addWidget(lineField(CouponField::ItemLimit, QStringLiteral("Item Limit"), Icons::inventoryBox, QStringLiteral("e.g. 3"),
                                QStringLiteral("Max quantity of items this coupon applies to"), page));
    // Reaches back to the lines of the other tabs as well. The hint is added to those already set
    // and only suggests a keyboard; what was typed is judged by the form's check.
    for (QLineEdit *line : m_lines)
        if (line)
            line->setInputMethodHints(line->inputMethodHints() | Qt::ImhFormattedNumbersOnly);
    // The code is free text, so the number hint that the loop above has just given it is taken off
    // again. This has to stay after the loop.
    field(CouponField::Code)->setInputMethodHints(Qt::ImhNone);
    // Only a new coupon gets this switch. On the edit sheet m_individualUse is never assigned a
    // widget, and readFields tests for that.
    if (!m_form.isEdit()) {
        column->addSpacing(6);
        column->addWidget(Kit::sectionTitle(QStringLiteral("Restrictions"), page));
        column->addWidget(Kit::toggleCard(QStringLiteral("Individual Use Only"),
                                          QStringLiteral("Cannot be combined with other coupons"), Icons::crossedCircle,
                                          accent().color(), &m_individualUse, QStringLiteral("individualUseSwitch"), page));
    }
    column->addWidget(infoBox(Icons::lightbulb, QStringLiteral("Tip"),
                              QStringLiteral("Setting strict limits prevents coupon abuse and protects your margins."),
                              Kit::Role::warning, QStringLiteral("tipBox"), page));
    column->addStretch();
    return page;
}

// Writes the type into the form first, since discountLabel and discountHint answer from it. For a
// percentage the field then reads "Percentage (%)" with the hint "e.g. 15", for a fixed amount
// "Amount (₹)" with "e.g. 100". The text already typed is kept, so 100 rupees becomes 100 percent.
void CouponSheet::setPercent(bool percent)
{
    m_form.setPercent(percent);
    m_fixedButton->setChecked(!percent);
    m_percentButton->setChecked(percent);
    if (m_discountLabel)
        m_discountLabel->setText(m_form.discountLabel());
    if (m_discountIcon)
        m_discountIcon->setPixmap(svgIconPixmap(percent ? Icons::percent : Icons::rupee, kFieldIcon,
                                                Ink::faint(), m_discountIcon->devicePixelRatioF()));
    field(CouponField::Discount)->setPlaceholderText(m_form.discountHint());
    // A screen reader has to hear the new meaning too, as the visible label is a separate widget.
    field(CouponField::Discount)->setAccessibleName(m_form.discountLabel());
}

// Copies the widgets into the form, one way only. A field without a widget keeps the text the form
// was created with. The discount type and the expiry are missing here on purpose of no copy being
// needed: setPercent and chooseExpiryDate write them directly.
void CouponSheet::readFields()
{
    for (int i = 0; i < CouponForm::kFieldCount; ++i)
        if (QLineEdit *line = field(CouponField(i)))
            m_form.setText(CouponField(i), line->text());
    m_form.setText(CouponField::Description, m_description->toPlainText());
    m_form.freeShipping = m_freeShipping->isChecked();
    m_form.universal = m_universal->isChecked();
    // The pointer is tested first because the edit sheet has no such switch; there the value
    // always becomes false.
    m_form.individualUse = m_individualUse && m_individualUse->isChecked();
}

// Brings the form up to date and then redraws everything that depends on it, including the text of
// the expiry button on the General tab. It runs on every change of a line, so it must not set the
// text of a line itself, or it would call itself again.
void CouponSheet::syncPreview()
{
    readFields();
    m_previewCode->setText(m_form.previewCode());
    const QString status = m_form.previewStatus();
    m_previewStatus->setText(status);
    // The tint hangs on the exact word that previewStatus returns. "New" and "Active" both come
    // out positive; a changed wording of "Expired" would too unless it is changed here as well.
    const Kit::Role statusRole = status == QStringLiteral("Expired") ? Kit::Role::negative : Kit::Role::positive;
    m_previewStatus->setTint(Kit::Tone(statusRole, Kit::Shade::bright));
    m_previewDiscount->setText(m_form.previewDiscount());
    setPreviewChip(m_previewMinimum, m_form.previewMinimum(), false);
    setPreviewChip(m_previewDate, m_form.previewDate(), m_form.expiryHasPassed());
    const QString date = m_form.expiryDateText();
    m_expiryButton->setText(date.isEmpty() ? QStringLiteral("Select Date") : date);
}

// Shows all problems at once, each under its own field, but moves the focus only to the first. If
// Discount and Item Limit are both wrong, both messages appear and the Rules tab opens at the
// discount. The missing date is not part of this check; prepareSave of the create sheet asks for
// it.
bool CouponSheet::checkFields()
{
    readFields();
    // Old messages go first, so a field corrected since the last attempt does not keep its error.
    // Slots of fields this sheet lacks are null.
    for (QLabel *label : m_errors)
        if (label)
            label->hide();
    const QList<CouponForm::Problem> problems = m_form.check();
    for (const CouponForm::Problem &problem : problems) {
        // Used without a null test, so the form's check may only name fields that this sheet has
        // built.
        QLabel *label = errorLabel(problem.field);
        label->setText(problem.message);
        label->show();
    }
    if (problems.isEmpty())
        return true;
    const CouponField first = problems.first().field;
    // The tab is turned before the focus is set, so that the field receiving it is on the visible
    // page.
    m_tabs->setCurrentIndex(int(CouponForm::tabOf(first)));
    if (first == CouponField::Description)
        m_description->setFocus(Qt::OtherFocusReason);
    else
        field(first)->setFocus(Qt::OtherFocusReason);
    return false;
}

QCoro::Task<> CouponSheet::chooseExpiryDate()
{
    // The sheet can be closed and destroyed while the picker is open. The guard is taken before
    // the wait and tested after it, ahead of any use of a member.
    QPointer<CouponSheet> self(this);
    const std::optional<QDate> picked =
        co_await pickDate(this, m_form.pickerStartDate(), m_form.firstPickableDate(), CouponForm::lastPickableDate(),
                          QStringLiteral("Expiry Date"));
    // A picker left without a choice changes nothing: the expiry held so far stays.
    if (!self || !picked)
        co_return;
    m_form.chooseExpiryDate(*picked);
    syncPreview();
}

QCoro::Task<bool> CouponSheet::openSheet(QWidget *context, CouponSheet *sheet)
{
    OverlayHost *host = OverlayHost::of(context);
    // Without an overlay host nothing would ever take over the sheet, which was created without a
    // parent, so it is deleted here and the caller hears "not saved".
    if (!host) {
        delete sheet;
        co_return false;
    }
    const BottomSheetOptions sheetOptions{
        .maxHeightFraction = kSheetHeight, .maxWidth = kSheetWidth, .objectName = QStringLiteral("couponSheet")};
    const std::optional<QVariant> result = co_await host->showBottomSheet(sheet, sheetOptions);
    // Only a real boolean true counts as saved. The type is tested first because QVariant also
    // converts other values, so that a text such as "yes" would pass as true; a sheet closed
    // without a result gives false.
    co_return result && result->typeId() == QMetaType::Bool && result->toBool();
}

// ---- create ----

CreateCouponBottomSheet::CreateCouponBottomSheet(QString storeId, CouponForm::Clock clock, QWidget *parent)
    : CouponSheet(CouponForm::forCreate(std::move(storeId), std::move(clock)), QStringLiteral("Create Coupon"),
                  QStringLiteral("Create"), {.saveInHeader = true, .waitSpinner = true}, parent)
{
    setObjectName(QStringLiteral("CreateCouponBottomSheet"));
    // Called here rather than in the base constructor; by now the base holds the create form,
    // which the tabs ask which fields and switches to build.
    buildBody();
}

QCoro::Task<bool> CreateCouponBottomSheet::open(QWidget *context, QString storeId)
{
    // Not a coroutine itself: the sheet is built at once and the task of openSheet is passed on.
    // No clock is given, so the form gets an empty one.
    return openSheet(context, new CreateCouponBottomSheet(std::move(storeId)));
}

std::variant<QString, FormDialog::Saving> CreateCouponBottomSheet::prepareSave()
{
    // A wrong field says so under itself.
    if (!checkFields())
        return QString();
    // The date has no error label of its own, so its message is returned as text. It is asked for
    // only once the fields pass, so a user with both kinds of mistakes sees the field errors
    // first.
    if (m_form.missingDate())
        return QStringLiteral("Please select an expiry date");
    QPointer<QWidget> self(this);
    // The body is built now, straight after checkFields has read the widgets, and kept in the
    // closure. What is typed or ticked while the save runs no longer changes what is sent.
    std::function<QCoro::Task<bool>(const WritePass &)> send = [body = m_form.createBody()](const WritePass &pass) mutable {
        return CouponsApi::createCoupon(pass, body);
    };
    // Captures the guarded pointer instead of the sheet itself, so the save can finish even when
    // the sheet is gone.
    return Saving([self, send](const WritePass &pass) {
        return saveCoupon(pass, send, self, QStringLiteral("Coupon Created Successfully"),
                          QStringLiteral("Failed to create coupon"));
    });
}

// ---- edit ----

EditCouponBottomSheet::EditCouponBottomSheet(const Coupon &coupon, CouponForm::Clock clock, QWidget *parent)
    : CouponSheet(CouponForm::forEdit(coupon, std::move(clock)), QStringLiteral("Edit Coupon"),
                  QStringLiteral("Save Changes"),
                  {.saveIcon = Icons::check, .subtitle = QStringLiteral("Update your coupon details"),
                   .closeButton = true, .waitSpinner = true},
                  parent)
{
    setObjectName(QStringLiteral("EditCouponBottomSheet"));
    // The edit mark stands before the title.
    auto *tile = new QFrame(this);
    tile->setObjectName(QStringLiteral("editTile"));
    tile->setFixedSize(44, 44);
    Kit::ground(tile, Kit::Panel::panel, Kit::Role::info);
    auto *tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(iconLabel(Icons::edit, 22, accent().color(), tile), 0, Qt::AlignCenter);
    // Index 0 puts the tile ahead of what the base dialog has already placed in the header.
    headerLayout()->insertWidget(0, tile);
    headerLayout()->setSpacing(12);
    closeButton()->setObjectName(QStringLiteral("closeSheetButton"));
    buildBody();
}

QCoro::Task<bool> EditCouponBottomSheet::open(QWidget *context, Coupon coupon)
{
    return openSheet(context, new EditCouponBottomSheet(coupon));
}

// Follows the create sheet's path with two differences: a missing date does not stop it, and the
// coupon's id travels beside the data instead of inside a create body.
std::variant<QString, FormDialog::Saving> EditCouponBottomSheet::prepareSave()
{
    if (!checkFields())
        return QString();
    QPointer<QWidget> self(this);
    // Id and data are both taken by value at this moment, so the request depends neither on the
    // sheet nor on later typing.
    std::function<QCoro::Task<bool>(const WritePass &)> send = [id = Json(toStd(m_form.couponId())),
                                                                 data = m_form.updateData()](const WritePass &pass) {
        return CouponsApi::updateCoupon(pass, id, data);
    };
    return Saving([self, send](const WritePass &pass) {
        // The empty text keeps saveCoupon from showing a snack bar after a successful update; a
        // failure still has its words.
        return saveCoupon(pass, send, self, QString(), QStringLiteral("Failed to update"));
    });
}
