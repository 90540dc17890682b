/*
 * Gives painting code cropped pixmaps by address without blocking. A miss in cover() starts
 * fetch(), which moves the address from m_loading to either m_pictures or m_failed and then asks
 * for a repaint, so that the view calls cover() again.
 */
#include "ui/picture_cache.h"
#include "core/spawn.h"
#include "ui/kit/cached_network_image.h"
#include <QWidget>
#include <cmath>

PictureCache::PictureCache(QWidget *viewport) : m_viewport(viewport) { m_pictures.setMaxCost(kMaxCostKiB); }

PictureCache::~PictureCache() = default;

QPixmap PictureCache::cover(const QString &url, const QSize &pixels, Status *status, Look look)
{
    Status state = Status::Ready;
    Picture *picture = m_pictures.object(url);
    if (!picture) {
        // An address that failed stays in m_failed and is not fetched again by this cache; one in
        // m_loading is not started twice.
        state = m_failed.contains(url) ? Status::Failed : Status::Loading;
        if (state == Status::Loading && !m_loading.contains(url)) {
            m_loading.insert(url);
            spawn(fetch(url));
        }
    }
    if (status)
        *status = state;
    if (!picture)
        return {};
    QPixmap &kept = look == Look::Grey ? picture->grey : picture->colour;
    // Each look keeps one pixmap, at the size last asked for; another size renders it again from
    // the image. An empty size returns what is kept, which may be null.
    if (kept.size() != pixels && !pixels.isEmpty()) {
        const QSizeF source = picture->image.size();
        // Finds the largest part of the source with the target's shape: for 100x100 from 400x300
        // it is 300x300, cropped from x = 50, y = 0.
        const QSizeF part = QSizeF(pixels).scaled(source, Qt::KeepAspectRatio);
        const QRect crop(QPoint(int((source.width() - part.width()) / 2), int((source.height() - part.height()) / 2)),
                         part.toSize());
        QImage image = picture->image.copy(crop).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        kept = QPixmap::fromImage(look == Look::Grey ? greyScale(image) : image);
    }
    return kept;
}

QImage PictureCache::greyScale(const QImage &source)
{
    // This format stores one unpremultiplied QRgb per pixel, as the loop below needs.
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int l = qBound(0, int(std::lround(0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p))), 255);
            line[x] = qRgba(l, l, l, qAlpha(p));
        }
    }
    return image;
}

QCoro::Task<> PictureCache::fetch(QString url)
{
    // The cache may be destroyed while the fetch is awaited, so no member is touched until this is
    // checked.
    QPointer<PictureCache> self(this);
    QCoro::Task<QImage> ask = CustomCachedNetworkImage::fetchImage(url);
    QImage image = co_await std::move(ask);
    if (!self)
        co_return;
    m_loading.remove(url);
    if (image.isNull()) {
        m_failed.insert(url);
    } else {
        if (image.width() > kMaxSide || image.height() > kMaxSide)
            image = image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Room for the picture and a cover in each look of about its size.
        const int cost = qMax(1, int(image.sizeInBytes() / 1024) * 3);
        // The cache owns the Picture. At 1024x1024 with 4 bytes a pixel the cost is 4096 * 3 =
        // 12288 KiB, so five fit in the bound.
        m_pictures.insert(url, new Picture{std::move(image), {}, {}}, cost);
    }
    // Failures repaint too, so the view can draw the Failed state.
    if (m_viewport)
        m_viewport->update();
}
