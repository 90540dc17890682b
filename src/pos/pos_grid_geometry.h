#pragma once
#include <QSizeF>
#include <QString>

// The counter's responsive layout: what the frame shows at a width, how many product
// cards fit in a row and how large they are. Widths are logical pixels.
namespace PosLayout {

inline constexpr double kWideLayoutAbove = 1100;      // checkout panel beside the grid
inline constexpr double kWideCategoriesAbove = 700;   // categories in their wide form
inline constexpr double kDesktopAbove = 900;
inline constexpr double kTabletAbove = 600;
inline constexpr double kChipStripHeight = 56;

enum class WindowForm { Phone, Tablet, Desktop };
WindowForm windowForm(double width);

// Wider than 1100: the checkout panel stands beside the grid.
bool isWideLayout(double width);
// The categories take their wide form in the wide layout and above 700 in the narrow one.
bool categoriesWide(double width);
// The floating cart button stands in for the checkout panel while the cart holds something.
bool showsFloatingCartButton(int itemsInCart, double width);

} // namespace PosLayout

// The six view preferences' share in the layout (stored elsewhere), with their defaults.
struct PosViewSettings
{
    QString categoryLayout = QStringLiteral("left");   // "left" sidebar or "top" chips
    double categorySize = 85;
    double productCardSize = 220;
    double checkoutPanelWidth = 340;
    bool textOnlyMode = false;
};

// What the counter's body shows below the banner at a width.
struct PosFrameLayout
{
    bool checkoutPanel = false;
    bool categorySidebar = false;   // else the chip strip above the grid
    bool categoriesWide = false;
    double sidebarWidth = 0;        // 0 with the chip strip

    static PosFrameLayout forWidth(const PosViewSettings &settings, double width);
};

// Columns and cell size of the product grid for a window width.
struct PosGridGeometry
{
    static constexpr double kSpacing = 10;   // between cards, both ways
    static constexpr double kPaddingLeft = 8;
    static constexpr double kPaddingRight = 8;
    static constexpr double kPaddingTop = 12;
    static constexpr double kPaddingBottom = 120;   // room for the floating cart button

    double sidebarEstimate = 0;
    double panelWidth = 0;
    double usableWidth = 0;
    int columns = 1;
    double cellWidth = 0;
    double cellHeight = 0;

    double aspectRatio() const { return cellWidth / cellHeight; }

    // The cell a grid of this width really gets: the columns stay, the ratio is kept.
    QSizeF cellSizeForGridWidth(double gridWidth) const;

    static PosGridGeometry forWindow(const PosViewSettings &settings, double windowWidth);
};

// Inner measures of a product card with its picture, from its cell.
struct PosImageCardMetrics
{
    double verticalMargin = 0;
    double gap = 0;
    double nameHeight = 0;
    double actionHeight = 0;
    double sideMargin = 0;
    double pictureHeight = 0;
    double placeholderIconSize = 0;   // no picture: the inventory icon
    double priceTagPointSize = 0;
    double namePointSize = 0;

    static PosImageCardMetrics forCell(QSizeF cell);
};

// Inner measures of a text-only product card, from its cell.
struct PosTextCardMetrics
{
    double margin = 0;
    double gap = 0;
    double namePointSize = 0;
    double pricePointSize = 0;
    double actionHeight = 0;

    static PosTextCardMetrics forCell(QSizeF cell);
};
