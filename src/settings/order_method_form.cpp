/*
 * Holds an order method's six numbers as typed text, checks them and builds the JSON for creating
 * or updating the method. The defaults, labels(), keys() and m_texts are parallel lists indexed by
 * Field, so a new or moved field must change in all of them. Check problem() before building a
 * body, because amount() reads unparsable text as 0.
 */
#include "settings/order_method_form.h"
#include "core/format.h"
#include <QRegularExpression>

namespace {
const std::array<const char *, OrderMethodForm::kFieldCount> kDefaults{"0", "0", "0", "0", "500", "10"};
}

const QStringList &OrderMethodForm::labels()
{
    static const QStringList list{QStringLiteral("Base Price"), QStringLiteral("Cost / KM"),
                                  QStringLiteral("Cost / Min"), QStringLiteral("Min Order"),
                                  QStringLiteral("Max Order"),  QStringLiteral("Max Range (KM)")};
    return list;
}

const QStringList &OrderMethodForm::keys()
{
    static const QStringList list{QStringLiteral("base_price"),      QStringLiteral("charges_per_km"),
                                  QStringLiteral("charges_per_min"), QStringLiteral("min_order_value"),
                                  QStringLiteral("max_order_value"), QStringLiteral("max_delivery_range_in_km")};
    return list;
}

OrderMethodForm::OrderMethodForm()
{
    for (int f = 0; f < kFieldCount; ++f)
        m_texts[f] = QLatin1String(kDefaults[f]);
}

OrderMethodForm OrderMethodForm::forMethod(const Json &method)
{
    OrderMethodForm form;
    form.m_editing = true;
    // Anything but an object yields an editing form with the defaults and no id.
    if (!method.is_object())
        return form;
    // Kept as Json, so updateBody sends the id back with its original type.
    form.m_methodId = method.value("id", Json());
    for (int f = 0; f < kFieldCount; ++f) {
        const auto it = method.find(toStd(keys()[f]));
        // A missing or null value keeps its default: without max_order_value the form shows 500.
        if (it != method.end() && !it->is_null())
            form.m_texts[f] = jsonText(*it);
    }
    const auto chosen = method.find("order_method_template_id");
    if (chosen != method.end() && !chosen->is_null())
        form.m_templateId = jsonText(*chosen);
    return form;
}

QString OrderMethodForm::fieldError(Field field) const
{
    // Takes "12", "12.", "12.5" and ".5"; refuses empty text, a lone ".", "-5" and "1e3".
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(m_texts[field].trimmed()).hasMatch() ? QString() : QLatin1String(kNotANumber);
}

QString OrderMethodForm::problem() const
{
    // Reports the first bad field in list order; the template is checked last, and just for a new
    // method.
    for (int f = 0; f < kFieldCount; ++f)
        if (!fieldError(Field(f)).isEmpty())
            return labels()[f] + QStringLiteral(": ") + QLatin1String(kNotANumber);
    if (!m_editing && m_templateId.isEmpty())
        return QLatin1String(kNoTemplate);
    return {};
}

double OrderMethodForm::amount(Field field) const
{
    const double typed = m_texts[field].trimmed().toDouble();
    // The price and the order values are amounts, sent in paise; the charges per km and per minute
    // are rates and the range a distance: as typed.
    const bool rupees = field == BasePrice || field == MinOrder || field == MaxOrder;
    return rupees ? Format::money(typed) : typed;
}

Json OrderMethodForm::createBody(const QString &storeId) const
{
    Json data = Json::object();
    data["base_price"] = amount(BasePrice);
    data["order_method_template_id"] = toStd(m_templateId);
    // Starts after BasePrice, which is already written above.
    for (int f = CostPerKm; f < kFieldCount; ++f)
        data[toStd(keys()[f])] = amount(Field(f));
    return Json{{"store_id", toStd(storeId)}, {"create", true}, {"view", false}, {"order_method_creation_data", data}};
}

Json OrderMethodForm::updateBody(const QString &storeId) const
{
    Json data = Json::object();
    for (int f = 0; f < kFieldCount; ++f)
        data[toStd(keys()[f])] = amount(Field(f));
    // Left out when empty, so the update carries no blank template id.
    if (!m_templateId.isEmpty())
        data["order_method_template_id"] = toStd(m_templateId);
    return Json{{"store_id", toStd(storeId)}, {"order_method_id", m_methodId}, {"data_to_be_updated", data}};
}
