// Decoded pictures for the rows on screen: rows keep compressed JPEG bytes and the
// list decodes them here on demand, keeping a bounded number of them around.
#pragma once

#include <QByteArray>
#include <QCache>
#include <QPixmap>

namespace tonvale {

class SnapshotCache {
public:
    // maxBytes bounds the decoded pixels kept at any time.
    explicit SnapshotCache(qsizetype maxBytes = 24 * 1024 * 1024);

    // The picture of row `key` (a number that stays with the row), decoded from `jpeg`
    // to be shown `height` pixels high on a screen of `scale` device pixels per pixel
    // (decoded that much larger, so it stays sharp). UI thread only (pixmaps).
    QPixmap picture(quint64 key, const QByteArray &jpeg, int height, qreal scale = 1.0);

    void forget(quint64 key);
    qsizetype count() const { return cache_.count(); }

private:
    QCache<quint64, QPixmap> cache_;
};

} // namespace tonvale
