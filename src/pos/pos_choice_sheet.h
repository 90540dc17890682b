#pragma once
#include "ui/kit/tone.h"
#include <QPushButton>
#include <QString>
#include <QStringView>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class TranslatedText;
class QVBoxLayout;
class QWidget;

// What the counter's choice sheets and dialogs share (order type, table, payment mode, the
// customer workflow): the sheet frame, plain labels, and the row of one choice, tinted with the
// accent colour and ending in a check mark while it is the chosen one.
namespace PosChoiceSheet {

// A choice sheet's frame: margins, the grab handle and the title, with a close icon (named
// `closeObjectName`) that closes the sheet when a name is given. Answers the sheet's layout.
QVBoxLayout *sheetLayout(QWidget *sheet, const QString &title, const QString &titleObjectName,
                         const QString &closeObjectName = {});
// The rows of a sheet, in an area that scrolls when they do not fit.
struct ScrollingList
{
    QScrollArea *area = nullptr;
    QWidget *list = nullptr;     // the rows' parent
    QVBoxLayout *rows = nullptr;
};
ScrollingList addScrollingList(QVBoxLayout *layout, QWidget *sheet);
// A plain-text label in a theme text style and colour.
QLabel *label(const QString &text, int style, Kit::Tone color, QWidget *parent, const QString &objectName = {});

// A title shown in the display language, in a theme text style and colour (bold when asked).
TranslatedText *translatedLabel(const QString &text, int style, Kit::Tone color, QWidget *parent,
                                const QString &objectName, bool bold = false);

// One choice: an icon (or a leading widget), a title, an optional one-line subtitle.
class ChoiceRow : public QPushButton
{
    Q_OBJECT
public:
    ChoiceRow(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    // A leading icon drawn in the row's colour, or a leading widget (an image box).
    void setIcon(QStringView path);
    void setLeading(QWidget *leading);
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QString title() const { return m_title; }

private:
    void restyle();

    QString m_title;
    QStringView m_iconPath;
    bool m_chosen = false;
    QLabel *m_icon = nullptr;
    QWidget *m_leading = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subtitleLabel = nullptr;
    QLabel *m_check = nullptr;
    QHBoxLayout *m_layout = nullptr;
};

} // namespace PosChoiceSheet
