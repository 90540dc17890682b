#pragma once
#include "ui/kit/tone.h"
#include <functional>
#include <QPushButton>
#include <QString>
#include <QStringView>

class QHBoxLayout;
class QLabel;

// One tappable row of the printing dialogs: an icon, an optional small caption above the text,
// the text, an optional small detail below it and an optional mark at its end. A marked row (the
// current choice) has a border of its accent twice as thick, a faint fill of it and a bolder text.
class PrintChoiceRow : public QPushButton
{
    Q_OBJECT
public:
    enum class Trailing { None, Check, Chevron };

    PrintChoiceRow(QStringView iconPath, Kit::Tone iconTone, const QString &text, QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    void setDetail(const QString &detail);
    void setTrailing(Trailing trailing);
    void setIconPath(QStringView iconPath, Kit::Tone tone);
    void setLabel(const QString &text);
    // Marked in `accent` (none: the primary colour).
    void setMarked(bool marked, Kit::Tone accent = {});
    // The room above and below its texts (10 unless set).
    void setVerticalPadding(int pixels);

    QString label() const;
    bool isMarked() const { return m_marked; }
    QLabel *iconLabel() const { return m_icon; }

    // Sized by its contents, not by a button's text.
    QSize sizeHint() const override;

    // The bottom row of a printer picker: "Clear" in red with a bin when `clear` is given (it runs,
    // then the picker closes with nothing), and a text button that closes the picker with nothing.
    static QHBoxLayout *pickerButtons(QWidget *picker, const QString &clearName, std::function<void()> clear,
                                      const QString &closeName, const QString &closeLabel);
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void restyle();
    void updateAccessibleName();

    QLabel *m_icon;
    QLabel *m_caption;
    QLabel *m_text;
    QLabel *m_detail;
    QLabel *m_trailing;
    Trailing m_trailingKind = Trailing::None;
    bool m_marked = false;
    Kit::Tone m_accent;
};
