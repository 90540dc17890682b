#pragma once
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <qcoro/qcorotask.h>

class WriteOnce;

// The new-supplier form without a window: its texts, the GST switch and registration type, what is
// wrong with them, and the registration of the supplier as a store of its own linked to the chosen
// store (PurchasesApi::registerSupplier).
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

    // MaybeSaved: no answer in time (or none that could be read); the supplier may have been
    // registered and the form sends nothing more.
    struct Outcome
    {
        enum class Kind { Invalid, Busy, Added, Refused, MaybeSaved };
        Kind kind = Kind::Invalid;
        QString message;   // the refusal's text, or what became of the registration
    };
    bool isSubmitting() const;
    WriteOnce *write() const { return m_write; }
    // Registers the supplier: nothing while a registration runs, after one that may have been made,
    // or while a field is wrong.
    QCoro::Task<Outcome> submit();

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    std::array<QString, kFieldCount> m_texts;
    bool m_gst = false;
    QString m_registrationType = QStringLiteral("Regular");
    WriteOnce *m_write = nullptr;
};
