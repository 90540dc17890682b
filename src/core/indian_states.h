#pragma once
#include <QString>
#include <QStringList>

// India's states, then its union territories, each in alphabetical order: the one list every
// state drop-down offers.
const QStringList &indianStates();

// The entry of indianStates() that equals `name` whatever the letter case; empty when none does.
QString matchIndianState(const QString &name);
