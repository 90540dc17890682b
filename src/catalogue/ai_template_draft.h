#pragma once
#include "catalogue/product_template_form.h"
#include "core/json.h"
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

class WritePass;

// The state of a sheet that has the back-end's AI write a product template from a description,
// lets a person correct it and publishes it. Two sheets use it and differ in how they word
// failures and what they send:
// - AddToStore (the product list's add-product dialog): the input view shows a failed generation;
//   texts go trimmed, the type is always physical; an accepted publish adds the product.
// - Generator (the purchase screens): failures come as snack bars with the whole failure text;
//   texts go as typed with the chosen type; an accepted publish with its template hands back the
//   published template.
// The generation is a read and runs here; the publish is the sheet's write: the sheet's form sends it
// on its pass (publish) and says while it runs (setPublishing). A publish needs the template's
// "product_template_id": without one nothing is sent.
class AiTemplateDraft : public QObject
{
    Q_OBJECT
public:
    enum class Flavour { AddToStore, Generator };
    enum class Phase { Input, Generating, Review };

    static inline const QString kNoTemplateId = QStringLiteral("Product template ID not found.");
    // AddToStore.
    static inline const QString kGenerationFailed = QStringLiteral("Failed to generate product. Please try again.");
    static inline const QString kAddFailed = QStringLiteral("Failed to add product. Please try again.");
    // Generator.
    static inline const QString kNothingGenerated = QStringLiteral("Failed to generate product from AI.");
    static inline const QString kNothingPublished = QStringLiteral("Failed to publish product template.");

    AiTemplateDraft(Flavour flavour, QString storeId, QObject *parent = nullptr);

    Flavour flavour() const { return m_flavour; }
    Phase phase() const { return m_phase; }
    // The sheet's publish runs: no generation starts and the template stays meanwhile.
    bool isPublishing() const { return m_publishing; }
    void setPublishing(bool publishing);
    // AddToStore: the product was added (the name as it was sent, untrimmed); the sheet closes shortly.
    bool isAdded() const { return m_added; }
    QString addedName() const { return m_addedName; }
    // Generator: the template as published (the generated one with the reviewed fields); null before.
    const Json &publishedTemplate() const { return m_published; }
    // The template being reviewed; null while there is none.
    const Json &generated() const { return m_generated; }
    // AddToStore: the input view's error; empty when none.
    QString errorText() const { return m_error; }
    // Generator: "Physical" (at first) or "Digital"; a new generation keeps it.
    QString productType() const { return m_productType; }
    void setProductType(const QString &shown);
    ProductTemplateForm::InfoLines infoLines() const;

    // Runs the generation; a blank description, or one while something runs, does nothing.
    QCoro::Task<> generate(QString description);
    // Why a publish would send nothing: an empty text without a template to publish (none reviewed, or
    // the product already added), kNoTemplateId without its id; none when it may be sent.
    std::optional<QString> publishRefusal() const;
    // Publishes the reviewed fields on the sheet's pass: the refusal's words, or none once published
    // (isAdded, publishedTemplate). A failed request raises: the sheet's write road tells one that never
    // left from one that may have been carried out.
    QCoro::Task<std::optional<QString>> publish(const WritePass &pass, TemplateFields fields);
    // A sheet's save of the reviewed fields: why nothing would be sent, or the publish to run on the
    // form's pass (nothing once the draft is gone).
    using Publishing = std::function<QCoro::Task<std::optional<QString>>(const WritePass &)>;
    std::variant<QString, Publishing> publishSave(TemplateFields fields);
    // Back to the input, dropping the template; not while a publish runs.
    void generateAgain();

    // The success text of AddToStore, quoting the name as typed.
    static QString addedText(const QString &productName);

Q_SIGNALS:
    void changed();
    // A new template: its fields for the form.
    void fieldsGenerated(const TemplateFields &fields);
    // Generator: a failed generation, to show in red.
    void failed(const QString &text);

private:
    void setPhase(Phase phase);

    Flavour m_flavour;
    QString m_storeId;
    Phase m_phase = Phase::Input;
    bool m_publishing = false;
    bool m_added = false;
    QString m_addedName;
    Json m_generated;
    Json m_published;
    QString m_error;
    QString m_productType = QString::fromLatin1(ProductTemplateForm::kPhysical);
};
