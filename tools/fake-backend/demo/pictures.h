#pragma once
#include <QByteArray>
#include <QString>
#include <string>

class FakeBackend;

// The demo's pictures, drawn by the demo itself (SVG, no picture from elsewhere) and served at its
// own addresses: the three onboarding pages, a store's card, and a product's tile in its category's
// colour with its name. Every picture the demo names is one of these.

// A soft two-colour ground with a title.
QByteArray demoPictureSvg(const QString &title, const QString &from, const QString &to, int width, int height);

// Where the demo serves a product's tile and a store's card picture (the back-end's root first).
std::string demoProductPictureUrl(const QString &rootUrl, const QString &productName, const QString &category);
std::string demoStorePictureUrl(const QString &rootUrl, const QString &storeName);

// The onboarding pages as the application asks them (its web site is the demo's root).
inline constexpr int kDemoOnboardingPages = 3;
QString demoOnboardingPicturePath(int page);   // 1 to kDemoOnboardingPages

void installDemoPictures(FakeBackend &backend);
