#pragma once
#include "settings/fitted_card_view.h"
#include "ui/record_list_model.h"
#include <memory>

class MethodSettingsModel;
class PictureCache;

// The order methods or payment methods a tab shows, one control card each, in the back-end's order.
// The records are the tab's state's (MethodSettingsModel): show() takes them over, changing only the
// rows that changed, so a switch flipped keeps the view's place and the keyboard's card.
class MethodListModel : public RecordListModel
{
    Q_OBJECT
public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SubtitleRole,
        OnRole,        // bool: the switch
        LogoUrlRole,   // the provider's logo (payment methods): an http(s) address, else empty
    };

    explicit MethodListModel(const MethodSettingsModel *state, QObject *parent = nullptr);

    void show(const QList<Json> &records);
    // The row of the first record with this id; -1 when none.
    int rowOf(const Json &id) const;

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
    QVariant recordData(const Json &record, int role) const override;

private:
    const MethodSettingsModel *m_state;
};

// The control cards in one column, as tall as they are: the settings' page scrolls around them.
class MethodCardView : public FittedCardView
{
    Q_OBJECT
public:
    static constexpr int kCardHeight = 68;
    static constexpr int kGap = 10;

    explicit MethodCardView(QWidget *parent = nullptr);

protected:
    Layout cardLayout(int width) const override;
    bool isCardActivatable(const QModelIndex &) const override { return false; }
};

// A control card: a leading square (the emblem on a tint, or the logo), the title over the subtitle,
// the edit button and the switch. On gives a faint blue outline and a blue emblem and subtitle; off
// grey ones. Its two controls are the edit button and the switch.
class MethodCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    enum Action { Edit = 1, Switch = 2 };

    MethodCardDelegate(QStringView icon, MethodCardView *view);
    ~MethodCardDelegate() override;

    // Where the parts of a card standing at `card` are.
    static QRectF emblemRect(const QRectF &card);
    static QRectF editRect(const QRectF &card);
    static QRectF switchRect(const QRectF &card);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override;

private:
    QStringView m_icon;
    std::unique_ptr<PictureCache> m_logos;
};
