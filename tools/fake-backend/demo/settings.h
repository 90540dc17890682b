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

// Staff and roles: "/view-user-roles/", "/store-staff/" (the list, adding a number, a role change),
// "/update-user-data/" for a newly registered member and "/register-face/". A number the store
// refused as unknown may sign up: the answer tells the auth area the token that number gets.
using DemoMemberToken = std::function<std::optional<std::string>(const QString &phoneNumber)>;
DemoMemberToken installDemoStaff(FakeBackend &backend);
