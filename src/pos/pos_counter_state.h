#pragma once
#include "core/json.h"
#include "pos/pos_api.h"
#include "pos/pos_grid_geometry.h"
#include "pos/product_search.h"
#include <QString>
#include <optional>

// Everything the counter screen shows, shared by its two halves: the catalogue
// (categories, products, search, view preferences) and the cart (the validated cart,
// the customer, the guest session, the position). PosCatalogue owns one and writes the
// catalogue fields; the cart half writes its own through PosCatalogue's setters.
// Whether the categories and the grid's products load, and how they failed, is
// PosCatalogue's (categoriesLoad(), productsLoad()).
struct PosCounterState
{
    // ---- catalogue half ----
    // The linked categories, the synthetic {"id": "all", "category_name": "All"} first.
    Json categories = Json::array();
    std::optional<QString> selectedCategoryId;   // "all" for every product

    Json products = Json::array();   // the records the grid shows, in order
    int currentPage = 1;             // the last page that arrived
    bool hasNextPage = true;
    bool isLoadingMore = false;      // a further page (the grid's footer)

    QString searchText;              // as typed, untrimmed
    ProductCache productCache;       // every record seen, one per id

    // The six view preferences (all of PosViewSettings but checkoutPanelWidth, which is
    // kept in memory only, plus the two below).
    PosViewSettings view;
    QString optionsLayout = QStringLiteral("dropdown");   // "dropdown" or "inline"
    bool useOnscreenKeyboard = false;

    // ---- cart half ----
    int totalProductsInCart = 0;
    double grandTotal = 0;
    Json cartItems = Json::array();   // validated cart lines: product_id, id, product_combination_id, ...
    double lat = 0;
    double lng = 0;
    std::optional<QString> customerUserId;   // set, even empty, once a customer is chosen
    QString customerWorkflow = QStringLiteral("ask_first");
    std::optional<QString> guestSessionId;

    // Whose cart product and search requests report quantities for.
    PosApi::ShopperKeys shopperKeys() const;

    // The quantity a product card shows: the record's own "quantity" when it is a number
    // and not negative (as a whole number), else the sum over the cart lines whose
    // product_id or id is the record's id of enquired_quantity, else quantity; 0 without an id.
    int productQuantityInCart(const Json &product) const;

    // The combination id the card's minus control sends: of the first cart line whose
    // product_id or id is productId, its product_combination_id, else its id; "" without one.
    QString cartCombinationIdFor(const QString &productId) const;
};

// The view preferences' keys and their defaults (see PosCounterState).
namespace PosViewPreferenceKeys {
inline constexpr const char *kCategoryLayout = "pos_category_layout";
inline constexpr const char *kCategorySize = "pos_category_size";
inline constexpr const char *kProductCardSize = "pos_product_card_size";
inline constexpr const char *kTextOnlyMode = "pos_text_only_mode";
inline constexpr const char *kOptionsLayout = "pos_options_layout";
inline constexpr const char *kUseOnscreenKeyboard = "pos_use_onscreen_keyboard";
} // namespace PosViewPreferenceKeys
