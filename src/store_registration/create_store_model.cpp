/*
 * Holds what the wizard has collected and decides when it may move on; nothing here draws or sends
 * the registration. Input comes in through setters, many of which raise changed(), after which the
 * screen reads the state back through the const methods. The categories arrive through a Loadable,
 * whose own changed signal is passed on as this one. At the end registrationFields() and
 * registrationFiles() turn the same state into the form.
 */
#include "store_registration/create_store_model.h"
#include "core/loadable.h"
#include "store_registration/store_registration_api.h"
#include <QFileInfo>
#include <QRegularExpression>

// The order must follow the Step enum and the number of titles must be kStepCount, because
// stepLabel() indexes this list with the current step.
const QStringList &CreateStoreModel::steps()
{
    static const QStringList titles{QStringLiteral("Choose Category"), QStringLiteral("Basic Details"),
                                    QStringLiteral("Branding"), QStringLiteral("GST / Tax"), QStringLiteral("Review")};
    return titles;
}

CreateStoreModel::CreateStoreModel(QObject *parent) : QObject(parent), m_categoryLoad(new Loadable<Json>(this))
{
    m_categoryLoad->setRetry([this] { spawn(loadCategories()); });
    // The step asks for them as soon as it is shown.
    m_categoryLoad->expectLoad();
    connect(m_categoryLoad, &LoadState::changed, this, &CreateStoreModel::changed);
}

QCoro::Task<> CreateStoreModel::loadCategories()
{
    auto ask = [] { return StoreRegistrationApi::getStoreCategories(); };
    Loadable<Json>::Ends ends;
    // An answer that is not a list becomes an empty array, so the loops over m_categories need no
    // type check.
    ends.answered = [this](const Json &list) { m_categories = list.is_array() ? list : Json::array(); };
    co_await m_categoryLoad->load(std::move(ask), QString(), std::move(ends));
}

bool CreateStoreModel::isLoadingCategories() const { return m_categoryLoad->isLoading(); }

QString CreateStoreModel::categoryError() const
{
    return m_categoryLoad->hasFailed() ? m_categoryLoad->failureText() : QString();
}

QString CreateStoreModel::stepLabel() const
{
    return QStringLiteral("STEP %1 OF %2: %3").arg(m_currentStep + 1).arg(kStepCount).arg(steps().at(m_currentStep).toUpper());
}

// Only the first two steps hold the user back; the others fall to default and give none. The order
// of the checks decides the message: a blank phone gets the fill-in message, a phone of nine
// digits the ten-digit one.
std::optional<QString> CreateStoreModel::stepProblem() const
{
    switch (m_currentStep) {
    case ChooseCategory:
        if (!m_selectedCategoryId)
            return QStringLiteral("Please select a category first.");
        break;
    case BasicDetails: {
        // Blanks alone are no name; the phone must be ten digits and nothing else.
        if (m_storeName.trimmed().isEmpty() || m_legalName.trimmed().isEmpty() || m_phone.trimmed().isEmpty())
            return QStringLiteral("Please fill Store Name, Legal Name and Phone Number.");
        static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
        // Blanks around the number are forgiven, because it is trimmed here and again in
        // registrationFields(); a blank inside, as in "12345 67890", is refused.
        if (!tenDigits.match(m_phone.trimmed()).hasMatch())
            return QStringLiteral("Phone number must be exactly 10 digits.");
        break;
    }
    default:
        break;
    }
    return std::nullopt;
}

void CreateStoreModel::nextStep()
{
    // On the review, step 4, the call ends without a signal. The step must stay within 0 to 4,
    // since steps() and the screen's views are indexed with it.
    if (m_currentStep >= kStepCount - 1)
        return;
    ++m_currentStep;
    Q_EMIT changed();
}

void CreateStoreModel::previousStep()
{
    if (m_currentStep <= 0)
        return;
    --m_currentStep;
    Q_EMIT changed();
}

void CreateStoreModel::setCategories(Json list)
{
    m_categories = list.is_array() ? std::move(list) : Json::array();
    // The body says "No categories found" itself, under the search it keeps.
    m_categoryLoad->show(m_categories);
}

void CreateStoreModel::setSearchText(const QString &text)
{
    m_searchText = text;
    Q_EMIT changed();
}

QString CreateStoreModel::categoryName(const Json &category)
{
    return jsonString(category, "category_name", QStringLiteral("General"));
}

// Gives row numbers in m_categories, not ids, so a result holds only until the list is replaced.
// The fallback name is left out of the search: a nameless record is labelled General, yet typing
// "gen" does not find it.
QList<int> CreateStoreModel::matchingCategories() const
{
    const QString needle = m_searchText.toLower();
    QList<int> matching;
    for (int row = 0; row < int(m_categories.size()); ++row) {
        // A record without a name matches only the empty search.
        if (jsonString(m_categories[size_t(row)], "category_name").toLower().contains(needle))
            matching.append(row);
    }
    return matching;
}

void CreateStoreModel::selectCategory(const QString &id)
{
    m_selectedCategoryId = id;
    Q_EMIT changed();
}

// Looks the name up on each call, since only the id is kept. After a reload without that record
// the id stays selected and the name reads Unknown.
QString CreateStoreModel::selectedCategoryName() const
{
    if (m_selectedCategoryId) {
        for (const Json &category : m_categories)
            if (jsonString(category, "id") == *m_selectedCategoryId)
                return categoryName(category);
    }
    return QStringLiteral("Unknown");
}

void CreateStoreModel::setImage(bool logo, const QString &path)
{
    (logo ? m_logoImage : m_bannerImage) = path;
    Q_EMIT changed();
}

// Both images are optional, so an empty path is skipped. The logo is looked at first and the first
// bad file ends the check, so two lost files are reported one at a time.
std::optional<QString> CreateStoreModel::missingImageProblem() const
{
    const QList<QPair<QString, QString>> picked{{QStringLiteral("logo"), m_logoImage},
                                                {QStringLiteral("cover banner"), m_bannerImage}};
    for (const auto &[what, path] : picked) {
        if (path.isEmpty())
            continue;
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable())
            return QStringLiteral("The %1 image %2 can no longer be read. Please pick it again.")
                .arg(what, ApiService::uploadFileName(path));
    }
    return std::nullopt;
}

// All five texts are replaced together, so a second pick leaves nothing of the first address
// behind, even where the new one lacks a key.
void CreateStoreModel::applyAddress(const Json &map)
{
    m_address.addressLine1 = jsonString(map, "addressLine1");
    m_address.locality = jsonString(map, "locality");
    m_address.city = jsonString(map, "city");
    m_address.state = jsonString(map, "state");
    m_address.pincode = jsonString(map, "pincode");
    Q_EMIT changed();
}

void CreateStoreModel::setGstEnabled(bool enabled)
{
    m_gstEnabled = enabled;
    Q_EMIT changed();
}

void CreateStoreModel::setGstState(const std::optional<QString> &state)
{
    m_gstState = state;
    Q_EMIT changed();
}

QList<QPair<QString, QString>> CreateStoreModel::reviewRows() const
{
    QList<QPair<QString, QString>> rows{{QStringLiteral("Store Name"), m_storeName},
                                        {QStringLiteral("Legal Name"), m_legalName},
                                        {QStringLiteral("Category"), selectedCategoryName()},
                                        {QStringLiteral("Phone"), m_phone},
                                        {QStringLiteral("Email"), m_email},
                                        {QStringLiteral("GST"), m_gstEnabled ? m_gstNumber : QStringLiteral("Not Provided")}};
    if (m_gstEnabled)
        rows.append({QStringLiteral("State"), gstState()});
    return rows;
}

// Empty texts still get a field, for instance an email left blank; only gst_in is dropped. A
// number typed before the switch was turned off stays in the model but is not included.
FormFields CreateStoreModel::registrationFields() const
{
    FormFields fields{{QStringLiteral("store_category_id"), selectedCategoryId().trimmed()},
                      {QStringLiteral("store_name"), m_storeName.trimmed()},
                      {QStringLiteral("legal_name"), m_legalName.trimmed()},
                      {QStringLiteral("phone_number"), m_phone.trimmed()},
                      {QStringLiteral("email"), m_email.trimmed()},
                      {QStringLiteral("address_line_1"), m_address.addressLine1.trimmed()},
                      {QStringLiteral("area"), m_address.locality.trimmed()},
                      {QStringLiteral("city"), m_address.city.trimmed()},
                      {QStringLiteral("state"), m_address.state.trimmed()},
                      {QStringLiteral("pin"), m_address.pincode.trimmed()}};
    // The registered state has no field in the registration: it is shown on the review only.
    if (m_gstEnabled && !m_gstNumber.trimmed().isEmpty())
        fields.append({QStringLiteral("gst_in"), m_gstNumber.trimmed()});
    return fields;
}

// Only the paths are passed on; nothing is opened here, which is why missingImageProblem() has to
// be asked first.
FormFiles CreateStoreModel::registrationFiles() const
{
    FormFiles files;
    if (!m_logoImage.isEmpty())
        files.append({QStringLiteral("store_logo_img_url"), m_logoImage});
    if (!m_bannerImage.isEmpty())
        files.append({QStringLiteral("store_banner_img_url"), m_bannerImage});
    return files;
}

void CreateStoreModel::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    Q_EMIT changed();
}
