#pragma once
#include "pos/pos_cart_fixture.h"
#include "pos/pos_sale_views.h"
#include "support/screen_fixture.h"

// A counter's cart over a back-end (PosCartFixture) whose customer, order-type, table and
// payment sheets and dialogs open in a window, over a page of its navigator.
struct PosSaleFixture : PosCartFixture
{
    ScreenFixture screen;

    void openWithViews(QSize size = QSize(1000, 760))
    {
        open();
        screen.openWindow(size);
        screen.navigator->push(new QWidget);   // the page the sheets belong to
        screen.showWindow();
        PosSaleViews::install(cart, screen.window);
    }

    void closeAll()
    {
        screen.closeWindow();
        close();
    }
};
