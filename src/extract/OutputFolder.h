// Making a fresh output folder for a run, and removing it after a cancel, without
// ever reaching through a symbolic link into files that are not the run's own. An
// item being replaced is only moved aside until the run has written something, so a
// cancel, a run that writes nothing or a killed process never loses it.
#pragma once

#include "extract/ExtractionFailure.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tonvale {

class OutputFolder {
public:
    OutputFolder() = delete;

    struct Preparation {
        std::optional<ExtractionFailure> failure; // nothing on success
        // Where the item that was at the folder's place now is ("" when there was none).
        QString setAside{};
    };

    // Makes `path` an empty folder of its own. Whatever exists at `path` (a folder
    // with everything in it, a file, or a symbolic link) is first moved aside, by one
    // rename within the same parent, to the hidden name ".<name>.replaced-<random>"
    // when `replaceExisting` is true; when it is false an existing item is an error
    // and nothing is touched. The parent must exist; it is never created. When the
    // folder cannot be made after all, the item is put back before returning.
    static Preparation prepare(const QString &path, bool replaceExisting);

    // Puts an item moved aside by prepare() back at `path`, where nothing may be any
    // more (the new folder is removed first). Returns nothing on success.
    static std::optional<ExtractionFailure> putBack(const QString &setAside, const QString &path);

    // Removes the item at `path`: a folder with everything in it (links inside are
    // removed, never followed), a file, or only the link when `path` is one.
    // Returns nothing on success or when nothing is there, else what failed.
    static std::optional<ExtractionFailure> remove(const QString &path);

    // Makes the folders between `runFolder` and the file `outputPath` below it
    // ("<runFolder>/Season 1/Disc 2/Ep 1 1.aac" needs "Season 1" and "Season 1/Disc 2"),
    // one at a time. A folder already there is used (jobs side by side make the same
    // ones); anything else in the way, a link included, is a failure. Nothing is made
    // for an output directly inside `runFolder` or outside it. Returns nothing on success.
    static std::optional<ExtractionFailure> makeFoldersFor(const QString &runFolder, const QString &outputPath);

    // Removes the empty folders below `runFolder` (never the folder itself), deepest
    // first: those made for jobs that failed and left nothing. Links are not followed.
    static void removeEmptyFolders(const QString &runFolder);

    // The first of `inputPaths` that lies inside `path` (or is `path`), comparing
    // absolute paths with links resolved; replacing such a folder would delete the
    // user's own input. Nothing when none does.
    static std::optional<QString> inputInside(const QString &path, const QStringList &inputPaths);
};

} // namespace tonvale
