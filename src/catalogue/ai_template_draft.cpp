/*
 * Takes a description through generation, correction and publishing of a template, as a small
 * state machine whose phase and flags a sheet displays. The generate coroutine stores the answer
 * in m_generated, announces its fields and moves to Review; publishSave wraps publish in a
 * function that the sheet's form runs later. Publishing relies on the id inside m_generated, so it
 * is refused outside Review. Both coroutines may outlast the draft, so after a wait they touch its
 * members only when a guarded pointer shows that it still exists.
 */
#include "catalogue/ai_template_draft.h"
#include "catalogue/product_template_api.h"
#include "core/failure_words.h"
#include <QPointer>

AiTemplateDraft::AiTemplateDraft(Flavour flavour, QString storeId, QObject *parent)
    : QObject(parent), m_flavour(flavour), m_storeId(std::move(storeId))
{
}

void AiTemplateDraft::setPublishing(bool publishing)
{
    if (publishing == m_publishing)
        return;
    m_publishing = publishing;
    Q_EMIT changed();
}

void AiTemplateDraft::setProductType(const QString &shown)
{
    // Only the two known words pass. Dropping an unchanged one also ends the round trip in which
    // the sheet's refresh sets the box and the box reports back here.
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

// Listeners read the draft during the signal, so callers put the error, the template and the flags
// in place before calling this.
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
    // The draft may be deleted while the request runs; this pointer then reads null.
    QPointer<AiTemplateDraft> self(this);
    const bool generator = m_flavour == Flavour::Generator;
    m_error.clear();
    m_generated = Json();
    m_published = Json();
    m_added = false;
    setPhase(Phase::Generating);

    // One of these two gets filled: an answer, even one not accepted, sets outcome, while an
    // exception sets failure and leaves outcome empty. The wording of the failure is chosen by
    // that difference.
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
    // An empty object {} fails for the generator but passes for AddToStore, where publishRefusal
    // then answers kNoTemplateId.
    const bool usable = response && response->is_object() && !(generator && response->empty());
    if (usable) {
        m_generated = *response;
        // Comes before Review, so the editors hold the new fields when the page turns.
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

std::optional<QString> AiTemplateDraft::publishRefusal() const
{
    if (m_phase != Phase::Review || m_added)
        return QString();
    // A null id counts as missing; an id of 0 would pass.
    const auto id = m_generated.find("product_template_id");
    if (id == m_generated.end() || id->is_null())
        return kNoTemplateId;
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> AiTemplateDraft::publish(const WritePass &pass, TemplateFields fields)
{
    if (const std::optional<QString> refusal = publishRefusal())
        co_return refusal;
    const bool generator = m_flavour == Flavour::Generator;
    // Copied before the wait, because the draft may be gone when the answer comes. The reference
    // id below points into this copy, not into m_generated.
    const Json generated = m_generated;
    const QString productType = m_productType;
    QPointer<AiTemplateDraft> self(this);

    // The generator sends the id in its text form, the add-product sheet as it came.
    const Json &id = generated.at("product_template_id");
    const Json templateId = generator ? Json(toStd(jsonText(id))) : id;
    const Json editables = generator
                               ? ProductTemplateForm::editables(fields, productType, ProductTemplateForm::Texts::AsTyped)
                               : ProductTemplateForm::editables(fields, QString::fromLatin1(ProductTemplateForm::kPhysical),
                                                                ProductTemplateForm::Texts::Trimmed);
    const QString prefix = generator ? ProductTemplateApi::kPublishFailurePrefix : QString();
    // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
    auto publishing = ProductTemplateApi::publish(pass, templateId, m_storeId, editables, prefix);
    const ApiCall::Outcome<Json> outcome = co_await std::move(publishing);
    if (!generator) {
        if (!outcome.accepted)
            co_return outcome.worded ? outcome.message : kAddFailed;
        if (self) {
            m_added = true;
            m_addedName = fields.productName;
            Q_EMIT changed();
        }
        co_return std::nullopt;
    }
    const Json response = outcome.record.value_or(Json());
    // For the generator acceptance alone is not enough: an accepted answer of {} or null still
    // ends as kNothingPublished.
    if (!outcome.accepted || !response.is_object() || response.empty())
        co_return kNothingPublished;
    if (self)
        m_published = ProductTemplateForm::publishedTemplate(generated, fields, productType);
    co_return std::nullopt;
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

std::variant<QString, AiTemplateDraft::Publishing> AiTemplateDraft::publishSave(TemplateFields fields)
{
    if (const std::optional<QString> refusal = publishRefusal())
        return *refusal;
    QPointer<AiTemplateDraft> draft(this);
    // The captures live in the function object, not in the coroutine's frame. They are read before
    // the wait, and publish takes fields by value, so the request has its own copy.
    return Publishing([draft, fields = std::move(fields)](const WritePass &pass) -> QCoro::Task<std::optional<QString>> {
        if (!draft)
            co_return std::nullopt;
        // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
        auto publishing = draft->publish(pass, fields);
        co_return co_await std::move(publishing);
    });
}
