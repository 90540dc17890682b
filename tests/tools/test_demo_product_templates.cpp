/*
 * Takes templates through both of their ways into the demo store. One test searches, adds a found
 * record to the store and reads it back from the product list. The other generates a template,
 * shows that search misses it as a draft, publishes it and searches again. Each test has its own
 * back-end from init(), and within a test the calls must keep their order, since each uses what
 * the one before returned or changed.
 */
#include "catalogue/catalogue_api.h"
#include "support/write_pass.h"
#include "catalogue/product_template_api.h"
#include "catalogue/template_search_state.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "tools/demo_session.h"
#include <QtTest>

// The demo store's template catalogue: a product added from it shows in the store's own list, and
// a template generated from a description is found by the catalogue search once updated.

namespace test_demo_product_templates {

class TestDemoProductTemplates : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // Collects one text field from each record and keeps the order, so callers can compare whole
    // lists.
    static QStringList names(const Json &records, const char *key)
    {
        QStringList list;
        for (const Json &record : records)
            list << jsonString(record, key);
        return list;
    }

    QStringList templateNames(const QString &query)
    {
        // A failed search gives the one-entry list "<failed>" and not an empty one, so it cannot
        // pass where a test expects no matches.
        Outcome<Page> page = awaitTask(CatalogueApi::searchTemplates(QStringLiteral("st-1"), query, 1));
        return page.ok() ? names(page.value->records, "product_combination_template_name") : QStringList{"<failed>"};
    }

private Q_SLOTS:
    void init()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
    }

    void cleanup() { delete backend; }

    void addedTemplateJoinsTheStoreProducts()
    {
        TemplateSearchState state(QStringLiteral("st-1"));
        QVERIFY(awaitTask(state.search(QStringLiteral("tea"))).ok());
        QCOMPARE(state.body(), TemplateSearchState::Body::Results);
        QVERIFY(names(state.results(), "product_combination_template_name").contains(QStringLiteral("Assam Tea 250 g")));
        // Picked by name, so the rank in the results does not matter. The check above has shown
        // that the name is there, so this does not stay null.
        Json assam;
        for (const Json &record : state.results())
            if (jsonString(record, "product_combination_template_name") == QLatin1String("Assam Tea 250 g"))
                assam = record;

        // The spy must be attached before the call, as it records only signals emitted after it is
        // made.
        QSignalSpy succeeded(&state, &TemplateSearchState::succeeded);
        QVERIFY(awaitTask(state.addToStore(assam)).ok());
        QCOMPARE(succeeded.size(), 1);
        QCOMPARE(succeeded.first().first().toString(), QStringLiteral("\u2713 \"Assam Tea 250 g\" added to your store"));

        Outcome<std::optional<Page>> listed = awaitTask(CatalogueApi::listProducts(QStringLiteral("st-1"), 1));
        // Two layers to check: the call can succeed and still hold no page, and the page is
        // dereferenced next.
        QVERIFY(listed.ok() && listed.value->has_value());
        // The added product is expected at the very top of page 1, not just somewhere in the list.
        QCOMPARE(jsonString((*listed.value)->records[0], "product_name"), QStringLiteral("Assam Tea 250 g"));
    }

    void generatedTemplateIsFoundOnceUpdated()
    {
        // Nothing matches beforehand, so the matches at the end can come only from the template
        // made here.
        QCOMPARE(templateNames(QStringLiteral("tulsi")), QStringList());
        Outcome<ApiCall::Outcome<Json>> generated =
            awaitTask(ProductTemplateApi::generate(QStringLiteral("tulsi green tea 100 g"), QStringLiteral("st-1")));
        // ok() says that the call was answered, accepted that the back-end took it. The record is
        // dereferenced only after both.
        QVERIFY(generated.ok() && generated.value->accepted);
        const Json templ = *generated.value->record;
        QCOMPARE(jsonString(templ, "product_name"), QStringLiteral("Tulsi Green Tea 100 g"));
        // The number of combinations is given in three places, the count, the array and the
        // metadata, and all must agree on 2.
        QCOMPARE(templ.value("combinations_generated", 0), 2);
        QCOMPARE(templ["combinations"].size(), size_t(2));
        QCOMPARE(templ["ai_metadata"].value("total_combinations", 0), 2);
        // Still a draft: the catalogue does not know it yet.
        QCOMPARE(templateNames(QStringLiteral("tulsi")), QStringList());

        // Builds one edit as a field and value pair, the shape in which the editables are sent.
        const auto field = [](const char *name, Json value) { return Json{{"field", name}, {"value", value}}; };
        // The draft flag is cleared in the same list as the new texts, so one call both renames
        // and publishes.
        const Json editables = Json::array({field("product_name", "Tulsi Green Tea"), field("brand_name", "Dormek"),
                                            field("slug", "tulsi-green-tea"), field("description", "Leaf tea"),
                                            field("product_type", "physical"), field("parent_category", "grocery"),
                                            field("child_category", "tea"), field("is_draft", false)});
        Outcome<ApiCall::Outcome<Json>> updated = awaitTask(
            ProductTemplateApi::publish(testPass(), templ["product_template_id"], QStringLiteral("st-1"), editables));
        QVERIFY(updated.ok() && updated.value->accepted);
        QCOMPARE(jsonString(*updated.value->record, "product_name"), QStringLiteral("Tulsi Green Tea"));
        // One name per combination, built from the edited product name and the size. The "100 g"
        // of the generated name is gone.
        QCOMPARE(templateNames(QStringLiteral("tulsi")),
                 (QStringList{"Tulsi Green Tea - Small", "Tulsi Green Tea - Large"}));

        // An unknown template is refused with the back-end's words.
        Outcome<ApiCall::WriteOutcome> unknown = awaitTask(ApiCall::write(
            testPass(), ApiCall::WriteVerb::Put, QStringLiteral("/update-product-template/"),
            Json{{"product_template_id", "nope"}, {"store_access", true}, {"store_id", "st-1"}, {"editables", editables}}));
        // A refusal is still an answered call: ok() holds and accepted is false, so callers must
        // look at both.
        QVERIFY(unknown.ok());
        QVERIFY(!unknown.value->accepted);
        QVERIFY(unknown.value->worded);
        QCOMPARE(unknown.value->message, QStringLiteral("Product template not found"));
    }
};

DORMEK_TEST_MAIN(TestDemoProductTemplates)
} // namespace test_demo_product_templates

#include "test_demo_product_templates.moc"
