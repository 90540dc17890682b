#pragma once
#include "printing/receipt_layout_config.h"
#include <QList>
#include <QString>
#include <QStringList>

// The section settings sheet's state: a working copy of one section whose options the controls
// edit. The section it was made from is never changed.
class SectionSettingsModel
{
public:
    struct Control
    {
        enum class Kind { Switch, Selector, Text };
        Kind kind = Kind::Switch;
        QString label;
        QString key;
        QStringList choices;   // Selector
        QString hint;          // Text
    };
    // The controls of a section id, in their order; none for an id without settings.
    static QList<Control> controlsFor(const QString &sectionId);
    // "small" shows "Small".
    static QString choiceLabel(const QString &choice);

    explicit SectionSettingsModel(const ReceiptSection &section);

    const ReceiptSection &editedSection() const { return m_edited; }
    QList<Control> controls() const { return controlsFor(m_edited.id); }
    // The text field's first text.
    QString initialText() const { return m_initialText; }

    // A switch shows its option as a truth value, on when the option is absent.
    bool switchValue(const QString &key) const;
    void setSwitch(const QString &key, bool on);
    // The option's text, else the first choice.
    QString selectorValue(const Control &control) const;
    void setSelector(const QString &key, const QString &choice);
    // Written as typed, the empty text included.
    void setText(const QString &key, const QString &text);

private:
    ReceiptSection m_edited;
    QString m_initialText;
};
