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

    static const ColorScheme &colors();
    // Poppins when installed, else a clean sans-serif that is.
    static QString fontFamily();
    static QFont textStyle(TextStyle style);
    static QPalette lightPalette();
    // The component looks. Widgets opt into the non-default ones with properties:
    // QPushButton variant="text" (text button), role="fab"; QFrame role="card";
    // a bar with role="appBar" and its QLabel role="appBarTitle".
    static QString styleSheet();
};
