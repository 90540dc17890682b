/*
 * Runs AiTemplateDraft against the demo backend in the two flavours used here. A typed prompt is
 * generated into a draft, the draft is read back as TemplateFields, and those fields are handed to
 * publish. The Generator flavour then holds a published template, while the AddToStore flavour
 * reports the product as added.
 */
#include "catalogue/ai_template_draft.h"
#include "demo_session.h"
#include "support/test_main.h"
#include "support/write_pass.h"
#include <QtTest>

// The demo store writes and publishes templates, so the AI sheets work in scripts/run.sh.

namespace test_demo_ai_templates {

class TestDemoAiTemplates : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<Json>("Json");
        backend = startDemoSession(this);
        QVERIFY(backend);
    }

    void generatesAndPublishes()
    {
        AiTemplateDraft draft(AiTemplateDraft::Flavour::Generator, QStringLiteral("store-1"));
        QVERIFY(awaitTask(draft.generate(QStringLiteral("  basmati rice 5kg "))).ok());
        QCOMPARE(draft.phase(), AiTemplateDraft::Phase::Review);
        TemplateFields fields = TemplateFields::fromTemplate(draft.generated());
        // The prompt's outer spaces are dropped and its words are capitalised.
        QCOMPARE(fields.productName, QStringLiteral("Basmati Rice 5kg"));
        fields.productName = QStringLiteral("Basmati Rice Gold");
        const auto published = awaitTask(draft.publish(testPass(), fields));
        // ok() comes first, because value may only be read on success; the optional inside it must
        // be empty for a publish that went through.
        QVERIFY(published.ok() && !published.value->has_value());
        const Json &result = draft.publishedTemplate();
        QCOMPARE(jsonString(result, "product_name"), QStringLiteral("Basmati Rice Gold"));
        QVERIFY(result.at("combinations").is_array() && !result.at("combinations").empty());

        // The add-product sheet's road: the product is added.
        AiTemplateDraft add(AiTemplateDraft::Flavour::AddToStore, QStringLiteral("store-1"));
        QVERIFY(awaitTask(add.generate(QStringLiteral("ginger"))).ok());
        const auto added = awaitTask(add.publish(testPass(), TemplateFields::fromTemplate(add.generated())));
        QVERIFY(added.ok() && !added.value->has_value());
        QVERIFY(add.isAdded());
    }
};

DORMEK_TEST_MAIN(TestDemoAiTemplates)
} // namespace test_demo_ai_templates

#include "test_demo_ai_templates.moc"
