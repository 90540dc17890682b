#pragma once
#include "ui/kit/card_grid_view.h"
#include "ui/record_list_model.h"
#include <functional>
#include <memory>

class PictureCache;
class TemplateSearchState;

// The templates of a catalogue search, one card each, in the order the back-end sent them. What a
// card says (name, category, GST, added or not) is also what assistive technology reads.
class TemplateListModel : public RecordListModel
{
    Q_OBJECT
public:
    TemplateListModel(const TemplateSearchState *state, QObject *parent = nullptr);

    // The adding and added marks changed: every card is read and painted again.
    void marksChanged();

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;

private:
    const TemplateSearchState *m_state = nullptr;   // outlives the view
};

// Paints a template's card: the picture (or a package on grey), the name on up to two lines, the
// category line and the GST badge, and at the right the action: "Add to Store", a spinner while
// adding, or "Added" once added (then the card turns green). "Add to Store" is the card's control.
class TemplateCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    static constexpr int kCardHeight = 96;
    static constexpr int kSpacing = 8;
    static constexpr int kImageSize = 52;
    static constexpr int kActionWidth = 90;
    enum class Action { Add };

    // angle: the turn of the adding spinners, in degrees.
    TemplateCardDelegate(const TemplateSearchState *state, std::function<qreal()> angle, QAbstractItemView *view);
    ~TemplateCardDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override;

    static QRect imageRect(const QRect &card);
    static QRect actionRect(const QRect &card);

private:
    void paintAction(QPainter *painter, const QRect &card, const QString &id) const;

    const TemplateSearchState *m_state = nullptr;   // outlives the view
    std::function<qreal()> m_angle;
    std::unique_ptr<PictureCache> m_pictures;
};
