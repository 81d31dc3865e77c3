// The application's in-process notification centre: views announce events by name
// with a dictionary of details, and whoever cares listens to `posted`.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace tonvale {

class NotificationCenter : public QObject {
    Q_OBJECT
public:
    // Name and user-information key of the notification the drop views post.
    static inline const QString filesAddedByDragAndDrop = QStringLiteral("FilesAddedByDragAndDrop");
    static inline const QString filesKey = QStringLiteral("key");

    // The one centre of the process, created on first use on the UI thread.
    static NotificationCenter &defaultCenter();

    // Delivers synchronously to every listener, on the calling thread.
    void post(const QString &name, const QVariantMap &userInfo);

Q_SIGNALS:
    void posted(const QString &name, const QVariantMap &userInfo);

private:
    NotificationCenter() = default;
};

} // namespace tonvale
