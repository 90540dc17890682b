#pragma once
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class WritePass;

// The new-supplier form without a window: its texts, the GST switch and registration type, what is
// wrong with them, and the registration of the supplier as a store of its own linked to the chosen
// store (PurchasesApi::registerSupplier). The sheet sends it through its write road.
class NewSupplierForm : public QObject
{
    Q_OBJECT
public:
    enum Field { Name, Phone, City, Email, Area, GstIn, State, Pincode };
    static constexpr int kFieldCount = 8;
    static const QStringList &registrationTypes();   // "Regular", "Composition"

    explicit NewSupplierForm(QString storeId, QObject *parent = nullptr);

    QString text(Field field) const { return m_texts[size_t(field)]; }
    void setText(Field field, const QString &text);
    bool isGstRegistered() const { return m_gst; }
    void setGstRegistered(bool on);
    QString registrationType() const { return m_registrationType; }
    void setRegistrationType(const QString &type);
    static bool isRequired(Field field, bool gst);

    // The fields that fail, with their messages; texts are trimmed first.
    QMap<Field, QString> problems() const;

    // The registration of what the form holds now (texts trimmed, the GSTIN only while GST is on),
    // for a write road to run: none once registered, else the refusal's words. A failed request
    // raises (the road tells a refusal from an answer that never came).
    using Send = std::function<QCoro::Task<std::optional<QString>>(const WritePass &pass)>;
    Send registration() const;

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    std::array<QString, kFieldCount> m_texts;
    bool m_gst = false;
    QString m_registrationType = QStringLiteral("Regular");
};
