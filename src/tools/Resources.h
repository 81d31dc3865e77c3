// Finds the files Tonvale ships beside its programs: the sniffer and creator tools,
// the interface descriptions and images.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tonvale {

class Resources {
public:
    // Name of the environment variable that points the programs at another
    // resources folder (tests use it to run with a tool missing or faked).
    static constexpr const char *overrideVariable = "TONVALE_RESOURCES";

    // Folders searched, in order: $TONVALE_RESOURCES alone when it is set;
    // otherwise "resources" beside the executable, then the installed data folder.
    static QStringList searchFolders();

    // The first folder of searchFolders() that exists, or nothing.
    static std::optional<QString> folder();

    // Absolute path of the resource with exactly this name (no extension added),
    // or nothing when no search folder holds it.
    static std::optional<QString> path(const QString &name);

    // Like path(), but only an executable regular file (or a link to one) counts.
    static std::optional<QString> toolPath(const QString &name);

    static inline const QString sniffer = QStringLiteral("sniffer");
    static inline const QString creator = QStringLiteral("creator");
};

} // namespace tonvale
