#pragma once
#include <QString>

// Compares the pictures of two render folders name by name. For each pair that differs it prints the
// name and the share of pixels that differ, and writes <outDir>/<name>.png: the two side by side and,
// to their right, the first one faded with the differing pixels marked. A picture found in only one
// folder is named too. Answers the process's exit code: 0 when all are alike, 1 when some differ.
int compareRenders(const QString &before, const QString &after, const QString &outDir);
