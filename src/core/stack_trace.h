#pragma once
#include <QString>

// The calling thread's stack, one frame a line (empty where the platform gives none).
QString currentStackTrace();
