#pragma once
#include "printing/section_settings_model.h"
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLineEdit;
class QPushButton;
class QCheckBox;

// The bottom sheet that edits one section's options on a working copy. "Save Settings" hands the
// copy to onSave and closes the sheet; any other way of closing it drops the edits.
class SectionSettingsSheet : public QWidget
{
    Q_OBJECT
public:
    // Leaves at least this much of the page visible above the sheet.
    static constexpr int kPageVisibleAbove = 80;

    SectionSettingsSheet(const ReceiptSection &section, std::function<void(const ReceiptSection &)> onSave,
                         QWidget *parent = nullptr);

    // Opens the sheet over `context` and completes when it closes.
    static QCoro::Task<> open(QWidget *context, const ReceiptSection &section,
                              std::function<void(const ReceiptSection &)> onSave);

    const SectionSettingsModel &model() const { return m_model; }

private:
    void refreshControls();

    SectionSettingsModel m_model;
    std::function<void(const ReceiptSection &)> m_onSave;
    QList<QCheckBox *> m_switches;
    QList<QList<QPushButton *>> m_chips;
    QLineEdit *m_text = nullptr;
};
