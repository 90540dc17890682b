/*
 * Holds the fixed table of countries and answers lookups and searches over it. The raw rows are
 * turned into Country values once, on first use, with India moved to the front, and that one list
 * is shared by the whole program. Filtering, finding by code and the default country all read it,
 * so they agree on order and spelling. The search test stands apart: it looks at a single country
 * and a text, and leaves it to the caller to walk the list.
 */
#include "ui/kit/country_codes.h"

namespace {
// ISO code, name, dial code.
constexpr const char *kTable[][3] = {
    {"AF", "Afghanistan", "+93"}, {"AL", "Albania", "+355"}, {"DZ", "Algeria", "+213"},
    {"AS", "American Samoa", "+1684"}, {"AD", "Andorra", "+376"}, {"AO", "Angola", "+244"},
    {"AI", "Anguilla", "+1264"}, {"AG", "Antigua and Barbuda", "+1268"}, {"AR", "Argentina", "+54"},
    {"AM", "Armenia", "+374"}, {"AW", "Aruba", "+297"}, {"AU", "Australia", "+61"},
    {"AT", "Austria", "+43"}, {"AZ", "Azerbaijan", "+994"}, {"BS", "Bahamas", "+1242"},
    {"BH", "Bahrain", "+973"}, {"BD", "Bangladesh", "+880"}, {"BB", "Barbados", "+1246"},
    {"BY", "Belarus", "+375"}, {"BE", "Belgium", "+32"}, {"BZ", "Belize", "+501"},
    {"BJ", "Benin", "+229"}, {"BM", "Bermuda", "+1441"}, {"BT", "Bhutan", "+975"},
    {"BO", "Bolivia", "+591"}, {"BA", "Bosnia and Herzegovina", "+387"}, {"BW", "Botswana", "+267"},
    {"BR", "Brazil", "+55"}, {"IO", "British Indian Ocean Territory", "+246"},
    {"VG", "British Virgin Islands", "+1284"}, {"BN", "Brunei", "+673"}, {"BG", "Bulgaria", "+359"},
    {"BF", "Burkina Faso", "+226"}, {"BI", "Burundi", "+257"}, {"KH", "Cambodia", "+855"},
    {"CM", "Cameroon", "+237"}, {"CA", "Canada", "+1"}, {"CV", "Cape Verde", "+238"},
    {"KY", "Cayman Islands", "+1345"}, {"CF", "Central African Republic", "+236"}, {"TD", "Chad", "+235"},
    {"CL", "Chile", "+56"}, {"CN", "China", "+86"}, {"CO", "Colombia", "+57"},
    {"KM", "Comoros", "+269"}, {"CG", "Congo", "+242"}, {"CD", "Congo (DRC)", "+243"},
    {"CK", "Cook Islands", "+682"}, {"CR", "Costa Rica", "+506"}, {"CI", "Côte d'Ivoire", "+225"},
    {"HR", "Croatia", "+385"}, {"CU", "Cuba", "+53"}, {"CW", "Curaçao", "+599"},
    {"CY", "Cyprus", "+357"}, {"CZ", "Czechia", "+420"}, {"DK", "Denmark", "+45"},
    {"DJ", "Djibouti", "+253"}, {"DM", "Dominica", "+1767"}, {"DO", "Dominican Republic", "+1809"},
    {"EC", "Ecuador", "+593"}, {"EG", "Egypt", "+20"}, {"SV", "El Salvador", "+503"},
    {"GQ", "Equatorial Guinea", "+240"}, {"ER", "Eritrea", "+291"}, {"EE", "Estonia", "+372"},
    {"SZ", "Eswatini", "+268"}, {"ET", "Ethiopia", "+251"}, {"FK", "Falkland Islands", "+500"},
    {"FO", "Faroe Islands", "+298"}, {"FJ", "Fiji", "+679"}, {"FI", "Finland", "+358"},
    {"FR", "France", "+33"}, {"GF", "French Guiana", "+594"}, {"PF", "French Polynesia", "+689"},
    {"GA", "Gabon", "+241"}, {"GM", "Gambia", "+220"}, {"GE", "Georgia", "+995"},
    {"DE", "Germany", "+49"}, {"GH", "Ghana", "+233"}, {"GI", "Gibraltar", "+350"},
    {"GR", "Greece", "+30"}, {"GL", "Greenland", "+299"}, {"GD", "Grenada", "+1473"},
    {"GP", "Guadeloupe", "+590"}, {"GU", "Guam", "+1671"}, {"GT", "Guatemala", "+502"},
    {"GN", "Guinea", "+224"}, {"GW", "Guinea-Bissau", "+245"}, {"GY", "Guyana", "+592"},
    {"HT", "Haiti", "+509"}, {"HN", "Honduras", "+504"}, {"HK", "Hong Kong", "+852"},
    {"HU", "Hungary", "+36"}, {"IS", "Iceland", "+354"}, {"IN", "India", "+91"},
    {"ID", "Indonesia", "+62"}, {"IR", "Iran", "+98"}, {"IQ", "Iraq", "+964"},
    {"IE", "Ireland", "+353"}, {"IL", "Israel", "+972"}, {"IT", "Italy", "+39"},
    {"JM", "Jamaica", "+1876"}, {"JP", "Japan", "+81"}, {"JO", "Jordan", "+962"},
    {"KZ", "Kazakhstan", "+7"}, {"KE", "Kenya", "+254"}, {"KI", "Kiribati", "+686"},
    {"XK", "Kosovo", "+383"}, {"KW", "Kuwait", "+965"}, {"KG", "Kyrgyzstan", "+996"},
    {"LA", "Laos", "+856"}, {"LV", "Latvia", "+371"}, {"LB", "Lebanon", "+961"},
    {"LS", "Lesotho", "+266"}, {"LR", "Liberia", "+231"}, {"LY", "Libya", "+218"},
    {"LI", "Liechtenstein", "+423"}, {"LT", "Lithuania", "+370"}, {"LU", "Luxembourg", "+352"},
    {"MO", "Macao", "+853"}, {"MG", "Madagascar", "+261"}, {"MW", "Malawi", "+265"},
    {"MY", "Malaysia", "+60"}, {"MV", "Maldives", "+960"}, {"ML", "Mali", "+223"},
    {"MT", "Malta", "+356"}, {"MH", "Marshall Islands", "+692"}, {"MQ", "Martinique", "+596"},
    {"MR", "Mauritania", "+222"}, {"MU", "Mauritius", "+230"}, {"YT", "Mayotte", "+262"},
    {"MX", "Mexico", "+52"}, {"FM", "Micronesia", "+691"}, {"MD", "Moldova", "+373"},
    {"MC", "Monaco", "+377"}, {"MN", "Mongolia", "+976"}, {"ME", "Montenegro", "+382"},
    {"MS", "Montserrat", "+1664"}, {"MA", "Morocco", "+212"}, {"MZ", "Mozambique", "+258"},
    {"MM", "Myanmar", "+95"}, {"NA", "Namibia", "+264"}, {"NR", "Nauru", "+674"},
    {"NP", "Nepal", "+977"}, {"NL", "Netherlands", "+31"}, {"NC", "New Caledonia", "+687"},
    {"NZ", "New Zealand", "+64"}, {"NI", "Nicaragua", "+505"}, {"NE", "Niger", "+227"},
    {"NG", "Nigeria", "+234"}, {"NU", "Niue", "+683"}, {"KP", "North Korea", "+850"},
    {"MK", "North Macedonia", "+389"}, {"MP", "Northern Mariana Islands", "+1670"}, {"NO", "Norway", "+47"},
    {"OM", "Oman", "+968"}, {"PK", "Pakistan", "+92"}, {"PW", "Palau", "+680"},
    {"PS", "Palestine", "+970"}, {"PA", "Panama", "+507"}, {"PG", "Papua New Guinea", "+675"},
    {"PY", "Paraguay", "+595"}, {"PE", "Peru", "+51"}, {"PH", "Philippines", "+63"},
    {"PL", "Poland", "+48"}, {"PT", "Portugal", "+351"}, {"PR", "Puerto Rico", "+1787"},
    {"QA", "Qatar", "+974"}, {"RE", "Réunion", "+262"}, {"RO", "Romania", "+40"},
    {"RU", "Russia", "+7"}, {"RW", "Rwanda", "+250"}, {"KN", "Saint Kitts and Nevis", "+1869"},
    {"LC", "Saint Lucia", "+1758"}, {"VC", "Saint Vincent and the Grenadines", "+1784"},
    {"WS", "Samoa", "+685"}, {"SM", "San Marino", "+378"}, {"ST", "São Tomé and Príncipe", "+239"},
    {"SA", "Saudi Arabia", "+966"}, {"SN", "Senegal", "+221"}, {"RS", "Serbia", "+381"},
    {"SC", "Seychelles", "+248"}, {"SL", "Sierra Leone", "+232"}, {"SG", "Singapore", "+65"},
    {"SX", "Sint Maarten", "+1721"}, {"SK", "Slovakia", "+421"}, {"SI", "Slovenia", "+386"},
    {"SB", "Solomon Islands", "+677"}, {"SO", "Somalia", "+252"}, {"ZA", "South Africa", "+27"},
    {"KR", "South Korea", "+82"}, {"SS", "South Sudan", "+211"}, {"ES", "Spain", "+34"},
    {"LK", "Sri Lanka", "+94"}, {"SD", "Sudan", "+249"}, {"SR", "Suriname", "+597"},
    {"SE", "Sweden", "+46"}, {"CH", "Switzerland", "+41"}, {"SY", "Syria", "+963"},
    {"TW", "Taiwan", "+886"}, {"TJ", "Tajikistan", "+992"}, {"TZ", "Tanzania", "+255"},
    {"TH", "Thailand", "+66"}, {"TL", "Timor-Leste", "+670"}, {"TG", "Togo", "+228"},
    {"TK", "Tokelau", "+690"}, {"TO", "Tonga", "+676"}, {"TT", "Trinidad and Tobago", "+1868"},
    {"TN", "Tunisia", "+216"}, {"TR", "Turkey", "+90"}, {"TM", "Turkmenistan", "+993"},
    {"TC", "Turks and Caicos Islands", "+1649"}, {"TV", "Tuvalu", "+688"}, {"UG", "Uganda", "+256"},
    {"UA", "Ukraine", "+380"}, {"AE", "United Arab Emirates", "+971"}, {"GB", "United Kingdom", "+44"},
    {"US", "United States", "+1"}, {"UY", "Uruguay", "+598"}, {"VI", "U.S. Virgin Islands", "+1340"},
    {"UZ", "Uzbekistan", "+998"}, {"VU", "Vanuatu", "+678"}, {"VA", "Vatican City", "+39"},
    {"VE", "Venezuela", "+58"}, {"VN", "Vietnam", "+84"}, {"WF", "Wallis and Futuna", "+681"},
    {"YE", "Yemen", "+967"}, {"ZM", "Zambia", "+260"}, {"ZW", "Zimbabwe", "+263"},
};

// Puts India first whatever its place in the table; the other rows keep the table's order, so the
// list starts India, Afghanistan, Albania. Nothing sorts the result, which means a new row must be
// written at the place where it should be shown.
QList<Country> buildAll()
{
    QList<Country> countries;
    for (const auto &row : kTable) {
        // The names are read as UTF-8 because some hold letters outside ASCII, such as "Côte
        // d'Ivoire" and "Curaçao"; read as Latin-1 they would come out garbled. Codes and dial
        // codes are plain ASCII, for which Latin-1 gives the same text.
        Country country{QString::fromLatin1(row[0]), QString::fromUtf8(row[1]), QString::fromLatin1(row[2])};
        // The comparison is exact, so the table must spell this code in capitals. Without a
        // matching row the list would start with Afghanistan, and india() would return that.
        if (country.isoCode == QLatin1String("IN"))
            countries.prepend(country);
        else
            countries.append(country);
    }
    return countries;
}
} // namespace

const QList<Country> &CountryCodes::all()
{
    // A local static is built on the first call, even when several threads arrive together, and
    // lives until the program ends. References to the list or its countries therefore stay valid
    // after the call, and later calls cost no rebuilding.
    static const QList<Country> countries = buildAll();
    return countries;
}

// Walks the whole table and keeps the rows whose code is listed, so the caller's order has no
// effect: {"US", "IN"} gives India, then the United States. A code listed twice yields one country
// and an unknown code yields none. An empty list gives an empty result here; it is
// CountryCodePicker that treats an empty list as every country.
QList<Country> CountryCodes::only(const QStringList &isoCodes)
{
    QList<Country> out;
    for (const Country &country : all()) {
        // This test is case-sensitive, unlike the one in find(): the codes passed in must be in
        // capitals, as the table has them.
        if (isoCodes.contains(country.isoCode))
            out.append(country);
    }
    return out;
}

// Looks a country up by its ISO code and not by its dial code, because dial codes are not unique:
// Canada and the United States both have "+1", Russia and Kazakhstan both "+7". Case is ignored,
// so "gb" finds the United Kingdom. An unknown or empty code gives nullopt, which the caller must
// check before using the value.
std::optional<Country> CountryCodes::find(const QString &isoCode)
{
    for (const Country &country : all()) {
        if (country.isoCode.compare(isoCode, Qt::CaseInsensitive) == 0)
            return country;
    }
    return std::nullopt;
}

// Relies on buildAll having put India at the front, and on the table not being empty, since
// first() needs at least one element.
Country CountryCodes::india() { return all().first(); }

bool CountryCodes::matches(const Country &country, const QString &search)
{
    // Spaces around the text are dropped, so " 91 " searches for "91"; spaces inside it stay and
    // must occur in the name as typed.
    const QString needle = search.trimmed();
    // A blank search matches every country, which is how an emptied search field shows the full
    // list again.
    if (needle.isEmpty())
        return true;
    // Name and dial code match on any part, the ISO code only as a whole. So "us" finds the United
    // States by its code, though its name does not contain those letters together, and finds
    // Austria by its name. "91" finds India (+91) but also Eritrea (+291), while "+91" leaves just
    // India, because the plus sign ties the digits to the start.
    return country.name.contains(needle, Qt::CaseInsensitive) || country.isoCode.compare(needle, Qt::CaseInsensitive) == 0
           || country.dialCode.contains(needle);
}
