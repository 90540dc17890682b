#pragma once
// Metatypes of the tests' data tables, declared once: test files of an area share a build.
#include "core/json.h"
#include "support/fake_backend.h"
#include <QMetaType>
#include <exception>

Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(FakeResponse)
Q_DECLARE_METATYPE(std::exception_ptr)
