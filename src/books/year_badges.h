#pragma once
#include "core/json.h"
#include <QWidget>

// A financial year row's state at the right of its line: "Active" or "Inactive", and "Locked" under
// it when the year is locked ("yearStatusBadge", "yearLockedBadge").
class YearBadges : public QWidget
{
public:
    YearBadges(const Json &row, QWidget *parent = nullptr);
};
