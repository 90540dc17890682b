#include "catalogue/ai_template_draft.h"
#include "catalogue/product_template_api.h"
#include "core/failure_words.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include <QPointer>

namespace {
// The add-product sheet shows a failure without the plain exception's "Exception: ".
} // namespace

AiTemplateDraft::AiTemplateDraft(Flavour flavour, QString storeId, QObject *parent)
    : QObject(parent), m_flavour(flavour), m_storeId(std::move(storeId)),
      m_publish(new WriteOnce(flavour == Flavour::AddToStore ? QStringLiteral("product")
                                                             : QStringLiteral("product template"),
                              this))
{
    connect(m_publish, &WriteOnce::changed, this, &AiTemplateDraft::changed);
}

bool AiTemplateDraft::isPublishing() const { return m_publish->isBusy(); }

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
    if (text.isEmpty() || m_phase == Phase::Generating || isPublishing())
        co_return;
    QPointer<AiTemplateDraft> self(this);
    const bool generator = m_flavour == Flavour::Generator;
    m_error.clear();
    m_generated = Json();
    m_added = false;
    setPhase(Phase::Generating);

    std::optional<ApiCall::Outcome<Json>> outcome;
    std::exception_ptr failure;
    try {
        outcome = co_await ProductTemplateApi::generate(
            text, m_storeId, generator ? ProductTemplateApi::kGenerateFailurePrefix : QString());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;

    const Json *response = outcome && outcome->accepted ? &*outcome->record : nullptr;
    const bool usable = response && response->is_object() && !(generator && response->empty());
    if (usable) {
        m_generated = *response;
        Q_EMIT fieldsGenerated(TemplateFields::fromTemplate(m_generated));
        setPhase(Phase::Review);
        co_return;
    }
    if (generator) {
        setPhase(Phase::Input);
        Q_EMIT failed(outcome ? kNothingGenerated : ownerText(failure, {.prefix = QStringLiteral("Error: ")}));
        co_return;
    }
    m_error = outcome ? kGenerationFailed : ownerText(failure);
    setPhase(Phase::Input);
}

QCoro::Task<> AiTemplateDraft::publish(TemplateFields fields)
{
    if (m_phase != Phase::Review || !m_publish->isOpen() || m_added)
        co_return;
    const bool generator = m_flavour == Flavour::Generator;
    const auto id = m_generated.find("product_template_id");
    if (id == m_generated.end() || id->is_null()) {
        Q_EMIT failed(kNoTemplateId);
        co_return;
    }
    QPointer<AiTemplateDraft> self(this);

    // The generator sends the id in its text form, the add-product sheet as it came.
    const Json templateId = generator ? Json(toStd(jsonText(*id))) : *id;
    const Json editables = generator
                               ? ProductTemplateForm::editables(fields, m_productType, ProductTemplateForm::Texts::AsTyped)
                               : ProductTemplateForm::editables(fields, QString::fromLatin1(ProductTemplateForm::kPhysical),
                                                                ProductTemplateForm::Texts::Trimmed);
    // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
    const auto send = [templateId, storeId = m_storeId, editables,
                       prefix = generator ? ProductTemplateApi::kPublishFailurePrefix : QString()](const WritePass &pass) {
        return ProductTemplateApi::publish(pass, templateId, storeId, editables, prefix);
    };
    const auto result = co_await m_publish->run<ApiCall::Outcome<Json>>(send);
    if (!self)
        co_return;
    // An answer: accepted, or refused with the back-end's words (a failed request has none).
    if (result.value)
        finishPublish(*result.value, fields);
    else
        settleWrite(result, {.unsaved = [this](const QString &text) { Q_EMIT failed(text); },
                             .maybeSaved = [this](const QString &text) { Q_EMIT maybeSaved(text); }});
    if (self)
        Q_EMIT changed();
}

void AiTemplateDraft::finishPublish(const ApiCall::Outcome<Json> &outcome, const TemplateFields &fields)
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
    const Json &response = *outcome.record;
    if (!outcome.accepted || !response.is_object() || response.empty()) {
        Q_EMIT failed(kNothingPublished);
        return;
    }
    Q_EMIT published(ProductTemplateForm::publishedTemplate(m_generated, fields, m_productType));
}

void AiTemplateDraft::generateAgain()
{
    if (isPublishing() || m_phase != Phase::Review)
        return;
    m_generated = Json();
    m_added = false;
    m_error.clear();
    setPhase(Phase::Input);
}
