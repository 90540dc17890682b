#include "catalogue/ai_template_draft.h"
#include "catalogue/product_template_api.h"
#include "core/spawn.h"
#include <QPointer>

namespace {
// The add-product sheet shows a failure without the plain exception's "Exception: ".
} // namespace

AiTemplateDraft::AiTemplateDraft(Flavour flavour, QString storeId, QObject *parent)
    : QObject(parent), m_flavour(flavour), m_storeId(std::move(storeId))
{
}

void AiTemplateDraft::setProductType(const QString &shown)
{
    if (shown == m_productType
        || (shown != QLatin1String(ProductTemplateForm::kPhysical) && shown != QLatin1String(ProductTemplateForm::kDigital)))
        return;
    m_productType = shown;
    Q_EMIT changed();
}

ProductTemplateForm::InfoLines AiTemplateDraft::infoLines() const
{
    return m_flavour == Flavour::AddToStore ? ProductTemplateForm::addProductInfo(m_generated)
                                            : ProductTemplateForm::generatorInfo(m_generated);
}

QString AiTemplateDraft::addedText(const QString &productName)
{
    return QStringLiteral("✓ \"") + productName + QStringLiteral("\" added to your store");
}

void AiTemplateDraft::setPhase(Phase phase)
{
    m_phase = phase;
    Q_EMIT changed();
}

QCoro::Task<> AiTemplateDraft::generate(QString description)
{
    const QString text = description.trimmed();
    if (text.isEmpty() || m_phase == Phase::Generating || m_publishing)
        co_return;
    QPointer<AiTemplateDraft> self(this);
    const bool generator = m_flavour == Flavour::Generator;
    m_error.clear();
    m_generated = Json();
    m_added = false;
    setPhase(Phase::Generating);

    std::optional<ApiCall::WriteOutcome> outcome;
    QString failure;
    try {
        outcome = co_await ProductTemplateApi::generate(
            text, m_storeId, generator ? ProductTemplateApi::kGenerateFailurePrefix : QString());
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (!self)
        co_return;

    const Json *response = outcome && outcome->accepted ? &outcome->response() : nullptr;
    const bool usable = response && response->is_object() && !(generator && response->empty());
    if (usable) {
        m_generated = *response;
        Q_EMIT fieldsGenerated(TemplateFields::fromTemplate(m_generated));
        setPhase(Phase::Review);
        co_return;
    }
    if (generator) {
        setPhase(Phase::Input);
        Q_EMIT failed(outcome ? kNothingGenerated : QStringLiteral("Error: ") + failure);
        co_return;
    }
    m_error = outcome ? kGenerationFailed : withoutExceptionWord(failure);
    setPhase(Phase::Input);
}

QCoro::Task<> AiTemplateDraft::publish(TemplateFields fields)
{
    if (m_phase != Phase::Review || m_publishing || m_added)
        co_return;
    const bool generator = m_flavour == Flavour::Generator;
    const auto id = m_generated.find("product_template_id");
    if (id == m_generated.end() || id->is_null()) {
        Q_EMIT failed(kNoTemplateId);
        co_return;
    }
    QPointer<AiTemplateDraft> self(this);
    m_publishing = true;
    Q_EMIT changed();

    // The generator sends the id in its text form, the add-product sheet as it came.
    const Json templateId = generator ? Json(toStd(jsonText(*id))) : *id;
    const Json editables = generator
                               ? ProductTemplateForm::editables(fields, m_productType, ProductTemplateForm::Texts::AsTyped)
                               : ProductTemplateForm::editables(fields, QString::fromLatin1(ProductTemplateForm::kPhysical),
                                                                ProductTemplateForm::Texts::Trimmed);
    std::optional<ApiCall::WriteOutcome> outcome;
    QString failure;
    try {
        outcome = co_await ProductTemplateApi::publish(templateId, m_storeId, editables,
                                                       generator ? ProductTemplateApi::kPublishFailurePrefix : QString());
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (!self)
        co_return;
    m_publishing = false;
    if (outcome)
        finishPublish(*outcome, fields);
    else
        Q_EMIT failed(generator ? QStringLiteral("Error publishing template: ") + failure : withoutExceptionWord(failure));
    if (self)
        Q_EMIT changed();
}

void AiTemplateDraft::finishPublish(const ApiCall::WriteOutcome &outcome, const TemplateFields &fields)
{
    if (m_flavour == Flavour::AddToStore) {
        if (!outcome.accepted) {
            Q_EMIT failed(outcome.worded ? outcome.message : kAddFailed);
            return;
        }
        m_added = true;
        Q_EMIT added(fields.productName);
        return;
    }
    const Json &response = outcome.response();
    if (!outcome.accepted || !response.is_object() || response.empty()) {
        Q_EMIT failed(kNothingPublished);
        return;
    }
    Q_EMIT published(ProductTemplateForm::publishedTemplate(m_generated, fields, m_productType));
}

void AiTemplateDraft::generateAgain()
{
    if (m_publishing || m_phase != Phase::Review)
        return;
    m_generated = Json();
    m_added = false;
    m_error.clear();
    setPhase(Phase::Input);
}
