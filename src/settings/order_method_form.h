#pragma once
#include "core/json.h"
#include <QString>
#include <QStringList>
#include <array>

// The order method sheet without a window: six amounts as typed, the chosen template and whether an
// existing method is edited. An amount is sent only when it reads as one (digits, at most one
// decimal point); nothing typed is ever sent as 0.
class OrderMethodForm
{
public:
    enum Field { BasePrice, CostPerKm, CostPerMin, MinOrder, MaxOrder, MaxRange, kFieldCount };
    // "Base Price", "Cost / KM", "Cost / Min", "Min Order", "Max Order", "Max Range (KM)".
    static const QStringList &labels();
    // "base_price", "charges_per_km", "charges_per_min", "min_order_value", "max_order_value",
    // "max_delivery_range_in_km".
    static const QStringList &keys();
    static constexpr const char *kNoTemplate = "Please select a template name";
    static constexpr const char *kNotANumber = "Enter a number";

    // A new method: "0", "0", "0", "0", "500", "10", no template.
    OrderMethodForm();
    // An existing method: each amount in its plain text form, a missing or null one as for a new
    // method; the template from "order_method_template_id".
    static OrderMethodForm forMethod(const Json &method);

    bool isEditing() const { return m_editing; }
    const Json &methodId() const { return m_methodId; }
    QString text(Field field) const { return m_texts[field]; }
    void setText(Field field, const QString &text) { m_texts[field] = text; }
    QString templateId() const { return m_templateId; }   // empty: none chosen
    void setTemplateId(const QString &id) { m_templateId = id; }

    // What is wrong with one amount ("Enter a number"); empty when it reads.
    QString fieldError(Field field) const;
    // What stops the save as a whole: a wrong amount (empty text: see fieldError), or a new method
    // without a template ("Please select a template name"); empty when it may be sent.
    QString problem() const;

    // {"store_id", "create": true, "view": false, "order_method_creation_data": {"base_price",
    //  "order_method_template_id", "charges_per_km", ...}}; amounts as JSON floating-point numbers,
    //  the price and the order values rounded to paise, the charges and the range as typed.
    Json createBody(const QString &storeId) const;
    // {"store_id", "order_method_id", "data_to_be_updated": {six amounts, then
    //  "order_method_template_id" only when one is chosen}}
    Json updateBody(const QString &storeId) const;
    Json body(const QString &storeId) const { return m_editing ? updateBody(storeId) : createBody(storeId); }

private:
    double amount(Field field) const;

    bool m_editing = false;
    Json m_methodId;
    std::array<QString, kFieldCount> m_texts;
    QString m_templateId;
};
