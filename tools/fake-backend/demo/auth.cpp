/*
 * Plays the sign-in server with fixed demo credentials: one route pretends to send a code, one
 * trades the code for tokens and one trades the refresh token for an access token. Nothing is
 * remembered between requests, so signing up works without asking for a code first.
 */
#include "demo/auth.h"
#include "demo/demo_common.h"

void installDemoAuth(FakeBackend &backend, DemoSignUpToken memberToken)
{
    // Only the length is checked, and nothing is stored or sent.
    backend.onHandler("POST", "/send-otp/", [](const RecordedRequest &r) {
        if (jsonText(demoField(r, "phone_number")).size() < 10)
            return FakeResponse::envelope(400, nullptr, QStringLiteral("Enter a valid phone number"));
        return FakeResponse::envelope(200, nullptr, QStringLiteral("OTP sent successfully"));
    });

    backend.onHandler("POST", "/sign-up/", [memberToken](const RecordedRequest &r) {
        if (jsonText(demoField(r, "otp")) != QLatin1String(kDemoCode))
            return FakeResponse::envelope(400, nullptr, QStringLiteral("Invalid OTP. Please try again."));
        const QString phone = jsonText(demoField(r, "phone_number"));
        // The callback is optional, and calling an empty std::function would throw, so it is
        // tested first. A number it does not name falls through to the owner's sign-in.
        if (const std::optional<std::string> token = memberToken ? memberToken(phone) : std::nullopt) {
            // A new account of its own: its token only, no owner session.
            return FakeResponse::json(200, Json{{"status", 200},
                                                {"message", "Login successful"},
                                                {"access_token", *token},
                                                {"user_data", Json{{"phone_number", phone.toStdString()}}}});
        }
        // The sign-in answer carries its tokens beside the envelope's fields, not under "response".
        Json answer = Json::object();
        answer["status"] = 200;
        answer["message"] = "Login successful";
        answer["access_token"] = kDemoAccessToken;
        answer["csrf_token"] = "demo-csrf-token";
        answer["user_data"] = demoUser(jsonText(demoField(r, "phone_number")).toStdString());
        FakeResponse response = FakeResponse::json(200, answer);
        // The refresh token is set as a cookie. Each cookie needs a Set-Cookie header of its own,
        // hence two appended entries instead of one joined value.
        response.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("refresh_token=") + kDemoRefreshToken
                                                                         + "; HttpOnly; Path=/"));
        response.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("csrftoken=demo-csrf-cookie; Path=/")));
        return response;
    });

    backend.onHandler("POST", "/auth/refresh/", [](const RecordedRequest &r) {
        // A wrong token gets a real HTTP 401, and a right one gets the same access token as at
        // sign-in.
        if (jsonText(demoField(r, "refresh_token")) != QLatin1String(kDemoRefreshToken))
            return FakeResponse::json(401, Json{{"detail", "Token is invalid or expired"}});
        return FakeResponse::json(200, Json{{"access", kDemoAccessToken}});
    });
}
