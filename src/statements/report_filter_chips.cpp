/*
 * Keeps one chosen value in a row of chips: a click stores it and calls the owner back, and the
 * owner calls reportShown() when the report is visible again.
 */
#include "statements/report_filter_chips.h"
#include "ui/kit/badge.h"
#include <QHBoxLayout>

ReportFilterChips::ReportFilterChips(const QStringList &values, const QString &namePrefix, QString initial,
                                     Hue::Name hue, QMargins margins, std::function<void()> chosen, QWidget *parent)
    : QWidget(parent), m_value(std::move(initial)), m_chosen(std::move(chosen))
{
    auto *chipRow = new QHBoxLayout(this);
    chipRow->setContentsMargins(margins);
    chipRow->setSpacing(8);
    for (const QString &value : values) {
        // The kit's chip keeps its chosen width all along, so choosing one moves no chip after it.
        auto *chip = new Kit::Chip(value, hue, this);
        chip->setObjectName(namePrefix + value);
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
    // The caption is the key, so the values must differ from one another.
    for (Kit::Chip *chip : std::as_const(m_chips))
        chip->setChecked(chip->text() == m_value);
}

void ReportFilterChips::choose(const QString &value)
{
    if (value == m_value) {
        // Undoes the check mark that the click itself may have flipped.
        followValue();
        return;
    }
    // Stored before the callback, which can then read value().
    m_value = value;
    m_hadFocus = true;
    followValue();
    m_chosen();
}

void ReportFilterChips::reportShown()
{
    followValue();
    // Set only by a choice and used once, so an ordinary refresh does not take the keyboard from
    // elsewhere.
    if (m_hadFocus) {
        m_hadFocus = false;
        for (Kit::Chip *chip : std::as_const(m_chips))
            if (chip->isChecked())
                chip->setFocus(Qt::OtherFocusReason);
    }
}
