#pragma once
#include "core/json.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <QString>

class FakeBackend;

// The store settings: "/user-stores/" (the list of the user's stores, or one store's whole record
// when a "store_id" is sent), the upload of KYC documents (kept in memory and served back) and the
// store's nine switches. `stores` is the list the store registration adds to.
void installDemoSettings(FakeBackend &backend, std::shared_ptr<Json> stores);

// The store's order methods as the settings edit them: "/order-method-settings/" (list, create from a
// template, change amounts or the switch) and "/order-method-template/"; the counter reads the same
// records (demo/dashboard.cpp).
void installDemoOrderMethodSettings(FakeBackend &backend);

// The store's QR stickers: "/generate-qr-code-sticker/" (a PNG drawn for the store, served here),
// "/link-qr-to-store/" (the codes linked to each store, two seeded for the demo store, one of them
// inactive; a code linked already is refused) and "/get-store-id-from-linked-qr/" (which store a
// code belongs to; one seeded code belongs to another store).
void installDemoStoreQr(FakeBackend &backend, std::shared_ptr<Json> stores);

// Staff and roles: "/view-user-roles/", "/store-staff/" (the list, adding a number, a role change),
// "/update-user-data/" for a newly registered member and "/register-face/". A number the store
// refused as unknown may sign up: the answer tells the auth area the token that number gets.
using DemoMemberToken = std::function<std::optional<std::string>(const QString &phoneNumber)>;
DemoMemberToken installDemoStaff(FakeBackend &backend);
