/*
 * Keeps a receipt and a KOT layout in memory while they are edited, and moves them to and from
 * storage through ReceiptLayoutConfig. load() has to run first: until then config() gives null and
 * the setters drop the edit without a signal. An edit that goes through ends in touched(), which
 * marks the model unsaved and emits changed(), the signal a view redraws on. save() also compares
 * the receipt's characters per line with the value remembered at the last load, save or reset, to
 * decide whether the paper size preference is written.
 */
#include "printing/receipt_kot_editor_model.h"
#include "core/preferences.h"
#include "printing/invoice_print_service.h"
#include "printing/present_member.h"
#include <QStringList>
#include <algorithm>
#include <cmath>

const QList<ReceiptKotEditorModel::Choice> &ReceiptKotEditorModel::fontSizeChoices()
{
    static const QList<Choice> choices{
        {QStringLiteral("Standard"), 0}, {QStringLiteral("Bold & Med"), 1}, {QStringLiteral("Large"), 2}};
    return choices;
}

const QList<ReceiptKotEditorModel::Choice> &ReceiptKotEditorModel::paperWidthChoices()
{
    static const QList<Choice> choices{{QStringLiteral("58mm (32 chars)"), 32},
                                       {QStringLiteral("80mm (42 chars)"), 42},
                                       {QStringLiteral("80mm Narrow (46 chars)"), 46},
                                       {QStringLiteral("80mm Std (48 chars)"), 48}};
    return choices;
}

const QList<ReceiptKotEditorModel::StyleChoice> &ReceiptKotEditorModel::breakLineStyles()
{
    static const QList<StyleChoice> styles{
        {QStringLiteral("Dashed"), QStringLiteral("dashed"), QStringLiteral("- - - - -")},
        {QStringLiteral("Solid"), QStringLiteral("solid"), QStringLiteral("─────────")},
        {QStringLiteral("Dotted"), QStringLiteral("dotted"), QStringLiteral("· · · · ·")},
        {QStringLiteral("Double"), QStringLiteral("double"), QStringLiteral("═════════")},
    };
    return styles;
}

// Rounds to the nearest multiple of the step after clamping, with halves going up: 4.9 gives 4.9 /
// 2 = 2.45, so 2 steps and 4 lines, while 5 gives 2.5, so 3 steps and 6 lines. 12 is clamped to 10
// first.
int ReceiptKotEditorModel::snapFeedLines(double value)
{
    const double clamped = std::clamp(value, 0.0, double(kFeedLinesMax));
    return int(std::lround(clamped / kFeedLinesStep)) * kFeedLinesStep;
}

// The steps are counted from kDpiMin, not from zero, so the result stays on the slider's grid even
// if the minimum is changed. 213 lies 113 above the minimum, which is 5.65 steps, rounded to 6,
// giving 220.
double ReceiptKotEditorModel::snapDpi(double value)
{
    const double clamped = std::clamp(value, kDpiMin, kDpiMax);
    return kDpiMin + std::round((clamped - kDpiMin) / kDpiStep) * kDpiStep;
}

bool ReceiptKotEditorModel::hasSectionSettings(const QString &id)
{
    static const QStringList ids{
        QStringLiteral("store_name"),     QStringLiteral("store_logo"), QStringLiteral("bill_info"),
        QStringLiteral("customer_info"),  QStringLiteral("products_table"), QStringLiteral("qr_code"),
        QStringLiteral("footer_message"), QStringLiteral("kot_header"), QStringLiteral("order_info"),
        QStringLiteral("items_list"),     QStringLiteral("kot_footer")};
    return ids.contains(id);
}

namespace {
// The fallback stands in for an option that presentMember() does not find, so a subtitle can name
// a size even when the section stores none.
QString optionText(const ReceiptSection &section, const char *key, const QString &fallback)
{
    if (const Json *v = presentMember(section.options, key))
        return jsonText(*v);
    return fallback;
}

// A stored number 1 or text "true" does not count: the value must be a JSON boolean. The type
// check has to come before get<bool>(), which throws on another type.
bool exactlyTrue(const ReceiptSection &section, const char *key)
{
    const Json *v = presentMember(section.options, key);
    return v && v->is_boolean() && v->get<bool>();
}
} // namespace

// Picks the option to show by the section's id. store_name joins the parts switched on, so
// showAddress and showGST without showPhone give "Address • GST", and none of them gives an empty
// string, which the list takes as "no subtitle line".
QString ReceiptKotEditorModel::sectionSubtitle(const ReceiptSection &section)
{
    const QString &id = section.id;
    if (id == QLatin1String("store_logo"))
        return QStringLiteral("Logo size: ") + optionText(section, "size", QStringLiteral("medium"));
    if (id == QLatin1String("qr_code"))
        return QStringLiteral("Size: ") + optionText(section, "size", QStringLiteral("medium"));
    if (id == QLatin1String("items_list"))
        return QStringLiteral("Font: ") + optionText(section, "fontSize", QStringLiteral("normal"));
    if (id == QLatin1String("footer_message"))
        return optionText(section, "text", QString());
    if (id == QLatin1String("kot_header"))
        return optionText(section, "title", QString());
    if (id == QLatin1String("store_name")) {
        QStringList shown;
        if (exactlyTrue(section, "showAddress"))
            shown << QStringLiteral("Address");
        if (exactlyTrue(section, "showPhone"))
            shown << QStringLiteral("Phone");
        if (exactlyTrue(section, "showGST"))
            shown << QStringLiteral("GST");
        return shown.join(QStringLiteral(" • "));
    }
    return QString();
}

ReceiptKotEditorModel::ReceiptKotEditorModel(QObject *parent) : QObject(parent) {}

QString ReceiptKotEditorModel::typeOf(Tab tab)
{
    return QString::fromLatin1(tab == KotTab ? ReceiptLayoutConfig::kKotType : ReceiptLayoutConfig::kReceiptType);
}

// The pointer leads into the model's own storage, so edits through it need touched() afterwards to
// be noticed. Don't keep references to its sections across load() or reset(), which replace the
// contents.
ReceiptLayoutConfig *ReceiptKotEditorModel::config(Tab tab)
{
    return m_configs[tab] ? &*m_configs[tab] : nullptr;
}

const ReceiptLayoutConfig *ReceiptKotEditorModel::config(Tab tab) const
{
    return m_configs[tab] ? &*m_configs[tab] : nullptr;
}

void ReceiptKotEditorModel::load()
{
    // Both layouts are filled before changed() goes out. isLoading() looks at the receipt alone,
    // so a listener that sees it turn false may count on the KOT layout too.
    m_configs[ReceiptTab] = ReceiptLayoutConfig::load(typeOf(ReceiptTab));
    m_configs[KotTab] = ReceiptLayoutConfig::load(typeOf(KotTab));
    m_savedReceiptChars = m_configs[ReceiptTab]->paperWidthChars;
    Q_EMIT changed();
}

// The common end of an edit. Listeners run inside Q_EMIT, before the setter returns, so the layout
// must be fully updated by the time this is called.
void ReceiptKotEditorModel::touched()
{
    m_hasChanges = true;
    Q_EMIT changed();
}

void ReceiptKotEditorModel::setAutoCutEnabled(Tab tab, bool on)
{
    if (ReceiptLayoutConfig *c = config(tab)) {
        c->autoCutEnabled = on;
        touched();
    }
}

void ReceiptKotEditorModel::setAutoCutFeedLines(Tab tab, double sliderValue)
{
    if (ReceiptLayoutConfig *c = config(tab)) {
        c->autoCutFeedLines = snapFeedLines(sliderValue);
        touched();
    }
}

void ReceiptKotEditorModel::setGlobalFontSize(Tab tab, int size)
{
    if (ReceiptLayoutConfig *c = config(tab)) {
        c->globalFontSize = size;
        touched();
    }
}

void ReceiptKotEditorModel::setPrinterDpi(Tab tab, double sliderValue)
{
    if (ReceiptLayoutConfig *c = config(tab)) {
        c->printerDpi = snapDpi(sliderValue);
        touched();
    }
}

void ReceiptKotEditorModel::setPaperWidthChars(Tab tab, int chars)
{
    if (ReceiptLayoutConfig *c = config(tab)) {
        c->paperWidthChars = chars;
        touched();
    }
}

void ReceiptKotEditorModel::setShowBreakLine(Tab tab, bool on)
{
    if (ReceiptLayoutConfig *c = config(tab)) {
        c->showBreakLine = on;
        touched();
    }
}

void ReceiptKotEditorModel::setBreakLineStyle(Tab tab, const QString &style)
{
    if (ReceiptLayoutConfig *c = config(tab)) {
        c->breakLineStyle = style;
        touched();
    }
}

// Runs from a section's own switch; the changed() it causes rebuilds the cards, that switch
// included, before this returns.
void ReceiptKotEditorModel::setSectionEnabled(Tab tab, const QString &id, bool enabled)
{
    ReceiptLayoutConfig *c = config(tab);
    if (!c)
        return;
    for (ReceiptSection &section : c->sections) {
        if (section.id == id)
            section.enabled = enabled;
    }
    touched();
}

void ReceiptKotEditorModel::reorder(Tab tab, int from, int to)
{
    ReceiptLayoutConfig *c = config(tab);
    if (!c)
        return;
    QList<ReceiptSection> shown = c->sortedSections();
    if (from < 0 || from >= shown.size())
        return;
    // `to` is a gap between items, not an index. Taking the item out shifts later gaps down by
    // one, hence the decrement: with A B C D, from 0 and to 3 becomes 2 and gives B C A D. From 3
    // to 1 needs no shift and gives A D B C. After both steps `to` is a valid index for move().
    to = std::clamp(to, 0, int(shown.size()));
    if (from < to)
        --to;
    shown.move(from, to);
    // `shown` is a sorted copy, so the new positions are carried back by id. The stored list keeps
    // its own sequence; `order` alone decides what is shown.
    for (int i = 0; i < shown.size(); ++i) {
        for (ReceiptSection &section : c->sections) {
            if (section.id == shown[i].id)
                section.order = i;
        }
    }
    touched();
}

void ReceiptKotEditorModel::replaceSection(Tab tab, const ReceiptSection &edited)
{
    ReceiptLayoutConfig *c = config(tab);
    if (!c)
        return;
    for (ReceiptSection &section : c->sections) {
        if (section.id == edited.id) {
            section = edited;
            break;
        }
    }
    touched();
}

// The paper size preference is touched only when the receipt's width differs from the baseline, so
// saving other edits leaves its present value alone. The choices 42, 46 and 48 give 76.2, and 32
// gives 50.8. The KOT width has no part in this.
void ReceiptKotEditorModel::save()
{
    if (const ReceiptLayoutConfig *receipt = config(ReceiptTab)) {
        receipt->save();
        if (m_savedReceiptChars != receipt->paperWidthChars) {
            Preferences::setDouble(QLatin1String(InvoicePrintService::kPaperSizeKey),
                                   receipt->paperWidthChars > 32 ? 76.2 : 50.8);
            m_savedReceiptChars = receipt->paperWidthChars;
        }
    }
    if (const ReceiptLayoutConfig *kot = config(KotTab))
        kot->save();
    m_hasChanges = false;
    Q_EMIT changed();
}

void ReceiptKotEditorModel::reset(Tab tab)
{
    ReceiptLayoutConfig::resetToDefaults(typeOf(tab));
    m_configs[tab] = ReceiptLayoutConfig::load(typeOf(tab));
    // The reloaded width becomes the new baseline, as in load(), so that save() compares against
    // what is now in the layout.
    if (tab == ReceiptTab)
        m_savedReceiptChars = m_configs[tab]->paperWidthChars;
    Q_EMIT changed();
}
