#pragma once
#include <QAbstractButton>
#include <QImage>
#include <QPainterPath>
#include <QString>

class QVariantAnimation;

// One category of the wizard's first step: a circle holding the category's icon over its name.
// The chosen tile is filled with the accent colour; the change between the looks animates.
class CategoryTile : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kChooseMs = 200;
    // A tile's width over its height.
    static constexpr double kAspect = 1.1;

    CategoryTile(QString id, const QString &name, QWidget *parent = nullptr);

    QString id() const { return m_id; }
    // The category's icon; a null image shows the store icon.
    void setIcon(const QImage &icon);
    bool hasIcon() const { return !m_icon.isNull(); }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return int(width / kAspect); }
    QSize sizeHint() const override { return {176, 160}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_id;
    QImage m_icon;
    bool m_chosen = false;
    QVariantAnimation *m_look;   // 0 plain, 1 chosen
};

// The logo or cover banner of the branding step: the picked image covering the tile, or an
// add-photo icon over "Click to Upload", inside a dashed outline (a circle for the logo).
class ImageUploadTile : public QAbstractButton
{
    Q_OBJECT
public:
    ImageUploadTile(bool isLogo, QWidget *parent = nullptr);

    // The picked file; empty shows the invitation to upload. A file that is no picture shows its name.
    void setFile(const QString &path);
    QString file() const { return m_path; }
    bool showsPicture() const { return !m_picture.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QPainterPath shapePath() const;

    bool m_isLogo;
    QString m_path;
    QImage m_picture;
};
