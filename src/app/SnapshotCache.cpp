// Bounded cache of decoded row pictures.
#include "app/SnapshotCache.h"

#include <QBuffer>
#include <QImageReader>

namespace tonvale {

SnapshotCache::SnapshotCache(qsizetype maxBytes) : cache_(maxBytes) {}

QPixmap SnapshotCache::picture(quint64 key, const QByteArray &jpeg, int height, qreal scale)
{
    const int shown = height;
    // The decode height is in device pixels; for example, 100 shown at scale 1.5 gives 150.
    height = qMax(1, qRound(shown * scale));
    // A cached pixmap is reused only at the same device height; otherwise the row is decoded again
    // and replaces its entry.
    if (const QPixmap *found = cache_.object(key); found && found->height() == height)
        return *found;

    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Decoding straight at the shown size is cheaper than decoding and then scaling.
    const QSize full = reader.size();
    if (full.isValid() && full.height() > 0)
        reader.setScaledSize(QSize(qMax(1, full.width() * height / full.height()), height));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    auto *pixmap = new QPixmap(QPixmap::fromImage(image));
    pixmap->setDevicePixelRatio(qreal(height) / shown);
    // The cost is four bytes per decoded pixel, at least 1, and counts against maxBytes.
    const qsizetype cost = qMax<qsizetype>(1, qsizetype(pixmap->width()) * pixmap->height() * 4);
    // The pixmap is copied before insert, because QCache may delete an object that costs more than
    // it can hold.
    const QPixmap result = *pixmap;
    cache_.insert(key, pixmap, cost);
    return result;
}

void SnapshotCache::forget(quint64 key)
{
    cache_.remove(key);
}

} // namespace tonvale
