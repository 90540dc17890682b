/*
 * Draws the date period and two month shortcuts, as a single row when wide or as a header over
 * foldable fields when narrow. The constructor creates the widgets but leaves their places in the
 * grid to arrange(), which lays them out from m_oneRow and m_expanded. resizeEvent sets the first
 * of these, the header's click and setExpanded the second. Clicks on the dates and months go out
 * as signals, and the dates shown change only through setPeriod.
 */
#include "gst/gst_period_card.h"
#include "core/format.h"
#include "gst/gst_ledger_parts.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

GstPeriodCard::GstPeriodCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("gstPeriodCard"));
    Kit::asCard(this, Kit::Panel::panel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 10);
    outer->setSpacing(8);

    m_toggle = new QPushButton(this);
    m_toggle->setObjectName(QStringLiteral("periodToggle"));
    m_toggle->setProperty("variant", QStringLiteral("bare"));
    m_toggle->setCheckable(false);
    auto *toggleLayout = new QHBoxLayout(m_toggle);
    toggleLayout->setContentsMargins(0, 0, 0, 0);
    toggleLayout->addWidget(iconLabel(Icons::calendar, 20, Kit::Tone(Kit::Role::info, Kit::Shade::light).color(), m_toggle));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(GstParts::boldLabel(QStringLiteral("Date Period"), Kit::Words::text, 0, m_toggle));
    m_summary = GstParts::smallLabel(QString(), Kit::Words::muted, m_toggle);
    m_summary->setObjectName(QStringLiteral("periodSummary"));
    titles->addWidget(m_summary);
    toggleLayout->addLayout(titles, 1);
    // arrange() looks this label up by its object name, so both places must use the same string.
    auto *arrow = new QLabel(m_toggle);
    arrow->setObjectName(QStringLiteral("periodArrow"));
    toggleLayout->addWidget(arrow);
    // QPushButton takes its size from its own text and icon, not from a layout inside it, so the
    // height is set by hand.
    m_toggle->setMinimumHeight(44);
    connect(m_toggle, &QPushButton::clicked, this, [this]() {
        if (!m_oneRow)
            setExpanded(!m_expanded);
    });
    outer->addWidget(m_toggle);

    m_fields = new QWidget(this);
    m_grid = new QGridLayout(m_fields);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);
    const auto dateBox = [this](const QString &name) {
        auto *button = new QPushButton(m_fields);
        button->setObjectName(name);
        button->setIcon(QIcon(svgIconPixmap(Icons::calendar, 16, Ink::muted(), 2.0)));
        // The reversed direction puts the calendar icon to the right of the text.
        button->setLayoutDirection(Qt::RightToLeft);
        button->setMinimumHeight(50);
        Kit::asField(button);
        connect(button, &QPushButton::clicked, this, &GstPeriodCard::pickRequested);
        return button;
    };
    m_start = dateBox(QStringLiteral("startDateBox"));
    m_end = dateBox(QStringLiteral("endDateBox"));
    m_to = new QLabel(QStringLiteral("to"), m_fields);
    const auto quick = [this](const QString &name, const QString &label, bool thisMonth) {
        auto *button = new QPushButton(label, m_fields);
        button->setObjectName(name);
        button->setMinimumHeight(36);
        Kit::asButton(button, Kit::ButtonKind::secondary, AppTheme::Role::info);
        connect(button, &QPushButton::clicked, this, [this, thisMonth]() { Q_EMIT monthRequested(thisMonth); });
        return button;
    };
    m_thisMonth = quick(QStringLiteral("thisMonthButton"), QStringLiteral("This Month"), true);
    m_lastMonth = quick(QStringLiteral("lastMonthButton"), QStringLiteral("Last Month"), false);
    outer->addWidget(m_fields);
    // No resize has come yet, so this lays out the narrow, folded form.
    arrange();
}

void GstPeriodCard::setPeriod(const DateRange &period)
{
    const auto box = [](QPushButton *button, const QString &label, const QDate &date) {
        // For 2025-03-01 the box reads "Start Date" above "01/03/2025", while its accessible name
        // is "Start Date 01 Mar 2025" on one line.
        button->setText(label + QLatin1Char('\n') + Format::englishDate(date, QStringLiteral("dd/MM/yyyy")));
        button->setAccessibleName(label + QLatin1Char(' ') + Format::englishDate(date, QStringLiteral("dd MMM yyyy")));
    };
    box(m_start, QStringLiteral("Start Date"), period.start);
    box(m_end, QStringLiteral("End Date"), period.end);
    m_summary->setText(Format::englishDate(period.start, QStringLiteral("dd MMM yyyy")) + QStringLiteral(" - ")
                       + Format::englishDate(period.end, QStringLiteral("dd MMM yyyy")));
}

void GstPeriodCard::setExpanded(bool expanded)
{
    // In one row this changes nothing on show, but the choice is kept for when the card gets
    // narrow again.
    m_expanded = expanded;
    arrange();
}

void GstPeriodCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const bool oneRow = event->size().width() >= kOneRowFrom;
    // Only crossing the limit matters (599 is narrow, 600 is one row). This spares work on other
    // resizes and keeps one caused by arrange() from starting it again without need.
    if (oneRow != m_oneRow) {
        m_oneRow = oneRow;
        arrange();
    }
}

void GstPeriodCard::arrange()
{
    // The widgets leave the grid but stay children of m_fields, ready for other cells. On the
    // first call they are not in it yet, and removing does nothing.
    for (QWidget *widget : {static_cast<QWidget *>(m_start), static_cast<QWidget *>(m_to),
                            static_cast<QWidget *>(m_end), static_cast<QWidget *>(m_thisMonth),
                            static_cast<QWidget *>(m_lastMonth)})
        m_grid->removeWidget(widget);
    // Stretch belongs to the column, not to the widget: what column 2 got in the one-row form
    // would otherwise still claim width in the two-column form.
    for (int column = 0; column < 5; ++column)
        m_grid->setColumnStretch(column, 0);
    if (m_oneRow) {
        m_grid->addWidget(m_start, 0, 0);
        m_grid->addWidget(m_to, 0, 1);
        m_grid->addWidget(m_end, 0, 2);
        m_grid->addWidget(m_thisMonth, 0, 3);
        m_grid->addWidget(m_lastMonth, 0, 4);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(2, 1);
        m_to->show();
    } else {
        m_grid->addWidget(m_start, 0, 0, 1, 2);
        m_grid->addWidget(m_end, 1, 0, 1, 2);
        m_grid->addWidget(m_thisMonth, 2, 0);
        m_grid->addWidget(m_lastMonth, 2, 1);
        m_grid->setColumnStretch(0, 1);
        m_grid->setColumnStretch(1, 1);
        m_to->hide();
    }
    // One row: the title alone, never folded; narrow: a header that folds the fields away.
    m_toggle->setFocusPolicy(m_oneRow ? Qt::NoFocus : Qt::StrongFocus);
    m_summary->setVisible(!m_oneRow);
    if (auto *arrow = m_toggle->findChild<QLabel *>(QStringLiteral("periodArrow"))) {
        arrow->setVisible(!m_oneRow);
        arrow->setPixmap(svgIconPixmap(m_expanded ? Icons::expandLess : Icons::expandMore, 22,
                                       Ink::muted(), 2.0));
    }
    // The button has no text of its own, so assistive tools get its name here, for example "Date
    // Period 01 Mar 2025 - 28 Mar 2025, collapsed".
    m_toggle->setAccessibleName(m_oneRow ? QStringLiteral("Date Period")
                                         : QStringLiteral("Date Period ") + m_summary->text()
                                               + (m_expanded ? QStringLiteral(", expanded") : QStringLiteral(", collapsed")));
    m_fields->setVisible(m_oneRow || m_expanded);
}
