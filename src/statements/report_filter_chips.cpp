#include "statements/report_filter_chips.h"
#include "statements/tax_report_widgets.h"
#include <QHBoxLayout>
#include <QPushButton>

ReportFilterChips::ReportFilterChips(const QStringList &values, const QString &namePrefix, QString initial,
                                     QColor accent, QMargins margins, std::function<void()> chosen, QWidget *parent)
    : QWidget(parent), m_value(std::move(initial)), m_accent(accent), m_chosen(std::move(chosen))
{
    auto *chipRow = new QHBoxLayout(this);
    chipRow->setContentsMargins(margins);
    chipRow->setSpacing(8);
    for (const QString &value : values) {
        auto *chip = new QPushButton(value, this);
        chip->setObjectName(namePrefix + value);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setFocusPolicy(Qt::StrongFocus);
        connect(chip, &QPushButton::clicked, this, [this, value] { choose(value); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch();
    followValue();
}

void ReportFilterChips::followValue()
{
    for (QPushButton *chip : std::as_const(m_chips))
        TaxWidgets::styleFilterChip(chip, chip->text() == m_value, m_accent);
}

void ReportFilterChips::choose(const QString &value)
{
    if (value == m_value) {
        followValue();
        return;
    }
    m_value = value;
    m_hadFocus = true;
    followValue();
    m_chosen();
}

void ReportFilterChips::reportShown()
{
    followValue();
    if (m_hadFocus) {
        m_hadFocus = false;
        for (QPushButton *chip : std::as_const(m_chips))
            if (chip->isChecked())
                chip->setFocus(Qt::OtherFocusReason);
    }
}
