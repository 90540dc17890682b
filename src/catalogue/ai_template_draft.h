#pragma once
#include "catalogue/product_template_form.h"
#include "core/api_call.h"
#include "core/json.h"
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class WriteOnce;

// The state of a sheet that has the back-end's AI write a product template from a description,
// lets a person correct it and publishes it. Two sheets use it and differ in how they word
// failures and what they send:
// - AddToStore (the product list's add-product dialog): the input view shows a failed generation;
//   texts go trimmed, the type is always physical; an accepted publish adds the product.
// - Generator (the purchase screens): failures come as snack bars with the whole failure text;
//   texts go as typed with the chosen type; an accepted publish with its template hands back the
//   published template.
// A publish needs the template's "product_template_id": without one nothing is sent.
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
    bool isPublishing() const;
    // The publish's write: one at a time, none after one that may have been carried out.
    WriteOnce *publishWrite() const { return m_publish; }
    // AddToStore: the product was added; the sheet closes shortly.
    bool isAdded() const { return m_added; }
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
    // Publishes the reviewed fields once; does nothing without a template, while publishing or after
    // a publish that may have been carried out (maybeSaved).
    QCoro::Task<> publish(TemplateFields fields);
    // Back to the input, dropping the template; not while a publish runs.
    void generateAgain();

    // The success text of AddToStore, quoting the name as typed.
    static QString addedText(const QString &productName);

Q_SIGNALS:
    void changed();
    // A new template: its fields for the form.
    void fieldsGenerated(const TemplateFields &fields);
    // A failure to show in red.
    void failed(const QString &text);
    // AddToStore: the product is in the store; `productName` as typed.
    void added(const QString &productName);
    // Generator: the published template to hand back.
    void published(const Json &result);
    // A publish got no answer in time (or one that could not be read): it may have been carried out.
    void maybeSaved(const QString &text);

private:
    void setPhase(Phase phase);
    void finishPublish(const ApiCall::Outcome<Json> &outcome, const TemplateFields &fields);

    Flavour m_flavour;
    QString m_storeId;
    Phase m_phase = Phase::Input;
    WriteOnce *m_publish;
    bool m_added = false;
    Json m_generated;
    QString m_error;
    QString m_productType = QString::fromLatin1(ProductTemplateForm::kPhysical);
};
