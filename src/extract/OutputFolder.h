// Making a fresh output folder for a run, and removing it after a cancel, without
// ever reaching through a symbolic link into files that are not the run's own.
#pragma once

#include "extract/ExtractionFailure.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tonvale {

class OutputFolder {
public:
    OutputFolder() = delete;

    // Makes `path` an empty folder of its own. Whatever exists at `path` (a folder
    // with everything in it, a file, or a symbolic link, of which only the link
    // goes) is removed first when `replaceExisting` is true; when it is false an
    // existing item is an error and nothing is touched. The parent must exist; it is
    // never created. Returns nothing on success, else what failed.
    static std::optional<ExtractionFailure> prepare(const QString &path, bool replaceExisting);

    // Removes the item at `path`: a folder with everything in it (links inside are
    // removed, never followed), a file, or only the link when `path` is one.
    // Returns nothing on success or when nothing is there, else what failed.
    static std::optional<ExtractionFailure> remove(const QString &path);

    // The first of `inputPaths` that lies inside `path` (or is `path`), comparing
    // absolute paths with links resolved; replacing such a folder would delete the
    // user's own input. Nothing when none does.
    static std::optional<QString> inputInside(const QString &path, const QStringList &inputPaths);
};

} // namespace tonvale
