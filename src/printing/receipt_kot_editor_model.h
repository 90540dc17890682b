#pragma once
#include "printing/receipt_layout_config.h"
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

// The state of the layout editor: both layouts under edit, the loading flag and the unsaved mark.
// Every edit changes the layout in memory and marks it unsaved; only save() stores anything.
class ReceiptKotEditorModel : public QObject
{
    Q_OBJECT
public:
    enum Tab { ReceiptTab = 0, KotTab = 1 };

    struct Choice
    {
        QString label;
        int value = 0;
    };
    // "Standard" 0, "Bold & Med" 1, "Large" 2.
    static const QList<Choice> &fontSizeChoices();
    // "58mm (32 chars)" 32, "80mm (42 chars)" 42, "80mm Narrow (46 chars)" 46, "80mm Std (48 chars)" 48.
    static const QList<Choice> &paperWidthChoices();
    struct StyleChoice
    {
        QString label;
        QString value;
        QString sample;
    };
    static const QList<StyleChoice> &breakLineStyles();

    // Sliders: feed lines 0..10 in steps of 2, density 100..400 in steps of 20.
    static constexpr int kFeedLinesMax = 10;
    static constexpr int kFeedLinesStep = 2;
    static constexpr double kDpiMin = 100;
    static constexpr double kDpiMax = 400;
    static constexpr double kDpiStep = 20;
    static int snapFeedLines(double value);
    static double snapDpi(double value);

    // The settings sheet is offered for these sections only.
    static bool hasSectionSettings(const QString &id);
    // The line under a section's name in the list; empty for none.
    static QString sectionSubtitle(const ReceiptSection &section);

    explicit ReceiptKotEditorModel(QObject *parent = nullptr);

    // Nothing read yet.
    bool isLoading() const { return !m_configs[ReceiptTab]; }
    bool hasChanges() const { return m_hasChanges; }
    // Null until loaded.
    ReceiptLayoutConfig *config(Tab tab);
    const ReceiptLayoutConfig *config(Tab tab) const;
    static QString typeOf(Tab tab);

    // Reads both stored layouts (the bill first); leaves the unsaved mark as it is.
    void load();

    void setAutoCutEnabled(Tab tab, bool on);
    void setAutoCutFeedLines(Tab tab, double sliderValue);
    void setGlobalFontSize(Tab tab, int size);
    void setPrinterDpi(Tab tab, double sliderValue);
    void setPaperWidthChars(Tab tab, int chars);
    void setShowBreakLine(Tab tab, bool on);
    void setBreakLineStyle(Tab tab, const QString &style);
    void setSectionEnabled(Tab tab, const QString &id, bool enabled);
    // Moves the item at `from` of the shown list (sections by order) so that it lands before the item
    // now at `to` (to = count: the end); every section then takes its shown position as its order.
    void reorder(Tab tab, int from, int to);
    // The settings sheet's edited copy takes the place of the section with its id.
    void replaceSection(Tab tab, const ReceiptSection &section);

    // Stores both layouts; the paper width follows the bill's characters per line, written only when
    // those changed since they were loaded or last saved. Clears the unsaved mark.
    void save();
    // Removes the stored layout of one tab and reloads only that one; the other tab keeps its edits
    // and the unsaved mark keeps its value.
    void reset(Tab tab);

Q_SIGNALS:
    void changed();

private:
    void touched();

    std::optional<ReceiptLayoutConfig> m_configs[2];
    bool m_hasChanges = false;
    std::optional<int> m_savedReceiptChars;
};
