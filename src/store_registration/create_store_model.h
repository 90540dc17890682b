#pragma once
#include "core/loadable.h"
#include "core/api_service.h"
#include "core/json.h"
#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>


// The store registration wizard's state and rules, without a window: the five steps and what
// lets the user leave each, the categories and their search, what was entered, and the
// registration form built from it. The screen shows it and forwards input.
class CreateStoreModel : public QObject
{
    Q_OBJECT
public:
    enum Step { ChooseCategory = 0, BasicDetails = 1, Branding = 2, GstTax = 3, Review = 4 };
    static constexpr int kStepCount = 5;

    // "Choose Category", "Basic Details", "Branding", "GST / Tax", "Review".
    static const QStringList &steps();

    explicit CreateStoreModel(QObject *parent = nullptr);

    // Steps.
    int currentStep() const { return m_currentStep; }
    bool isLastStep() const { return m_currentStep == kStepCount - 1; }
    // "STEP 2 OF 5: BASIC DETAILS".
    QString stepLabel() const;
    // The share of the progress line filled: the step counted from 1, over 5.
    double progress() const { return double(m_currentStep + 1) / kStepCount; }
    // Why the current step may not be left yet; none when it may.
    std::optional<QString> stepProblem() const;
    void nextStep();       // never past the last step
    void previousStep();   // never before the first step; nothing is cleared

    // Categories (step 0): loading until the first answer; a failure offers Retry, which loads again.
    LoadState *categoryState() const { return m_categoryLoad; }
    QCoro::Task<> loadCategories();
    bool isLoadingCategories() const;
    QString categoryError() const;
    const Json &categories() const { return m_categories; }
    void setCategories(Json list);   // anything but a list counts as none
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    // The rows of categories() whose name holds the search text, whatever the case, in order.
    QList<int> matchingCategories() const;
    QString selectedCategoryId() const { return m_selectedCategoryId.value_or(QString()); }
    bool hasSelectedCategory() const { return m_selectedCategoryId.has_value(); }
    void selectCategory(const QString &id);
    // The chosen category's name as the review shows it: "Unknown" when no loaded record has its id.
    QString selectedCategoryName() const;
    // A category record's name: "General" when it has none.
    static QString categoryName(const Json &category);

    // Contact details (step 1), as typed.
    QString storeName() const { return m_storeName; }
    QString legalName() const { return m_legalName; }
    QString phone() const { return m_phone; }
    QString email() const { return m_email; }
    void setStoreName(const QString &text) { m_storeName = text; }
    void setLegalName(const QString &text) { m_legalName = text; }
    void setPhone(const QString &text) { m_phone = text; }
    void setEmail(const QString &text) { m_email = text; }

    // Branding (step 2): local files; a new pick replaces the old one.
    QString logoImage() const { return m_logoImage; }
    QString bannerImage() const { return m_bannerImage; }
    void setImage(bool logo, const QString &path);
    // A picked image that can no longer be read: the message that says so; none when all are there.
    std::optional<QString> missingImageProblem() const;

    // The address the location picker handed back; every text from its key, "" when absent.
    struct Address
    {
        QString addressLine1, locality, city, state, pincode;
    };
    const Address &address() const { return m_address; }
    void applyAddress(const Json &map);

    // GST (step 3). The number and the state stay while the switch is off.
    bool isGstEnabled() const { return m_gstEnabled; }
    void setGstEnabled(bool enabled);
    QString gstNumber() const { return m_gstNumber; }
    void setGstNumber(const QString &text) { m_gstNumber = text; }
    // The registered state chosen; empty when none. It is shown on the review only: the
    // registration has no field for it.
    QString gstState() const { return m_gstState.value_or(QString()); }
    void setGstState(const std::optional<QString> &state);

    // Review (step 4): label and value, in order.
    QList<QPair<QString, QString>> reviewRows() const;

    // The registration form: text fields trimmed, in the order the back-end reads them, and the
    // picked images under their part names.
    FormFields registrationFields() const;
    FormFiles registrationFiles() const;

    bool isSubmitting() const { return m_submitting; }
    void setSubmitting(bool submitting);

Q_SIGNALS:
    // Anything shown changed: the screen refreshes.
    void changed();

private:
    int m_currentStep = ChooseCategory;
    Loadable<Json> *m_categoryLoad = nullptr;
    Json m_categories = Json::array();
    QString m_searchText;
    std::optional<QString> m_selectedCategoryId;
    QString m_storeName, m_legalName, m_phone, m_email;
    QString m_logoImage, m_bannerImage;
    Address m_address;
    bool m_gstEnabled = false;
    QString m_gstNumber;
    std::optional<QString> m_gstState;
    bool m_submitting = false;
};
