/*
 * Draws the demo's pictures as SVG text at the moment they are asked for, so no image files are
 * needed. The URL makers put a product's or store's name into the query, and the handlers read it
 * back and draw from it alone; nothing is kept between the two. Onboarding pages go by their
 * number in the path instead. The drawing functions share the wrapping, text and gradient helpers.
 */
#include "demo/pictures.h"
#include "support/fake_backend.h"
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace {
// Used by the URL makers and by the handlers, so that a link made here leads to its handler.
const QString kProductPath = QStringLiteral("/demo-media/product/");
const QString kStorePath = QStringLiteral("/demo-media/store/");

struct Shade
{
    const char *from;
    const char *to;
};

// The built-in categories have a colour each; any other (a large catalogue's) takes one by its name.
Shade shadeOf(const QString &category)
{
    static const struct
    {
        const char *name;
        Shade shade;
    } named[] = {{"Beverages", {"#0EA5E9", "#2563EB"}}, {"Snacks", {"#F59E0B", "#EA580C"}},
                 {"Meals", {"#10B981", "#047857"}},     {"Grocery", {"#84CC16", "#4D7C0F"}},
                 {"Sweets", {"#EC4899", "#BE185D"}},    {"Restaurant", {"#2563EB", "#7C3AED"}}};
    // Letter case does not matter here: "snacks" gets the colours of "Snacks".
    for (const auto &entry : named)
        if (category.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.shade;
    static const Shade others[] = {{"#6366F1", "#4338CA"}, {"#14B8A6", "#0F766E"}, {"#F97316", "#C2410C"},
                                   {"#A855F7", "#7E22CE"}, {"#64748B", "#334155"}};
    // The same name gets the same colours throughout a run, but with five pairs to share,
    // different categories can look alike. Unlike the names above, the hash does tell upper from
    // lower case.
    return others[qHash(category) % (sizeof(others) / sizeof(others[0]))];
}

// Words in lines of about `width` characters, at most `most` lines (the last cut with an ellipsis).
QStringList linesOf(const QString &text, int width, int most)
{
    QStringList lines;
    QString line;
    // At width 14, "Filter Coffee Powder" becomes "Filter Coffee" (13) and "Powder", as adding the
    // third word would make 20. A word longer than the width is not split and gets a line to
    // itself.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    if (lines.size() > most) {
        // The ellipsis is added to a full line, so that line can be one character over the width.
        // `most` must be at least 1, or there would be no last line to add it to.
        lines = lines.mid(0, most);
        lines.last() += QStringLiteral("…");
    }
    return lines;
}

QString textLines(const QStringList &lines, int x, int firstY, int step, int size)
{
    QString text;
    // `x` is the middle of each line and `firstY` the first baseline. Names are escaped because a
    // bare & or < would break the SVG, and they are filled in last so that a "%1" inside a name is
    // not taken for a marker by a later arg().
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"sans-serif\" font-size=\"%3\" font-weight=\"bold\""
                               " fill=\"white\" text-anchor=\"middle\">%4</text>")
                    .arg(x)
                    .arg(firstY + int(i) * step)
                    .arg(size)
                    .arg(lines[i].toHtmlEscaped());
    return text;
}

QString gradient(const Shade &shade)
{
    // The id "g" is what the pictures' `url(#g)` fills refer to, so the two must change together.
    return QStringLiteral("<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
                          "<stop offset=\"0\" stop-color=\"%1\"/><stop offset=\"1\" stop-color=\"%2\"/>"
                          "</linearGradient></defs>")
        .arg(QLatin1String(shade.from), QLatin1String(shade.to));
}

// A product's tile: its category's colour, a plate, its name.
QByteArray productTile(const QString &name, const QString &category)
{
    constexpr int size = 320;
    // Three lines at most, with baselines at 222, 256 and 290, stay inside the 320 high tile. The
    // circles are placed for that size by hand, so a new `size` means moving them too.
    const QStringList lines = linesOf(name.isEmpty() ? QStringLiteral("Product") : name, 14, 3);
    return (QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\">").arg(size) +
            gradient(shadeOf(category)) +
            QStringLiteral("<rect width=\"%1\" height=\"%1\" fill=\"url(#g)\"/>"
                           "<circle cx=\"160\" cy=\"112\" r=\"64\" fill=\"white\" fill-opacity=\"0.22\"/>"
                           "<circle cx=\"160\" cy=\"112\" r=\"40\" fill=\"white\" fill-opacity=\"0.35\"/>")
                .arg(size) +
            textLines(lines, size / 2, 222, 34, 28) + QStringLiteral("</svg>"))
        .toUtf8();
}

// A store's card: its initials on the demo's colours.
QByteArray storeCard(const QString &name)
{
    QString initials;
    // Words that start with a sign are passed over: "Fresh & Green Mart" gives "FG". A name that
    // yields no initials gets "S".
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (initials.size() < 2 && word.at(0).isLetterOrNumber())
            initials += word.at(0).toUpper();
    return demoPictureSvg(initials.isEmpty() ? QStringLiteral("S") : initials, QStringLiteral("#2563EB"),
                          QStringLiteral("#7C3AED"), 240, 240);
}

// An onboarding page: a shop front under an awning, in the page's colours, and its caption.
QByteArray onboardingPage(int page)
{
    static const struct
    {
        Shade shade;
        const char *caption;
    } pages[] = {{{"#2563EB", "#7C3AED"}, "Sell at the counter"},
                 {{"#0D9488", "#2563EB"}, "Know your stock"},
                 {{"#F59E0B", "#E11D48"}, "Grow your store"}};
    // Pages count from 1. The table has three entries, so kDemoOnboardingPages must not be larger
    // than that.
    const auto &shown = pages[(page - 1) % kDemoOnboardingPages];
    QString awning;
    // Six stripes of 45 reach from 65 to 335, which is 15 beyond the shop front on either side.
    // They take turns between the page's second colour and white.
    for (int i = 0; i < 6; ++i)
        awning += QStringLiteral("<rect x=\"%1\" y=\"180\" width=\"45\" height=\"60\" fill=\"%2\"/>")
                      .arg(65 + i * 45)
                      .arg(i % 2 ? QStringLiteral("#FFFFFF") : QString::fromLatin1(shown.shade.to));
    // SVG paints in the order written: the background first, then the front, then the awning over
    // the front's top 10 units, then window and door. Moving a part changes what covers what.
    return (QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"600\">") +
            gradient(shown.shade) +
            QStringLiteral("<rect width=\"400\" height=\"600\" fill=\"url(#g)\"/>"
                           "<rect x=\"80\" y=\"230\" width=\"240\" height=\"180\" fill=\"white\" fill-opacity=\"0.9\"/>") +
            awning +
            QStringLiteral("<rect x=\"105\" y=\"270\" width=\"80\" height=\"60\" fill=\"%1\" fill-opacity=\"0.35\"/>"
                           "<rect x=\"215\" y=\"280\" width=\"70\" height=\"130\" fill=\"%1\" fill-opacity=\"0.6\"/>")
                .arg(QLatin1String(shown.shade.from)) +
            textLines({QString::fromUtf8(shown.caption)}, 200, 490, 0, 30) + QStringLiteral("</svg>"))
        .toUtf8();
}

FakeResponse picture(const QByteArray &svg) { return FakeResponse::text(200, svg, "image/svg+xml"); }

std::string at(const QString &rootUrl, const QString &path, const QUrlQuery &query)
{
    QUrl url(rootUrl + path);
    url.setQuery(query);
    // Full encoding turns spaces and letters beyond ASCII into percent codes, so "Masala Dosa"
    // travels as "Masala%20Dosa"; the handlers decode it again.
    return url.toString(QUrl::FullyEncoded).toStdString();
}
} // namespace

QByteArray demoPictureSvg(const QString &title, const QString &from, const QString &to, int width, int height)
{
    // Each arg() fills the lowest marker left, so the calls must follow the numbers, with the
    // title last for the reason given in textLines. At 240 by 240 the text is centred at 120, on a
    // baseline of 144, in size 48. The title stays on one line.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\">"
                          "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
                          "<stop offset=\"0\" stop-color=\"%3\"/><stop offset=\"1\" stop-color=\"%4\"/></linearGradient></defs>"
                          "<rect width=\"%1\" height=\"%2\" fill=\"url(#g)\"/>"
                          "<text x=\"%5\" y=\"%6\" font-family=\"sans-serif\" font-size=\"%7\" font-weight=\"bold\""
                          " fill=\"white\" text-anchor=\"middle\">%8</text></svg>")
        .arg(width)
        .arg(height)
        .arg(from, to)
        .arg(width / 2)
        .arg(height * 3 / 5)
        .arg(height / 5)
        .arg(title.toHtmlEscaped())
        .toUtf8();
}

std::string demoProductPictureUrl(const QString &rootUrl, const QString &productName, const QString &category)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), productName);
    query.addQueryItem(QStringLiteral("category"), category);
    return at(rootUrl, kProductPath, query);
}

std::string demoStorePictureUrl(const QString &rootUrl, const QString &storeName)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("name"), storeName);
    return at(rootUrl, kStorePath, query);
}

// The path ends in .jpg, but what is served there is SVG; the content type set by picture() tells
// the client so.
QString demoOnboardingPicturePath(int page) { return QStringLiteral("/images/onboarding/store-%1.jpg").arg(page); }

void installDemoPictures(FakeBackend &backend)
{
    // Open to anyone, as pictures on the web are: the onboarding shows before sign-in.
    for (int page = 1; page <= kDemoOnboardingPages; ++page)
        backend.onHandler("GET", demoOnboardingPicturePath(page),
                          [page](const RecordedRequest &) { return picture(onboardingPage(page)); });
    backend.onHandler("GET", kProductPath, [](const RecordedRequest &r) {
        // A query without a name yields an empty text, for which productTile writes "Product".
        const QUrlQuery query(r.query);
        return picture(productTile(query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded),
                                   query.queryItemValue(QStringLiteral("category"), QUrl::FullyDecoded)));
    });
    backend.onHandler("GET", kStorePath, [](const RecordedRequest &r) {
        return picture(storeCard(QUrlQuery(r.query).queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded)));
    });
}
