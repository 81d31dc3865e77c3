// Reading a drop's file list and announcing it.
#include "app/DroppedPaths.h"

#include "app/NotificationCenter.h"
#include "app/Settings.h"
#include "tools/FileName.h"
#include "tools/FileSystem.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tonvale {

bool DroppedPaths::carriesLocations(const QMimeData *data)
{
    // Null mime data counts as carrying nothing, so callers never dereference it.
    return data && data->hasUrls();
}

void DroppedPaths::offerCopy(QDropEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DroppedPaths::takeDrop(QDropEvent *event)
{
    // Accepted first, so the drop is taken as a copy whatever it carries.
    offerCopy(event);
    // The folder setting is read at each drop, so a Preferences change applies from the next drop
    // on; a drop whose paths all fall away still posts an empty list.
    if (carriesLocations(event->mimeData()))
        post(collect(event->mimeData(), Settings::takeFilesInsideFolders.read()));
}

namespace {

// The locations as sent: a uri-list is percent-encoded bytes, which QMimeData::urls()
// would decode as UTF-8, turning a Latin-1 name into one that does not exist.
QList<QByteArray> sentLocations(const QMimeData *data)
{
    QList<QByteArray> locations;
    if (data->hasFormat(QStringLiteral("text/uri-list"))) {
        // Each line is trimmed of its line-end and spaces; blank lines and lines starting with '#'
        // are uri-list comments and are skipped.
        for (const QByteArray &line : data->data(QStringLiteral("text/uri-list")).split('\n')) {
            const QByteArray location = line.trimmed();
            if (!location.isEmpty() && !location.startsWith('#'))
                locations.append(location);
        }
        return locations;
    }
    // Without a uri-list the URLs are encoded again, so both ways hand fromFileUrl percent-encoded
    // bytes.
    for (const QUrl &url : data->urls())
        locations.append(url.toEncoded());
    return locations;
}

} // namespace

QStringList DroppedPaths::collect(const QMimeData *data, bool withFolders)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QByteArray &location : sentLocations(data)) {
        const QString path = FileName::fromFileUrl(location);
        // Order is kept and duplicates stay: a location sent twice yields its path twice.
        if (path.isEmpty() || !FileSystem::exists(path) || (!withFolders && FileSystem::isDirectory(path)))
            continue;
        paths.append(path);
    }
    return paths;
}

void DroppedPaths::post(const QStringList &paths)
{
    NotificationCenter::defaultCenter().post(NotificationCenter::filesAddedByDragAndDrop,
                                             {{NotificationCenter::filesKey, paths}});
}

} // namespace tonvale
