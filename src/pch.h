#pragma once
// Precompiled for every target: the heavy, stable headers only.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtNetwork>
#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotimer.h>
#include <qcoro/qcorosignal.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
