// The user's Trash, as file managers on the desktop share it: an item moved there can
// be listed and restored by any of them. Written here rather than taken from Qt,
// whose version moves the item into the working directory when it cannot set up a
// Trash, instead of refusing.
#pragma once

#include <QString>

#include <optional>

namespace tonvale {

class Trash {
public:
    Trash() = delete;

    // Moves the item at `path` to the Trash, listed under the name and restored to
    // the place of `originalPath` (the item's own path, unless it was renamed on its
    // way here). The Trash of the user's data folder takes items on its file system;
    // others go to the Trash at the top of their own file system. Returns where the
    // item now is; nothing, with the item untouched, when no Trash can take it (no
    // home folder, a read-only or foreign file system without a trash folder).
    static std::optional<QString> put(const QString &path, const QString &originalPath);
};

} // namespace tonvale
