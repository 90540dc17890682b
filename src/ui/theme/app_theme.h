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
    // The one palette, named by role: surfaces, lines, inks, the accent, the four states (positive,
    // negative, warning, info) with their fills, and last the hues of charts, card accents and gradients
    // where no role applies. Areas take colours from here and never name their own.
    struct Palette
    {
        // Surfaces and lines.
        QColor surface{0xFF, 0xFF, 0xFF};        // cards, the window, text on the accent
        QColor page{0xF8, 0xFA, 0xFC};           // behind the cards; a wash under a chosen card
        QColor surfaceAlt{0xF5, 0xF5, 0xF5};     // quiet panels, field boxes, unchosen chips
        QColor hover{0xEE, 0xEE, 0xEE};          // under the pointer, tracks, the keyboard
        QColor divider{0xE0, 0xE0, 0xE0};        // lines between groups, pictures still loading
        QColor line{0xE2, 0xE8, 0xF0};           // borders of cards, pills and fields
        QColor lineStrong{0xD0, 0xD5, 0xDD};     // a form field's frame, stars not earned
        QColor outline{0xBD, 0xBD, 0xBD};        // outlines, light labels

        // Inks, from the faintest.
        QColor hint{0x9E, 0x9E, 0x9E};           // fine print, countdowns
        QColor faint{0x94, 0xA3, 0xB8};          // zero amounts, "not provided", icons in fields
        QColor mutedGrey{0x75, 0x75, 0x75};      // secondary text on the grey scheme
        QColor icon{0x61, 0x61, 0x61};           // menu icons
        QColor muted{0x64, 0x74, 0x8B};          // explanations, sub-lines, quiet labels
        QColor inkBody{0x47, 0x55, 0x69};        // prompts and plain main lines
        QColor inkSoft{0x33, 0x41, 0x55};        // labels and chip text
        QColor inkGrey{0x42, 0x42, 0x42};        // text on a loading picture
        QColor ink{0x21, 0x21, 0x21};            // body text and headings
        QColor inkSlate{0x1E, 0x29, 0x3B};       // amounts and values on the slate pages
        QColor inkDeep{0x0F, 0x17, 0x2A};        // titles, the chosen tab

        // Dark grounds, shade and pictures.
        QColor showcase{0x2C, 0x2C, 0x2C};       // full-screen picture pages
        QColor inverseSurface{0x12, 0x12, 0x12}; // dark bars
        QColor night{0x1E, 0x1B, 0x4B};          // the assistant backdrop's lower end
        QColor scrim{0x00, 0x00, 0x00};          // shade and shadows (painted with alpha)
        QColor shadow{0, 0, 0, 70};              // a soft drop shadow
        QColor pictureTop{0xE8, 0xEE, 0xF7};     // a store without a picture
        QColor pictureBottom{0xD3, 0xDD, 0xEC};

        // The accent and information.
        QColor accent{0x44, 0x60, 0xFF};         // the main actions and chosen things
        QColor accentFill{0xEF, 0xF6, 0xFF};     // under a chosen or hovered entry, pale blue boxes
        QColor info{0x25, 0x63, 0xEB};           // information, links, blue figures
        QColor infoBright{0x3B, 0x82, 0xF6};     // gradient ends, bars
        QColor infoDeep{0x1D, 0x4E, 0xD8};       // a pressed action
        QColor infoLight{0x21, 0x96, 0xF3};      // placed orders, tiles
        QColor brand{0x29, 0x62, 0xFF};          // the logo's blue
        QColor brandCyan{0x18, 0xFF, 0xFF};
        QColor brandViolet{0xB3, 0x88, 0xFF};

        // Positive: active, approved, done, gains.
        QColor positive{0x16, 0xA3, 0x4A};       // balanced, stock left
        QColor positiveDeep{0x05, 0x96, 0x69};   // gains and done states
        QColor positiveBright{0x10, 0xB9, 0x81}; // stock, available, gradient ends
        QColor positiveDark{0x16, 0x65, 0x34};   // a finished step's figures
        QColor success{0x2E, 0x7D, 0x32};        // a message that something worked
        QColor positiveLight{0x4C, 0xAF, 0x50};  // status lights: ready
        QColor positiveFill{0xF0, 0xFD, 0xF4};   // under positive text
        QColor positiveWash{0xDC, 0xFC, 0xE7};   // a stronger positive box

        // Negative: losses, locked, cancelled, errors.
        QColor negative{0xDC, 0x26, 0x26};       // losses, locked, cancelled, leaving
        QColor negativeBright{0xEF, 0x44, 0x44}; // inactive, gradient ends
        QColor negativeLight{0xF4, 0x43, 0x36};  // status lights: failed
        QColor error{0xB0, 0x00, 0x20};          // field errors
        QColor negativeFill{0xFE, 0xF2, 0xF2};   // under negative text
        QColor negativeWash{0xFE, 0xE2, 0xE2};   // a stronger negative box
        QColor negativeBorder{0xFE, 0xCA, 0xCA}; // the border of a breach
        QColor urgentStart{0xFF, 0x6B, 0x6B};    // an update that cannot wait, its gradient
        QColor urgentEnd{0xEE, 0x5A, 0x24};

        // Warning: pending, missing, drafts.
        QColor warning{0xD9, 0x77, 0x06};        // pending, missing, the count chip
        QColor warningBright{0xF5, 0x9E, 0x0B};  // draft, stars, note borders
        QColor warningLight{0xFF, 0x98, 0x00};   // status lights: notice
        QColor warningDeep{0xB4, 0x53, 0x09};    // stale figures
        QColor warningInk{0x92, 0x40, 0x0E};     // words of a warning box
        QColor warningFill{0xFF, 0xFB, 0xEB};    // under warning text

        // Hues where no role applies: charts, card accents, gradients.
        QColor yellow{0xFF, 0xC1, 0x07};
        QColor orange{0xF9, 0x73, 0x16};
        QColor orangeDeep{0xEA, 0x58, 0x0C};
        QColor orangeWarm{0xF5, 0x7C, 0x00};
        QColor violet{0x7C, 0x3A, 0xED};
        QColor violetBright{0x8B, 0x5C, 0xF6};
        QColor violetFill{0xF5, 0xF3, 0xFF};
        QColor purple{0x9C, 0x27, 0xB0};
        QColor purpleBright{0xA8, 0x55, 0xF7};
        QColor fuchsia{0xA2, 0x1C, 0xAF};
        QColor indigo{0x4F, 0x46, 0xE5};
        QColor indigoDeep{0x43, 0x38, 0xCA};
        QColor indigoBright{0x63, 0x66, 0xF1};
        QColor indigoLight{0x6C, 0x63, 0xFF};
        QColor indigoDark{0x3F, 0x3D, 0x8E};
        QColor teal{0x0D, 0x94, 0x88};
        QColor tealVivid{0x00, 0x96, 0x88};
        QColor cyan{0x08, 0x91, 0xB2};
        QColor cyanVivid{0x00, 0xBC, 0xD4};
        QColor pink{0xDB, 0x27, 0x77};
        QColor pinkBright{0xEC, 0x48, 0x99};
        QColor rose{0xE1, 0x1D, 0x48};
        // Pale grounds of a hue, and the sign-in pages' own blue and grey.
        QColor indigoFill{0xEE, 0xF2, 0xFF};
        QColor fuchsiaFill{0xFD, 0xF4, 0xFF};
        QColor orangeFill{0xFF, 0xF7, 0xED};
        QColor slateFill{0xF1, 0xF5, 0xF9};      // a slate page's quiet ground, an unchosen report chip
        QColor azure{0x42, 0x85, 0xF4};          // the sign-in pages' blue
        QColor mist{0xF5, 0xF7, 0xFA};           // the sign-in page's ground
    };

    // The colours a part takes from its role: words and marks, the box under them, its border.
    enum class Role { neutral, accent, info, positive, negative, warning };
    struct RoleColors
    {
        QColor ink;
        QColor fill;
        QColor border;
    };

    static const Palette &palette();
    static RoleColors roleColors(Role role);
    // A colour as style sheet text ("#rrggbb", or rgba() when it is see-through): the one way a
    // colour enters a sheet.
    static QString css(const QColor &color);

    enum class TextStyle {
        DisplayLarge, DisplayMedium, DisplaySmall,
        HeadlineLarge, HeadlineMedium, HeadlineSmall,
        TitleLarge, TitleMedium, TitleSmall,
        BodyLarge, BodyMedium, BodySmall,
        LabelLarge, LabelMedium, LabelSmall,
    };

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
