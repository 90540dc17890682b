/*
 * Builds the sheet's widgets once, in the constructor, and keeps what is typed in m_form rather
 * than in the widgets. Each input writes its text to the form, and the form's changed signal
 * brings the preview card up to date and, after the first press of "Create", the error texts too.
 * Pressing "Create" leads to prepareSave(), which either shows the problems and hands back no job,
 * or returns a Saving job made from the form's registration(). That job may outlast the sheet, so
 * it reaches the sheet only through a QPointer.
 */
#include "parties/create_supplier_bottom_sheet.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/tone.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include "ui/kit/control_look.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

using Field = NewSupplierForm::Field;

namespace {
// The sheet pointer and send are taken by value, so the coroutine keeps its own copies while it
// waits. The pass is only a reference and has to outlive the task.
QCoro::Task<std::optional<QString>> addSupplier(const WritePass &pass, QPointer<QWidget> sheet,
                                                NewSupplierForm::Send send)
{
    // No value means the supplier was accepted; a text is the refusal, passed on unchanged to
    // whoever awaits the task.
    const std::optional<QString> refused = co_await send(pass);
    // The sheet can be destroyed during the wait. The QPointer is then null and the message is
    // left out, but the result is still returned.
    if (!refused && sheet)
        showSnackMessage(sheet, QStringLiteral("Supplier Added Successfully"), SnackKind::Success);
    co_return refused;
}
} // namespace

// The order matters here: m_form comes first because the inputs connect to it, and the two update
// calls come last because they touch the labels, the chip and the GST widgets built in between.
CreateSupplierBottomSheet::CreateSupplierBottomSheet(QString storeId, QWidget *parent)
    : FormDialog(Shape::Sheet, QStringLiteral("supplier"), QStringLiteral("New Supplier"), QStringLiteral("Create"),
                 {.saveInHeader = true, .boldTitle = true}, parent)
{
    setObjectName(QStringLiteral("createSupplierSheet"));
    m_form = new NewSupplierForm(std::move(storeId), this);
    // The preview and the tabs stay under the header; the tab's fields scroll.
    QVBoxLayout *fixed = fixedLayout();
    QVBoxLayout *layout = formLayout();

    // The preview card follows the name and the city as they are typed.
    m_preview = new QFrame(this);
    m_preview->setObjectName(QStringLiteral("supplierPreview"));
    Kit::outline(m_preview, Kit::Panel::panel, Kit::Fill::page);
    auto *previewRow = new QHBoxLayout(m_preview);
    previewRow->setContentsMargins(14, 12, 14, 12);
    previewRow->setSpacing(12);
    previewRow->addWidget(iconLabel(Icons::store, 28, Kit::Tone(Kit::Role::accent).color(), m_preview));
    auto *previewText = new QVBoxLayout;
    previewText->setSpacing(2);
    m_previewName = new QLabel(m_preview);
    m_previewName->setObjectName(QStringLiteral("previewName"));
    QFont nameFont = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    nameFont.setWeight(QFont::Bold);
    m_previewName->setFont(nameFont);
    // An explicit minimum replaces the label's own, which is the full width of its text; a long
    // name therefore does not force the card wider.
    m_previewName->setMinimumWidth(40);
    previewText->addWidget(m_previewName);
    auto *cityRow = new QHBoxLayout;
    cityRow->setSpacing(4);
    cityRow->addWidget(iconLabel(Icons::locationPin, 14, Ink::muted(), m_preview));
    m_previewCity = roleLabel(QString(), TextRole::Muted, m_preview);
    m_previewCity->setObjectName(QStringLiteral("previewCity"));
    cityRow->addWidget(m_previewCity, 1);
    previewText->addLayout(cityRow);
    previewRow->addLayout(previewText, 1);
    m_gstChip = new QLabel(QStringLiteral("GST"), m_preview);
    m_gstChip->setObjectName(QStringLiteral("gstChip"));
    Kit::asBadge(m_gstChip, Kit::Role::positive, Kit::BadgeGround::fill);
    previewRow->addWidget(m_gstChip);
    fixed->addWidget(m_preview);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("supplierTabs"));
    m_tabs->addTab(QStringLiteral("Profile"));
    // A tab reads "&" as a mnemonic mark: doubled, it shows itself.
    m_tabs->addTab(QStringLiteral("Business && GST"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    fixed->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    auto *profile = new QWidget(m_pages);
    auto *profileGrid = new QGridLayout(profile);
    profileGrid->setContentsMargins(0, 0, 0, 0);
    profileGrid->setHorizontalSpacing(12);
    profileGrid->setVerticalSpacing(10);
    profileGrid->addWidget(fieldBox(Field::Name, QStringLiteral("Supplier Name"), QStringLiteral("Enter business name"), profile),
                           0, 0, 1, 2);
    // Side by side at the top of their row: a "Required" under one leaves the two fields in line.
    profileGrid->addWidget(fieldBox(Field::Phone, QStringLiteral("Phone Number"), QStringLiteral("Contact number"), profile), 1, 0,
                           Qt::AlignTop);
    profileGrid->addWidget(fieldBox(Field::City, QStringLiteral("City"), QStringLiteral("e.g. Mumbai"), profile), 1, 1,
                           Qt::AlignTop);
    profileGrid->addWidget(fieldBox(Field::Email, QStringLiteral("Email Address"), QStringLiteral("supplier@example.com"), profile),
                           2, 0, 1, 2);
    profileGrid->addWidget(fieldBox(Field::Area, QStringLiteral("Address Area / Street"), QStringLiteral("Full address details"),
                                    profile),
                           3, 0, 1, 2);
    profileGrid->setColumnStretch(0, 1);
    profileGrid->setColumnStretch(1, 1);
    // Row 4 holds no widget. It takes the spare height, so the fields stay together at the top
    // when the stack is taller than this page needs.
    profileGrid->setRowStretch(4, 1);
    m_pages->addWidget(profile);

    auto *business = new QWidget(m_pages);
    auto *businessLayout = new QVBoxLayout(business);
    businessLayout->setContentsMargins(0, 0, 0, 0);
    businessLayout->setSpacing(12);
    m_gstCard = new QFrame(business);
    m_gstCard->setObjectName(QStringLiteral("gstCard"));
    auto *gstLayout = new QVBoxLayout(m_gstCard);
    gstLayout->setContentsMargins(14, 12, 14, 12);
    auto *switchRow = new QHBoxLayout;
    auto *switchLabel = new QLabel(QStringLiteral("GST Registered"), m_gstCard);
    switchRow->addWidget(switchLabel, 1);
    m_gstSwitch = new ToggleSwitch(m_gstCard);
    m_gstSwitch->setObjectName(QStringLiteral("gstSwitch"));
    m_gstSwitch->setAccessibleName(QStringLiteral("GST Registered"));
    // The switch only tells the form. The chip and the GST fields are shown by updatePreview(),
    // which reads the state back from the form.
    connect(m_gstSwitch, &QAbstractButton::toggled, this, [this](bool on) { m_form->setGstRegistered(on); });
    switchRow->addWidget(m_gstSwitch);
    gstLayout->addLayout(switchRow);
    m_gstFields = new QWidget(m_gstCard);
    auto *gstFieldsLayout = new QVBoxLayout(m_gstFields);
    gstFieldsLayout->setContentsMargins(0, 0, 0, 0);
    gstFieldsLayout->addWidget(fieldBox(Field::GstIn, QStringLiteral("GSTIN"), QStringLiteral("Enter 15-digit GSTIN"), m_gstFields));
    auto *typeLabel = roleLabel(QStringLiteral("Registration Type"), TextRole::FieldLabel, m_gstFields);
    gstFieldsLayout->addWidget(typeLabel);
    m_typeBox = new QComboBox(m_gstFields);
    m_typeBox->setObjectName(QStringLiteral("registrationTypeBox"));
    m_typeBox->setAccessibleName(QStringLiteral("Registration Type"));
    m_typeBox->addItems(NewSupplierForm::registrationTypes());
    m_typeBox->setMinimumHeight(40);
    typeLabel->setBuddy(m_typeBox);
    // textActivated fires only when the user picks an item, so filling the box with addItems sends
    // nothing to the form.
    connect(m_typeBox, &QComboBox::textActivated, m_form, &NewSupplierForm::setRegistrationType);
    gstFieldsLayout->addWidget(m_typeBox);
    gstLayout->addWidget(m_gstFields);
    businessLayout->addWidget(m_gstCard);
    auto *placeRow = new QHBoxLayout;
    placeRow->setSpacing(12);
    placeRow->addWidget(fieldBox(Field::State, QStringLiteral("State"), QStringLiteral("e.g. Maharashtra"), business), 1,
                        Qt::AlignTop);
    placeRow->addWidget(fieldBox(Field::Pincode, QStringLiteral("Pincode"), QStringLiteral("e.g. 400001"), business), 1,
                        Qt::AlignTop);
    businessLayout->addLayout(placeRow);
    businessLayout->addStretch(1);
    m_pages->addWidget(business);
    layout->addWidget(m_pages);
    // Tab and page are matched by index alone: 0 is the profile, 1 the business page. Tabs and
    // pages have to be added in the same order, and prepareSave() counts on these numbers too.
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);

    connect(m_form, &NewSupplierForm::changed, this, [this]() {
        updatePreview();
        if (m_checked)
            showProblems();
    });
    // The inputs must exist by now, since fieldBox() fills m_fields. The address area is named
    // through m_area because it is not in that map.
    setTabOrder(m_fields.value(Field::Name), m_fields.value(Field::Phone));
    setTabOrder(m_fields.value(Field::Phone), m_fields.value(Field::City));
    setTabOrder(m_fields.value(Field::City), m_fields.value(Field::Email));
    setTabOrder(m_fields.value(Field::Email), m_area);
    setFocusPolicy(Qt::TabFocus);
    // Focus given to the sheet itself lands in the name field.
    setFocusProxy(m_fields.value(Field::Name));
    updatePreview();
    showProblems();
}

// Makes one caption, input and hidden error label, stacked in a box that the caller places. The
// input is connected to the form and recorded on the way: the address area in m_area, the others
// in m_fields, and the error label in m_errors, where showProblems() finds it.
QWidget *CreateSupplierBottomSheet::fieldBox(Field field, const QString &label, const QString &hint, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const bool required = NewSupplierForm::isRequired(field, true);
    auto *caption = new QLabel(box);
    caption->setTextFormat(Qt::RichText);
    const QString star = QStringLiteral(" <span style=\"color:%1\">*</span>")
                             .arg(Kit::Tone(Kit::Role::negative, Kit::Shade::deep).color().name());
    // The caption is rich text because of the coloured star, so the label is escaped to keep a "&"
    // or "<" in it from being read as markup.
    caption->setText(label.toHtmlEscaped() + (required ? star : QString()));
    setTextRole(caption, TextRole::FieldLabel);
    layout->addWidget(caption);
    QWidget *input = nullptr;
    if (field == Field::Area) {
        m_area = new QPlainTextEdit(box);
        m_area->setObjectName(QStringLiteral("areaField"));
        m_area->setPlaceholderText(hint);
        // Tab moves on to the next field instead of typing a tab character into the address.
        m_area->setTabChangesFocus(true);
        // Room for two lines plus 20 pixels for the frame and margins: a line spacing of 18 gives
        // 56.
        m_area->setFixedHeight(m_area->fontMetrics().lineSpacing() * 2 + 20);
        connect(m_area, &QPlainTextEdit::textChanged, this, [this]() { m_form->setText(Field::Area, m_area->toPlainText()); });
        input = m_area;
    } else {
        auto *edit = new QLineEdit(box);
        // Indexed by the field's numeric value, so the order has to follow the Field enum, and a
        // new field needs its name at the matching place. The "areaField" entry only holds its
        // place, as Area takes the branch above.
        static const char *const names[] = {"nameField", "phoneField", "cityField", "emailField",
                                            "areaField", "gstinField", "stateField", "pincodeField"};
        edit->setObjectName(QString::fromLatin1(names[field]));
        edit->setPlaceholderText(hint);
        edit->setMinimumHeight(40);
        // These are hints for an input method such as an on-screen keyboard; they do not filter
        // what a hardware keyboard types.
        if (field == Field::Phone)
            edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        else if (field == Field::Email)
            edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        else if (field == Field::Pincode)
            edit->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &text) { m_form->setText(field, text); });
        // Only the single-line fields get this; in the address area Return starts a new line.
        saveOnReturn(edit);
        m_fields.insert(field, edit);
        input = edit;
    }
    // The plain label is used, so a screen reader does not meet the markup of the star.
    input->setAccessibleName(label);
    Kit::asFormField(input);
    caption->setBuddy(input);
    layout->addWidget(input);
    auto *error = roleLabel(QString(), TextRole::Error, box);
    error->setObjectName(QStringLiteral("fieldError"));
    error->hide();
    m_errors.insert(field, error);
    layout->addWidget(error);
    return box;
}

void CreateSupplierBottomSheet::updatePreview()
{
    const QString name = m_form->text(Field::Name);
    const QString city = m_form->text(Field::City);
    const QString shownName = name.isEmpty() ? QStringLiteral("Supplier Name") : name;
    // Measured with the label's own font, so the font has to be set before this runs. A name 500
    // pixels wide is cut to fit 420 and ends in an ellipsis; a shorter one stays whole.
    m_previewName->setText(m_previewName->fontMetrics().elidedText(shownName, Qt::ElideRight, 420));
    m_previewCity->setText(city.isEmpty() ? QStringLiteral("Location not set") : city);
    m_gstChip->setVisible(m_form->isGstRegistered());
    // Hides the GSTIN, its error and the registration type together. Hiding clears nothing, so the
    // typed GSTIN is there again when the switch goes back on.
    m_gstFields->setVisible(m_form->isGstRegistered());
    Kit::outline(m_gstCard, Kit::Panel::panel, m_form->isGstRegistered() ? Kit::Fill::page : Kit::Fill::surface);
}

void CreateSupplierBottomSheet::showProblems()
{
    // Before the first press the map is empty, so every label is blanked and hidden.
    const QMap<Field, QString> problems = m_checked ? m_form->problems() : QMap<Field, QString>();
    for (auto it = m_errors.cbegin(); it != m_errors.cend(); ++it) {
        // A field without a problem yields an empty text, which hides its label. With only City in
        // the map, City's message shows and a message left under Name from an earlier check goes
        // away.
        const QString message = problems.value(it.key());
        it.value()->setText(message);
        it.value()->setVisible(!message.isEmpty());
    }
}

std::variant<QString, FormDialog::Saving> CreateSupplierBottomSheet::prepareSave()
{
    // Set before showProblems(), which would otherwise show nothing. It stays set, so from now on
    // the messages follow each change of the form.
    m_checked = true;
    showProblems();
    const QMap<Field, QString> problems = m_form->problems();
    if (!problems.isEmpty()) {
        // The first tab that holds a wrong field comes forward; the fields say what is wrong.
        const bool onProfile = problems.contains(Field::Name) || problems.contains(Field::City);
        // Problems in City and Pincode open tab 0; one in Pincode alone opens tab 1.
        m_tabs->setCurrentIndex(onProfile ? 0 : 1);
        return QString();
    }
    QPointer<QWidget> self(this);
    // registration() is called now, while the form surely exists, not when the job runs. The
    // lambda is no coroutine itself: it passes its captures by value into addSupplier(), so the
    // task does not depend on the lambda staying alive.
    return Saving([self, send = m_form->registration()](const WritePass &pass) { return addSupplier(pass, self, send); });
}
