/*
 * Gives hub pages their scrolling frame and opens reports over them: page() returns the scroll
 * area and hands out the layout to fill, while open() packs the store and year into ScreenArgs,
 * builds the screen by its name and pushes it.
 */
#include "ui/kit/report_hub.h"
#include "core/financial_year.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen.h"
#include "ui/navigation/screen_registry.h"
#include <QScrollArea>
#include <QVBoxLayout>

QScrollArea *ReportHub::page(const QString &objectName, QWidget *parent, QVBoxLayout **column)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    // Lets the body follow the viewport's width, so the cards reflow with the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    *column = new QVBoxLayout(body);
    (*column)->setContentsMargins(20, 16, 20, 24);
    (*column)->setSpacing(12);
    scroll->setWidget(body);
    return scroll;
}

void ReportHub::open(Screen *hub, const char *screen, const QString &storeId, const Json &year, bool withYear)
{
    ScreenArgs args;
    args.storeId = storeId;
    if (withYear)
        args.financialYearId = FinancialYearRow::id(year);
    args.label = FinancialYearRow::label(year);
    // Without a navigator, no screen is built and the call does nothing.
    if (Navigator *nav = hub->navigator())
        (void)nav->push(ScreenRegistry::instance().build(QLatin1String(screen), args));
}
