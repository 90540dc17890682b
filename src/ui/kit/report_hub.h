#pragma once
#include "core/json.h"
#include <QString>
#include <QStringView>

class QScrollArea;
class QVBoxLayout;
class QWidget;
class Screen;

// The hubs that open one financial year's reports: a scrolling page of headings and report cards.
namespace ReportHub {

// A report card: what it shows and the screen it opens by name (none: still to come).
struct Card
{
    const char *id;
    QString title;
    QString description;
    QStringView icon;
    const char *screen;
};

// The hub's scrolling page named `objectName`; `column` takes its headings and cards.
QScrollArea *page(const QString &objectName, QWidget *parent, QVBoxLayout **column);

// Opens the report `screen` over the hub for the year's row: its store, the year's id (unless
// `withYear` is false) and its label as the row has it (never "FY Period").
void open(Screen *hub, const char *screen, const QString &storeId, const Json &year, bool withYear = true);

} // namespace ReportHub
