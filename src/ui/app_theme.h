#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// The light theme: its colour scheme, text styles and component looks. The
// frame applies it to the whole application (palette, font and one style
// sheet); screens take colours and text styles from here.
class AppTheme
{
public:
    struct ColorScheme
    {
        QColor primary{0x44, 0x60, 0xFF};
        QColor onPrimary{Qt::white};
        QColor secondary{0x03, 0xDA, 0xC6};
        QColor onSecondary{Qt::black};
        QColor error{0xB0, 0x00, 0x20};
        QColor onError{Qt::white};
        QColor surface{0xFA, 0xFA, 0xFA};
        QColor onSurface{0x21, 0x21, 0x21};
        QColor surfaceVariant{0xF5, 0xF5, 0xF5};
        QColor onSurfaceVariant{0x75, 0x75, 0x75};
        QColor outline{0xBD, 0xBD, 0xBD};
        QColor shadow{Qt::black};
        QColor inverseSurface{0x12, 0x12, 0x12};
        QColor onInverseSurface{Qt::white};
        QColor inversePrimary{0x44, 0x60, 0xFF};
        QColor background{Qt::white};
        QColor onBackground{0x21, 0x21, 0x21};
    };

    enum class TextStyle {
        DisplayLarge, DisplayMedium, DisplaySmall,
        HeadlineLarge, HeadlineMedium, HeadlineSmall,
        TitleLarge, TitleMedium, TitleSmall,
        BodyLarge, BodyMedium, BodySmall,
        LabelLarge, LabelMedium, LabelSmall,
    };

    // Colours beyond the scheme, named for their use: status messages, form
    // text and lines, pictures not yet shown, menus and status lights.
    struct ExtraColors
    {
        QColor success{0x2E, 0x7D, 0x32};          // a message that something worked
        QColor onSuccess{Qt::white};
        QColor fieldLabel{0x34, 0x40, 0x54};       // a form field's label
        QColor bodyText{0x47, 0x54, 0x67};         // prompts beside links and buttons
        QColor mutedText{0x66, 0x70, 0x85};        // explanations under a heading
        QColor hintText{0x9E, 0x9E, 0x9E};         // countdowns, fine print
        QColor fieldBorder{0xD0, 0xD5, 0xDD};      // a form field's frame and dividers
        QColor pictureLoading{0xE0, 0xE0, 0xE0};   // the box of a picture still loading
        QColor onPictureLoading{0x42, 0x42, 0x42};
        QColor showcase{0x2C, 0x2C, 0x2C};         // full-screen picture pages
        QColor showcaseBackdrop{Qt::black};        // behind them
        QColor scrim{Qt::black};                   // shade over pictures (painted with alpha)
        QColor onScrim{Qt::white};
        QColor destructive{0xD3, 0x2F, 0x2F};      // leaving, signing out, deleting
        QColor hoverFill{0xEE, 0xEE, 0xEE};        // under a plain icon button the pointer is on
        QColor divider{0xE0, 0xE0, 0xE0};          // lines between groups and bars
        QColor iconMuted{0x61, 0x61, 0x61};        // icons of menu entries
        QColor primaryTint{0xF1, 0xF3, 0xFF};      // under a menu entry the pointer is on
        QColor primaryWash{0xF5, 0xF7, 0xFF};      // a card of the chosen store
        QColor premiumStart{0x4F, 0x46, 0xE5};     // the paid features' card, its gradient
        QColor premiumEnd{0x7C, 0x3A, 0xED};
        QColor assistantStart{0x63, 0x66, 0xF1};   // the assistant's sparkle, its gradient
        QColor assistantEnd{0xA8, 0x55, 0xF7};
        QColor statusGood{0x4C, 0xAF, 0x50};       // status lights: ready, nothing new, failed
        QColor statusNotice{0xFF, 0x98, 0x00};
        QColor statusBad{0xF4, 0x43, 0x36};
        QColor stockOnHand{0x00, 0x96, 0x88};      // a product's stock while some is left
        QColor headlineText{0x1A, 0x1A, 0x1A};     // the big headings of the sign-in pages
        QColor brand{0x29, 0x62, 0xFF};            // the logo's blue, the splash and its beams
        QColor brandCyan{0x18, 0xFF, 0xFF};        // the splash beams' other stars
        QColor brandViolet{0xB3, 0x88, 0xFF};      // and the sign-in picture's second glow
        QColor brandGlow{0x42, 0x85, 0xF4};        // the sign-in picture's first glow (painted with alpha)
        QColor accentPurple{0x9C, 0x27, 0xB0};     // the sign-in picture's tiles
        QColor accentBlue{0x21, 0x96, 0xF3};
        QColor progressTrack{0xF0, 0xF0, 0xF0};    // under a progress bar
        QColor listHover{0xEE, 0xF2, 0xFF};        // a picker's entry under the pointer
        QColor panelFill{0xF3, 0xF4, 0xF6};        // a quiet panel inside a dialog
        QColor panelDivider{0xD1, 0xD5, 0xDB};
        QColor actionStart{0x25, 0x63, 0xEB};      // a dialog's main action, its gradient
        QColor actionEnd{0x3B, 0x82, 0xF6};
        QColor updateStart{0x6C, 0x63, 0xFF};      // the update dialog's badge, its gradient
        QColor updateEnd{0x3F, 0x3D, 0x8E};
        QColor forcedUpdateStart{0xFF, 0x6B, 0x6B}; // the same when the update cannot wait
        QColor forcedUpdateEnd{0xEE, 0x5A, 0x24};
        QColor keyboardFill{0xEC, 0xEF, 0xF1};     // behind the on-screen keyboard's keys
        QColor keyCapFill{0xF1, 0xF3, 0xF6};       // a shortcut's key cap
        QColor keyCapBorder{0xD5, 0xD9, 0xE0};
        QColor alert{0xDC, 0x26, 0x26};            // a version that must be replaced, and its wash
        QColor alertWash{0xFE, 0xE2, 0xE2};
        QColor quietText{0x6B, 0x72, 0x80};        // secondary text in the version dialog
        QColor authBackground{0xF5, 0xF7, 0xFA};   // the sign-in pages
        QColor authPanel{0xEE, 0xF2, 0xF9};
        QColor headerWash{0xEF, 0xF6, 0xFF};       // the store selection's header, its gradient
        QColor headerWashEnd{0xF8, 0xFA, 0xFC};
        QColor hairline{0xE2, 0xE8, 0xF0};         // thin borders of chips, fields and round buttons
        QColor titleText{0x0F, 0x17, 0x2A};        // the store selection's title
        QColor strongText{0x33, 0x41, 0x55};       // a chip's text
        QColor captionText{0x47, 0x55, 0x69};      // captions over round buttons
        QColor subtleText{0x64, 0x74, 0x8B};       // greeting and small headings
        QColor fieldIcon{0x94, 0xA3, 0xB8};        // an icon inside a field
        QColor actionPressed{0x1D, 0x4E, 0xD8};    // the main action under the pointer
        QColor alertHover{0xFE, 0xF2, 0xF2};       // a leaving action under the pointer
        QColor ownerRoleText{0x43, 0x38, 0xCA};    // a store card's role badge: owner or admin
        QColor ownerRoleFill{0xEE, 0xF2, 0xFF};
        QColor staffRoleText{0xA2, 0x1C, 0xAF};    // any other role
        QColor staffRoleFill{0xFD, 0xF4, 0xFF};
        QColor pictureTop{0xE8, 0xEE, 0xF7};       // a store without a picture, its gradient and mark
        QColor pictureBottom{0xD3, 0xDD, 0xEC};
        QColor pictureMark{0x90, 0xA4, 0xBE};
    };

    // An order's status: the list cards' stripes and chips, and the detail's status card (colour and
    // gradient end).
    struct StatusColors
    {
        QColor placed{0x21, 0x96, 0xF3};
        QColor confirmed{0xFF, 0x98, 0x00};
        QColor preparing{0xFF, 0xC1, 0x07};
        QColor ready{0x00, 0xBC, 0xD4};
        QColor completed{0x4C, 0xAF, 0x50};
        QColor cancelled{0xF4, 0x43, 0x36};
        QColor returned{0x9C, 0x27, 0xB0};
        QColor unknown{0x9E, 0x9E, 0x9E};

        QColor detailPlaced{0x25, 0x63, 0xEB};     // placed, confirmed, accepted
        QColor detailPlacedEnd{0x3B, 0x82, 0xF6};
        QColor detailBusy{0xEA, 0x58, 0x0C};       // preparing, processing, partially paid
        QColor detailBusyEnd{0xF9, 0x73, 0x16};
        QColor detailDone{0x05, 0x96, 0x69};       // ready, completed
        QColor detailDoneEnd{0x10, 0xB9, 0x81};
        QColor detailStopped{0xDC, 0x26, 0x26};    // cancelled, rejected, returned
        QColor detailStoppedEnd{0xEF, 0x44, 0x44};
        QColor detailOther{0x7C, 0x3A, 0xED};
        QColor detailOtherEnd{0x8B, 0x5C, 0xF6};
    };

    // A store product's page: its section cards, status tones, stock figures, tabs and reviews.
    struct ProductColors
    {
        QColor page{0xF8, 0xFA, 0xFC};             // the light slate page behind the cards
        QColor card{Qt::white};
        QColor bannerStart{0xEF, 0xF6, 0xFF};      // the banner's pale blue gradient
        QColor bannerEnd{0xF5, 0xF3, 0xFF};
        QColor emerald{0x10, 0xB9, 0x81};          // stock, active or available, the inventory card
        QColor amber{0xF5, 0x9E, 0x0B};            // draft, the pricing card, filled stars
        QColor violet{0x8B, 0x5C, 0xF6};           // the specifications card
        QColor red{0xEF, 0x44, 0x44};              // inactive or discontinued, the access card
        QColor slate{0x64, 0x74, 0x8B};            // any other status, quiet labels
        QColor ink{0x0F, 0x17, 0x2A};              // the chosen tab, values, the save button
        QColor line{0xE2, 0xE8, 0xF0};             // borders of pills, fields and cards
        QColor field{0xF1, 0xF5, 0xF9};            // a price field's box, the barcode block
        QColor purchased{0x25, 0x63, 0xEB};        // a batch's figures: bought, sold, left, none left
        QColor sold{0xF5, 0x7C, 0x00};
        QColor left{0x16, 0xA3, 0x4A};
        QColor noneLeft{0x75, 0x75, 0x75};
        QColor barcode{0x1E, 0x29, 0x3B};          // the barcode strip
        QColor editAction{0x25, 0x63, 0xEB};       // "Edit" on pale blue, "Cancel" on pale red
        QColor editActionFill{0xEF, 0xF6, 0xFF};
        QColor cancelAction{0xDC, 0x26, 0x26};
        QColor cancelActionFill{0xFE, 0xF2, 0xF2};
        QColor starEmpty{0xCB, 0xD5, 0xE1};        // a star not earned
    };

    static const ColorScheme &colors();
    static const ExtraColors &extraColors();
    static const StatusColors &statusColors();
    static const ProductColors &productColors();

    // The books and reports: a year's status badges and the accents of the hubs' cards.
    struct BookColors
    {
        QColor active{0x16, 0xA3, 0x4A};
        QColor activeFill{0xF0, 0xFD, 0xF4};
        QColor inactive{0x94, 0xA3, 0xB8};
        QColor inactiveFill{0xF8, 0xFA, 0xFC};
        QColor locked{0xDC, 0x26, 0x26};
        QColor lockedFill{0xFE, 0xF2, 0xF2};
        QColor blue{0x25, 0x63, 0xEB};
        QColor green{0x05, 0x96, 0x69};
        QColor violet{0x7C, 0x3A, 0xED};
        QColor amber{0xD9, 0x77, 0x06};
        QColor teal{0x0D, 0x94, 0x88};
        QColor rose{0xE1, 0x1D, 0x48};
        QColor indigo{0x4F, 0x46, 0xE5};
        QColor slate{0x47, 0x55, 0x69};
    };
    static const BookColors &bookColors();
    // The day book, the account groups, the chart of accounts and the account ledger.
    struct AccountColors
    {
        QColor blue{0x25, 0x63, 0xEB};
        QColor blueFill{0xEF, 0xF6, 0xFF};
        QColor violet{0x7C, 0x3A, 0xED};
        QColor violetFill{0xF5, 0xF3, 0xFF};
        QColor green{0x05, 0x96, 0x69};
        QColor greenFill{0xF0, 0xFD, 0xF4};
        QColor red{0xDC, 0x26, 0x26};
        QColor redFill{0xFE, 0xF2, 0xF2};
        QColor orange{0xF9, 0x73, 0x16};
        QColor orangeFill{0xFF, 0xF7, 0xED};
        QColor amber{0xD9, 0x77, 0x06};
        QColor cyan{0x08, 0x91, 0xB2};
        QColor leaf{0x16, 0xA3, 0x4A};
        QColor leafFill{0xDC, 0xFC, 0xE7};
        QColor rust{0xEA, 0x58, 0x0C};
        QColor slate{0x64, 0x74, 0x8B};
        QColor slateFill{0xF1, 0xF5, 0xF9};
        QColor grey{0x94, 0xA3, 0xB8};
        QColor square{0xE2, 0xE8, 0xF0};
        QColor faint{0xCB, 0xD5, 0xE1};
        QColor parent{0x47, 0x55, 0x69};
        QColor cancelled{0xD3, 0x2F, 0x2F};
        QColor cancelledFill{0xFF, 0xEB, 0xEE};
        QColor deepGreen{0x16, 0x65, 0x34};      // a completed year-end step's figures
        QColor amberInk{0x92, 0x40, 0x0E};       // a year-end warning's words
        QColor amberFill{0xFF, 0xFB, 0xEB};      // and its box
    };
    static const AccountColors &accountColors();
    // The financial statements: amounts by sign, banners, highlights and the outstanding analysis.
    struct StatementColors
    {
        QColor ink{0x1E, 0x29, 0x3B};            // amounts and labels in the dark text colour
        QColor muted{0x64, 0x74, 0x8B};          // sub-lines, group rows, small headings
        QColor lightLabel{0xBD, 0xBD, 0xBD};     // aging labels
        QColor zero{0x94, 0xA3, 0xB8};           // an amount that is zero
        QColor loss{0xDC, 0x26, 0x26};           // below zero, a loss, what is owed to us
        QColor gain{0x05, 0x96, 0x69};           // a profit, what we owe
        QColor gainTint{0x10, 0xB9, 0x81};       // the profit panel's fill and border
        QColor balanced{0x16, 0xA3, 0x4A};       // a banner that the back-end said agrees
        QColor balancedFill{0xF0, 0xFD, 0xF4};
        QColor unbalancedFill{0xFE, 0xF2, 0xF2};
        QColor netProfit{0x08, 0x91, 0xB2};      // "Net Profit Transferred"
        QColor blue{0x25, 0x63, 0xEB};           // the accent of the balance sheet and cash flow
        QColor orange{0xF9, 0x73, 0x16};         // the accent of the outstanding analysis
        QColor line{0xE2, 0xE8, 0xF0};           // card borders, rules
        QColor shade{0xF8, 0xFA, 0xFC};          // the box behind a total
        QColor breachedBorder{0xFE, 0xCA, 0xCA}; // a party over its credit limit
        QColor card{Qt::white};
        // The tax and compliance reports.
        QColor violet{0x7C, 0x3A, 0xED};         // the income-tax computation's accent
        QColor violetFill{0xF5, 0xF3, 0xFF};
        QColor pink{0xDB, 0x27, 0x77};           // the TDS report's accent
        QColor teal{0x0D, 0x94, 0x88};           // the credit ledger's accent
        QColor tealFill{0xF0, 0xFD, 0xFA};
        QColor slate{0x47, 0x55, 0x69};          // plain main lines, opening credit, the total count
        QColor chip{0xF1, 0xF5, 0xF9};           // an unchosen filter chip, the total count's fill
        QColor noteFill{0xFF, 0xFB, 0xEB};       // the amber note box
        QColor noteBorder{0xF5, 0x9E, 0x0B};
    };
    static const StatementColors &statementColors();
    // The store settings: the tab chips, the profile's badges and the KYC tiles, the alert switches.
    struct SettingsColors
    {
        QColor page{0xF8, 0xFA, 0xFC};
        QColor card{Qt::white};
        QColor line{0xE2, 0xE8, 0xF0};
        QColor ink{0x1E, 0x29, 0x3B};
        QColor muted{0x64, 0x74, 0x8B};
        QColor faint{0x94, 0xA3, 0xB8};          // "Not provided"
        QColor blue{0x25, 0x63, 0xEB};           // the chosen chip, the cards' emblems
        QColor blueFill{0xEF, 0xF6, 0xFF};
        QColor green{0x16, 0xA3, 0x4A};          // approved, enabled, uploaded, Submit
        QColor greenFill{0xF0, 0xFD, 0xF4};
        QColor amber{0xD9, 0x77, 0x06};          // pending, missing documents, the count chip
        QColor amberFill{0xFF, 0xFB, 0xEB};
        QColor grey{0x64, 0x74, 0x8B};           // disabled
        QColor greyFill{0xF1, 0xF5, 0xF9};
        QColor indigo{0x4F, 0x46, 0xE5};         // a picked document
        QColor indigoFill{0xEE, 0xF2, 0xFF};
        QColor violet{0x7C, 0x3A, 0xED};
        QColor teal{0x0D, 0x94, 0x88};
    };
    static const SettingsColors &settingsColors();
    // The sales overview: the summary cards, the bars and the rings' sections.
    struct AnalyticsColors
    {
        QColor page{0xF8, 0xFA, 0xFC};            // behind the cards
        QColor card{Qt::white};
        QColor cardBorder{0xE5, 0xE7, 0xEB};
        QColor revenue{0x3B, 0x82, 0xF6};         // the revenue card and bars
        QColor revenueFill{0xEF, 0xF6, 0xFF};
        QColor orders{0xF9, 0x73, 0x16};          // the orders card and the order volume bars
        QColor ordersFill{0xFF, 0xF7, 0xED};
        QColor sentiment{0xEC, 0x48, 0x99};       // the sentiment bars
        QColor grid{0xE5, 0xE7, 0xEB};            // dashed grid lines
        QColor axisLabel{0x6B, 0x72, 0x80};
        QColor dineIn{0x10, 0xB9, 0x81};          // ring sections by name
        QColor takeaway{0xF5, 0x9E, 0x0B};
        QColor delivery{0x3B, 0x82, 0xF6};
        QColor otherChannel{0x9C, 0xA3, 0xAF};
        QColor otherPayment{0x8B, 0x5C, 0xF6};
        QColor sectionText{Qt::white};
        QColor stale{0xB4, 0x53, 0x09};           // figures that are not current
        QColor staleFill{0xFF, 0xFB, 0xEB};
    };
    static const AnalyticsColors &analyticsColors();
    // The assistant's dark page: its backdrop, the exit button and the error card.
    struct AssistantColors
    {
        QColor backdropTop{0x11, 0x18, 0x27};
        QColor backdropBottom{0x1E, 0x1B, 0x4B};
        QColor danger{0xEF, 0x44, 0x44};          // the exit button, the error badge's mark
        QColor dangerFill{0xFE, 0xE2, 0xE2};      // behind the error badge's mark
        QColor errorCard{0x1F, 0x29, 0x37};
        QColor errorCardBorder{0x37, 0x41, 0x51};
        QColor errorText{0xD1, 0xD5, 0xDB};
        QColor shadow{0, 0, 0, 70};
    };
    static const AssistantColors &assistantColors();
    // A token's colour with another opacity (0 to 255), for shades and glows.
    static QColor withAlpha(QColor color, int alpha);
    // Poppins when installed, else a clean sans-serif that is.
    static QString fontFamily();
    static QFont textStyle(TextStyle style);
    static QPalette lightPalette();
    // The component looks. Widgets opt into the non-default ones with properties:
    // QPushButton variant="text" (text button), role="fab"; QFrame role="card";
    // a bar with role="appBar" and its QLabel role="appBarTitle".
    static QString styleSheet();
};
