#pragma once
#include "core/json.h"
#include <QRect>
#include <QStyledItemDelegate>
#include <functional>

// Paints one saved address as a card: the kind icon, the name and attendee, the options and
// expand controls, the address; an expanded card adds the full address, the phone, the
// details and "Select This Address". Cards are painted, not built of widgets, so a long list
// costs only its records. A click asks the view's owner to act through the three signals.
class SavedAddressCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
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
    // The card of a record in the view's item rectangle.
    Geometry cardGeometry(const Json &record, const QRect &itemRect) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The details box's items: (label, value) rows.
    static QList<QList<QPair<QString, QString>>> detailRows(const Json &record);

Q_SIGNALS:
    void toggleRequested(const QModelIndex &index);
    void optionsRequested(const QModelIndex &index);
    void selectRequested(const QModelIndex &index);

private:
    bool expanded(const Json &record) const;

    ExpandedTest m_isExpanded;
};
