/*
 * Stacks one or two right-aligned badges, built once from the row; a changed row needs a new
 * widget.
 */
#include "books/year_badges.h"
#include "core/financial_year.h"
#include "ui/kit/badge.h"
#include <QVBoxLayout>

YearBadges::YearBadges(const Json &row, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const bool active = FinancialYearRow::isActive(row);
    auto *status = new Kit::Badge(active ? QStringLiteral("Active") : QStringLiteral("Inactive"),
                                  active ? Kit::Role::positive : Kit::Role::neutral, this);
    status->setObjectName(QStringLiteral("yearStatusBadge"));
    column->addWidget(status, 0, Qt::AlignRight);
    // Locking is independent of the status, so an active year can show both badges. For an
    // unlocked year the second one is not created, rather than hidden.
    if (FinancialYearRow::isLocked(row)) {
        auto *locked = new Kit::Badge(QStringLiteral("Locked"), Kit::Role::negative, this);
        locked->setObjectName(QStringLiteral("yearLockedBadge"));
        column->addWidget(locked, 0, Qt::AlignRight);
    }
}
