/*
 * Compares two folders of PNG files pixel by pixel and writes a three-panel picture for each pair
 * that differs. The names of both folders are merged into one sorted list, and each name ends up
 * counted as alike or as different. A missing folder, or an output that cannot be made or written,
 * stops the run with 2, apart from the 0 and 1 that report a finished comparison.
 */
#include "compare.h"
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int kGap = 8;
constexpr QRgb kGapColour = 0xff808080;
constexpr QRgb kMarkColour = 0xffff0000;

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QStringList pictures(const QDir &dir)
{
    return dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

// A pixel of `image`, or none (a transparent one) outside it: pictures of two sizes differ where
// only one of them reaches.
QRgb pixelOf(const QImage &image, int x, int y)
{
    // The bounds are tested first, so no pixel is read outside the image. An opaque pixel has a
    // non-zero alpha and so differs from the 0 given for outside.
    return x < image.width() && y < image.height() ? reinterpret_cast<const QRgb *>(image.constScanLine(y))[x] : 0;
}

// Faded to a quarter of its strength over white, so that the marks stand out.
QRgb faded(QRgb colour)
{
    // Only the distance from white is divided: 255 stays 255, 0 becomes 255 - 63 = 192, and 200
    // becomes 255 - 13 = 242.
    const auto fade = [](int channel) { return 255 - (255 - channel) / 4; };
    return qRgb(fade(qRed(colour)), fade(qGreen(colour)), fade(qBlue(colour)));
}
} // namespace

int compareRenders(const QString &before, const QString &after, const QString &outDir)
{
    const QDir first(before);
    const QDir second(after);
    if (!first.exists() || !second.exists()) {
        // When both folders are missing, the first one is named.
        say(QStringLiteral("render-screens: no folder %1").arg(first.exists() ? after : before));
        return 2;
    }
    if (!QDir().mkpath(outDir)) {
        say(QStringLiteral("render-screens: cannot make %1").arg(outDir));
        return 2;
    }
    const QStringList firstNames = pictures(first);
    const QStringList secondNames = pictures(second);
    const QSet<QString> inFirst(firstNames.cbegin(), firstNames.cend());
    const QSet<QString> inSecond(secondNames.cbegin(), secondNames.cend());
    // The union of both lists, so that a picture found in only one folder is met too, and once
    // only.
    QStringList names = firstNames + secondNames;
    names.sort();
    names.removeDuplicates();

    int alike = 0;
    int differ = 0;
    for (const QString &name : names) {
        if (!inFirst.contains(name) || !inSecond.contains(name)) {
            say(QStringLiteral("%1: only in %2").arg(name, inFirst.contains(name) ? before : after));
            ++differ;
            continue;
        }
        // One common format makes the pixels comparable as QRgb values, however each PNG stores
        // its colours. A file that cannot be read stays a null image through the conversion.
        const QImage a = QImage(first.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(second.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        if (a.isNull() || b.isNull()) {
            say(QStringLiteral("%1: cannot read it").arg(name));
            ++differ;
            continue;
        }
        // The larger of each side, so that the part only one picture covers is compared and marked
        // as well.
        const int width = std::max(a.width(), b.width());
        const int height = std::max(a.height(), b.height());
        QImage marks(width, height, QImage::Format_ARGB32);
        qint64 changed = 0;
        for (int y = 0; y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(marks.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb was = pixelOf(a, x, y);
                const bool same = was == pixelOf(b, x, y);
                changed += same ? 0 : 1;
                line[x] = same ? faded(was) : kMarkColour;
            }
        }
        if (changed == 0) {
            ++alike;
            continue;
        }
        ++differ;
        // Three panels and two gaps: at a width of 400 that is 1216, with the panels at 0, 408 and
        // 816. Where a picture is smaller than its panel, the grey fill stays visible.
        QImage sideBySide(3 * width + 2 * kGap, height, QImage::Format_ARGB32);
        sideBySide.fill(kGapColour);
        QPainter painter(&sideBySide);
        painter.drawImage(0, 0, a);
        painter.drawImage(width + kGap, 0, b);
        painter.drawImage(2 * (width + kGap), 0, marks);
        painter.end();
        const QString file = QDir(outDir).filePath(name);
        if (!sideBySide.save(file, "PNG")) {
            say(QStringLiteral("render-screens: cannot write %1").arg(file));
            return 2;
        }
        // The share is of the combined area: 1200 changed pixels in 400 by 300 give 1.000 %.
        const double share = 100.0 * double(changed) / (double(width) * double(height));
        say(QStringLiteral("%1: %2 % of pixels differ (%3)").arg(name).arg(share, 0, 'f', 3).arg(changed));
    }
    say(QStringLiteral("%1 alike, %2 differ; side by side (before, after, changes in red) in %3")
            .arg(alike)
            .arg(differ)
            .arg(outDir));
    return differ == 0 ? 0 : 1;
}
