#pragma once
#include <QCache>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

// Pictures for views that paint them (item delegates), where a widget per picture
// would not do: an address is fetched once, through the shared picture fetch of
// CustomCachedNetworkImage, when it is first asked for; kept scaled down in memory
// within a bound (an evicted picture is fetched again, from the disk cache); handed
// out cropped to cover the size asked. The viewport is repainted when one arrives.
class PictureCache : public QObject
{
public:
    enum class Status { Loading, Ready, Failed };
    enum class Look { Colour, Grey };
    // Largest side kept of an arrived picture, and the memory all kept pictures may take.
    static constexpr int kMaxSide = 1024;
    static constexpr int kMaxCostKiB = 64 * 1024;

    explicit PictureCache(QWidget *viewport);
    ~PictureCache() override;

    // The picture cropped to cover `pixels` (device pixels); null unless it is ready.
    QPixmap cover(const QString &url, const QSize &pixels, Status *status = nullptr, Look look = Look::Colour);

    // Grey by luminance (0.2126 red, 0.7152 green, 0.0722 blue); alpha kept.
    static QImage greyScale(const QImage &image);

private:
    struct Picture
    {
        QImage image;
        QPixmap colour;
        QPixmap grey;
    };
    QCoro::Task<> fetch(QString url);

    QPointer<QWidget> m_viewport;
    QCache<QString, Picture> m_pictures;
    QSet<QString> m_loading;
    QSet<QString> m_failed;
};
