#pragma once
#include "core/json.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "support/fake_backend.h"
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// A counter's catalogue with its cart half installed and the cart's messages collected, over
// a back-end whose requests the test reads.
struct PosCartFixture
{
    FakeBackend *backend = nullptr;
    QPointer<PosCatalogue> catalogue;
    PosCart *cart = nullptr;
    QStringList messages;
    QList<SnackKind> kinds;

    void open(const QString &storeId = QStringLiteral("s1"))
    {
        catalogue = new PosCatalogue(storeId, QStringLiteral("Demo"));
        cart = new PosCart(catalogue);
        catalogue->setCartHalf(cart);
        messages.clear();
        kinds.clear();
        QObject::connect(cart, &PosCart::messageRequested, cart, [this](const QString &text, SnackKind kind) {
            messages << text;
            kinds << kind;
        });
    }

    // The counter closes: the catalogue goes, and the cart with it.
    void close() { delete catalogue; }

    int count(const QString &path) const { return backend->countOf("POST", path); }
    Json lastBody(const QString &path) const { return backend->requestsTo("POST", path).last().json(); }
};
