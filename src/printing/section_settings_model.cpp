/*
 * Maps a section's id to the controls that edit its options and holds the edited copy. Each
 * control carries an option key, under which the value is read with switchValue() or
 * selectorValue() and written with the matching setter. A text control starts from initialText()
 * instead. The setters change only m_edited, so the caller has to take editedSection() for an edit
 * to have any effect.
 */
#include "printing/section_settings_model.h"
#include "printing/present_member.h"

// The keys must match those in the section options exactly, since a setter given a different
// spelling would add a new option and leave the existing one untouched.
QList<SectionSettingsModel::Control> SectionSettingsModel::controlsFor(const QString &id)
{
    using K = Control::Kind;
    // These helpers fill Control by position: kind, label, key, choices, hint.
    const auto sw = [](const char *label, const char *key) { return Control{K::Switch, QString::fromUtf8(label), QLatin1String(key), {}, {}}; };
    const auto sel = [](const char *label, const char *key, QStringList choices) {
        return Control{K::Selector, QString::fromUtf8(label), QLatin1String(key), std::move(choices), {}};
    };
    const auto txt = [](const char *label, const char *key, const char *hint) {
        return Control{K::Text, QString::fromUtf8(label), QLatin1String(key), {}, QString::fromUtf8(hint)};
    };
    const QStringList sizes{QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large")};
    if (id == QLatin1String("store_name"))
        return {sw("Show Address", "showAddress"), sw("Show Phone", "showPhone"), sw("Show GST Number", "showGST")};
    if (id == QLatin1String("store_logo"))
        return {sel("Logo Size", "size", sizes)};
    if (id == QLatin1String("bill_info"))
        return {sw("Show Bill Number", "showBillNo"), sw("Show Token Number", "showTokenNo"), sw("Show Date/Time", "showDate")};
    if (id == QLatin1String("customer_info"))
        return {sw("Show Customer Name", "showName"), sw("Show Phone", "showPhone")};
    if (id == QLatin1String("products_table"))
        return {sw("Show Table Header", "showHeader"), sw("Show Unit Price", "showUnitPrice"),
                sw("Show Tax Details", "showTax"), sel("Display Format", "format", {QStringLiteral("compact"), QStringLiteral("detailed")})};
    if (id == QLatin1String("qr_code"))
        return {sel("QR Size", "size", sizes),
                sel("Position", "position", {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")})};
    if (id == QLatin1String("footer_message") || id == QLatin1String("kot_footer"))
        return {txt("Footer Text", "text", "Enter footer message...")};
    if (id == QLatin1String("kot_header"))
        return {txt("Header Title", "title", "e.g. KITCHEN TICKET"), sw("Bold Text", "showBold")};
    if (id == QLatin1String("order_info"))
        return {sw("Show Order ID", "showOrderId"), sw("Show Customer Name", "showCustomerName"),
                sw("Show Date/Time", "showDate"), sw("Show Table Number", "showTableNo")};
    if (id == QLatin1String("items_list"))
        return {sw("Show Quantity", "showQuantity"), sw("Show Price", "showPrice"), sw("Show Notes", "showNotes"),
                sel("Font Size", "fontSize", {QStringLiteral("small"), QStringLiteral("normal"), QStringLiteral("large")})};
    // Sections such as cart_totals and grand_total end up here.
    return {};
}

QString SectionSettingsModel::choiceLabel(const QString &choice)
{
    return choice.isEmpty() ? choice : choice.left(1).toUpper() + choice.mid(1);
}

// The starting text is taken once, and later setText() calls don't change it. A fallback is only
// shown: the title enters the options when setText() is called.
SectionSettingsModel::SectionSettingsModel(const ReceiptSection &section) : m_edited(section)
{
    const auto text = [&](const char *key, const QString &fallback) {
        const Json *v = presentMember(m_edited.options, key);
        return v ? jsonText(*v) : fallback;
    };
    if (m_edited.id == QLatin1String("footer_message") || m_edited.id == QLatin1String("kot_footer"))
        m_initialText = text("text", QString());
    else if (m_edited.id == QLatin1String("kot_header"))
        m_initialText = text("title", QStringLiteral("KITCHEN TICKET"));
}

bool SectionSettingsModel::switchValue(const QString &key) const
{
    // The temporary UTF-8 key lives until the end of this statement, long enough for the lookup.
    const Json *v = presentMember(m_edited.options, key.toUtf8().constData());
    if (!v)
        return true;
    return v->is_boolean() ? v->get<bool>() : jsonText(*v) == QLatin1String("true");
}

void SectionSettingsModel::setSwitch(const QString &key, bool on)
{
    // Adds the key if it is missing and replaces a value of any type, so a stored text becomes a
    // boolean. The options must be an object, as the defaults and fromJson() ensure.
    m_edited.options[toStd(key)] = on;
}

QString SectionSettingsModel::selectorValue(const Control &control) const
{
    if (const Json *v = presentMember(m_edited.options, control.key.toUtf8().constData()))
        return jsonText(*v);
    // The first choice is the fallback, so the order of choices matters: without a "format",
    // products_table shows "compact". A stored value outside the choices is returned as it is.
    return control.choices.value(0);
}

void SectionSettingsModel::setSelector(const QString &key, const QString &choice)
{
    m_edited.options[toStd(key)] = toStd(choice);
}

// An empty title is stored rather than removed, so a model made from that section later does not
// fall back to "KITCHEN TICKET".
void SectionSettingsModel::setText(const QString &key, const QString &text)
{
    m_edited.options[toStd(key)] = toStd(text);
}
