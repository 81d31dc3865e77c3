// Reading a drop's file list and announcing it.
#include "app/DroppedPaths.h"

#include "app/NotificationCenter.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace tonvale {

bool DroppedPaths::carriesLocations(const QMimeData *data)
{
    return data && data->hasUrls();
}

void DroppedPaths::offerCopy(QDropEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DroppedPaths::takeDrop(QDropEvent *event)
{
    offerCopy(event);
    if (carriesLocations(event->mimeData()))
        post(collect(event->mimeData()));
}

QStringList DroppedPaths::collect(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        if (!info.exists() || info.isDir())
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
