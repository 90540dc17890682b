#pragma once
#include "core/json.h"
#include "ui/kit/card_grid_view.h"
#include <QRect>
#include <functional>

// Paints one saved address as a card: the kind icon, the name and attendee, the options and
// expand controls, the address; an expanded card adds the full address, the phone, the
// details and "Select This Address". Cards are painted, not built of widgets, so a long list
// costs only its records. The options button, the expand arrow and "Select This Address" are
// the card's controls; a tap elsewhere on the card opens or closes it.
class SavedAddressCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    enum class Action { Options, Toggle, Select };

    static constexpr int kPadding = 16;
    static constexpr int kGap = 12;          // between cards
    static constexpr int kHeaderHeight = 44;
    static constexpr int kButtonHeight = 44;
    static constexpr int kCollapsedLines = 2;

    // Where the parts of a card stand, for painting and for clicks.
    struct Geometry
    {
        QRect card;
        QRect icon;
        QRect name;
        QRect attendee;
        QRect more;
        QRect arrow;
        QRect addressIcon;
        QRect address;
        QRect fullBox;        // empty when not shown
        QRect phone;          // empty when not shown
        QRect details;        // empty when not shown
        QRect selectButton;   // empty while collapsed
        int height = 0;
    };

    using ExpandedTest = std::function<bool(const QString &id)>;
    SavedAddressCardDelegate(ExpandedTest isExpanded, QObject *parent = nullptr);

    Geometry geometry(const Json &record, int left, int top, int width) const;
    // The card of a record standing at `card` (the view's rectangle of it).
    Geometry cardGeometry(const Json &record, const QRect &card) const;
    bool expanded(const Json &record) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override;

    // The details box's items: (label, value) rows.
    static QList<QList<QPair<QString, QString>>> detailRows(const Json &record);

private:
    ExpandedTest m_isExpanded;
};
