/*
 * Turns a width and the view settings into the counter's layout numbers: which panels show, how
 * many product columns fit, and the sizes inside a card. The width tests are strict, so a width
 * equal to a limit falls on the smaller side. PosGridGeometry::forWindow() estimates columns and
 * proportions from the whole window; cellSizeForGridWidth() then applies them to a given grid
 * width. The functions keep no state, so equal input gives equal output.
 */
#include "pos/pos_grid_geometry.h"
#include <algorithm>
#include <cmath>

namespace PosLayout {

WindowForm windowForm(double width)
{
    if (width > kDesktopAbove)
        return WindowForm::Desktop;
    if (width > kTabletAbove)
        return WindowForm::Tablet;
    return WindowForm::Phone;
}

bool isWideLayout(double width)
{
    return width > kWideLayoutAbove;
}

bool categoriesWide(double width)
{
    return isWideLayout(width) || width > kWideCategoriesAbove;
}

bool showsFloatingCartButton(int itemsInCart, double width)
{
    // In the wide layout the checkout panel is shown, so the button belongs to the narrow one, and
    // only with something in the cart.
    return itemsInCart >= 1 && !isWideLayout(width);
}

} // namespace PosLayout

namespace {

bool isLeft(const PosViewSettings &settings)
{
    return settings.categoryLayout == QLatin1String("left");
}

double formFactor(PosLayout::WindowForm form)
{
    switch (form) {
    case PosLayout::WindowForm::Desktop:
        return 1.8;
    case PosLayout::WindowForm::Tablet:
        return 1.5;
    case PosLayout::WindowForm::Phone:
        break;
    }
    return 1.0;
}

} // namespace

PosFrameLayout PosFrameLayout::forWidth(const PosViewSettings &settings, double width)
{
    PosFrameLayout layout;
    layout.checkoutPanel = PosLayout::isWideLayout(width);
    // Wide: only "top" gives chips; narrow: only "left" gives the sidebar.
    layout.categorySidebar = layout.checkoutPanel ? settings.categoryLayout != QLatin1String("top") : isLeft(settings);
    layout.categoriesWide = PosLayout::categoriesWide(width);
    if (layout.categorySidebar) {
        const bool tablet = PosLayout::windowForm(width) == PosLayout::WindowForm::Tablet;
        // The wide flag wins over the tablet form: a category size of 100 gives 180 when wide, 150
        // on a tablet that is not, and 100 otherwise.
        layout.sidebarWidth = settings.categorySize * (layout.categoriesWide ? 1.8 : tablet ? 1.5 : 1.0);
    }
    return layout;
}

QSizeF PosGridGeometry::cellSizeForGridWidth(double gridWidth) const
{
    // There is one gap fewer than there are columns. columns must be at least 1, which forWindow()
    // guarantees; the height follows from the estimated aspect ratio.
    const double width = (gridWidth - kPaddingLeft - kPaddingRight - (columns - 1) * kSpacing) / columns;
    return {width, width / aspectRatio()};
}

PosGridGeometry PosGridGeometry::forWindow(const PosViewSettings &settings, double windowWidth)
{
    using namespace PosLayout;
    const WindowForm form = windowForm(windowWidth);
    PosGridGeometry g;
    // The sidebar is estimated from the window form, not from its wide flag (they differ
    // between 700 and 900).
    g.sidebarEstimate = isLeft(settings) ? settings.categorySize * formFactor(form) : 0;
    g.panelWidth = isWideLayout(windowWidth) ? settings.checkoutPanelWidth : 0;
    g.usableWidth = windowWidth - g.sidebarEstimate - g.panelWidth - kPaddingLeft - kPaddingRight;
    // Cards of up to 220 never drop below two columns, even where only one would fit.
    const int minimumColumns = settings.productCardSize <= 220 ? 2 : 1;
    const double fit = std::floor(g.usableWidth / settings.productCardSize);
    // A usable width of 1000 with cards of 240 fits 4 columns; 300 with cards of 200 fits 1 and is
    // raised to 2. The cap of 1000 keeps the conversion to int in range when the card size is
    // tiny.
    g.columns = fit > minimumColumns ? int(std::min(fit, 1000.0)) : minimumColumns;
    g.cellWidth = (g.usableWidth - (g.columns - 1) * kSpacing) / g.columns;

    if (settings.textOnlyMode) {
        g.cellHeight = 100;
    } else {
        static constexpr double heights[3][3] = {
            // desktop, tablet, phone
            {360, 260, 240},   // 1 column
            {320, 220, 205},   // 2 columns
            {280, 195, 175},   // 3 or more
        };
        // Columns from 3 up share the last row, so 5 columns give index 2.
        const int row = std::min(g.columns, 3) - 1;
        const int column = form == WindowForm::Desktop ? 0 : form == WindowForm::Tablet ? 1 : 2;
        g.cellHeight = heights[row][column];
    }
    return g;
}

PosImageCardMetrics PosImageCardMetrics::forCell(QSizeF cell)
{
    const double h = cell.height();
    const double w = cell.width();
    PosImageCardMetrics m;
    m.verticalMargin = std::clamp(h * 0.015, 3.0, 5.0);
    m.gap = std::clamp(h * 0.015, 2.0, 5.0);
    m.nameHeight = std::clamp(h * 0.12, 14.0, 28.0);
    m.actionHeight = std::clamp(h * 0.12, 20.0, 28.0);
    m.sideMargin = std::min(w * 0.03, 6.0);
    // The picture takes what the other parts leave, but at least 30% of the height, so those parts
    // are worked out first. For a height of 200 they need 2 * 3 + 24 + 3 + 24 + 1 = 58, which
    // leaves 142.
    m.pictureHeight = std::max(h * 0.3, h - (2 * m.verticalMargin + m.nameHeight + m.gap + m.actionHeight + 1));
    m.placeholderIconSize = std::clamp(m.pictureHeight * 0.2, 16.0, 28.0);
    m.priceTagPointSize = std::clamp(w * 0.08, 9.0, 12.0);
    m.namePointSize = std::clamp(h * 0.055, 10.0, 12.0);
    return m;
}

PosTextCardMetrics PosTextCardMetrics::forCell(QSizeF cell)
{
    const double h = cell.height();
    const bool wide = cell.width() >= 100;
    PosTextCardMetrics m;
    // Sizes go in steps, and the gap has its own limit: a cell 100 high gets a margin of 6, an
    // action height of 24 and the larger gap of 5.
    m.margin = h >= 120 ? 8 : h >= 90 ? 6 : 5;
    m.actionHeight = h >= 120 ? 28 : h >= 90 ? 24 : 22;
    m.gap = h >= 100 ? 5 : 3;
    m.namePointSize = wide ? 12 : 11;
    m.pricePointSize = wide ? 11 : 10;
    return m;
}
