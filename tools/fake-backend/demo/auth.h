#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <string>

class FakeBackend;

// Sign-in: a code for any ten-digit number, the demo code signs in, the refresh token renews.
// `memberToken` names the numbers that sign up as someone other than the demo owner (a staff member
// the owner registers) and the token each gets; every other number signs in as the owner.
using DemoSignUpToken = std::function<std::optional<std::string>(const QString &phoneNumber)>;
void installDemoAuth(FakeBackend &backend, DemoSignUpToken memberToken = {});
