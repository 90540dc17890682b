#pragma once
#include "ui/kit/tone.h"
#include <QAbstractButton>
#include <QStringView>
#include <QWidget>

class QHBoxLayout;
class TranslatedText;
class QLabel;

// A captioned box of the options bar: a dot in the accent colour and the upper-cased
// label over a 36-pixel-high white box holding the content. The whole box is one tap
// target; its accessible name is the label.
class PosActionBox : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kBoxHeight = 36;
    static constexpr int kDotSize = 6;

    PosActionBox(const QString &label, Kit::Tone accent, QWidget *content, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect boxRect() const;

    QString m_label;
    Kit::Tone m_accent;
    TranslatedText *m_caption = nullptr;
    QWidget *m_content = nullptr;
};

// A white circular icon button (the banner's menu, tool and user buttons).
class PosRoundIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kDiameter = 40;

    PosRoundIconButton(QStringView iconPath, const QString &accessibleName, QWidget *parent = nullptr);
    void setIconPath(QStringView iconPath);
    QSize sizeHint() const override { return {kDiameter, kDiameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QStringView m_iconPath;
    bool m_hovered = false;
};

// The band across the top of the counter: the menu control, the store's name with its
// "POINT OF SALE" tag, the tool buttons (four above 600 pixels of window width, else one
// "TOOLS"), the user button, and under them the options bar with the search and scan
// boxes. It only forwards taps.
class PosBanner : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kToolColumnWidth = 70;
    static constexpr int kToolSpacing = 8;
    static constexpr int kScanBoxWidth = 90;
    static constexpr int kOptionsSpacing = 12;
    static constexpr double kFourToolsAbove = 600;

    explicit PosBanner(const QString &storeName, QWidget *parent = nullptr);

    // The window's width decides between the four tool buttons and "TOOLS".
    void setWindowWidth(double width);
    bool showsFourTools() const { return m_fourTools; }
    // "ADD USER" without a customer, "USER STATS" once one is chosen (an empty id counts).
    void setCustomerChosen(bool chosen);
    QString userCaption() const;

    // The options bar (order type, search, scan): the cart's order-type box goes first.
    QHBoxLayout *optionsBar() const { return m_optionsBar; }
    PosActionBox *searchBox() const { return m_searchBox; }
    PosActionBox *scanBox() const { return m_scanBox; }

Q_SIGNALS:
    void menuRequested();
    void layoutRequested();
    void menuSyncRequested();
    void printRequested();
    void workflowRequested();
    void toolsRequested();
    void userRequested();
    void searchRequested();
    void scanRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *captionedButton(const QString &caption, QStringView icon, const QString &objectName,
                             void (PosBanner::*signal)());

    bool m_fourTools = true;
    QList<QWidget *> m_fourToolColumns;
    QWidget *m_toolsColumn = nullptr;
    TranslatedText *m_userCaption = nullptr;
    PosRoundIconButton *m_userButton = nullptr;
    QHBoxLayout *m_optionsBar = nullptr;
    PosActionBox *m_searchBox = nullptr;
    PosActionBox *m_scanBox = nullptr;
};
