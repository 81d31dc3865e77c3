// What an extraction run achieved: the files written, the jobs that failed and why,
// a cancel, or a problem that stopped the run before any job.
#pragma once

#include "extract/ExtractionFailure.h"
#include "extract/LoudnessTarget.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tonvale {

struct ExtractionReport {
    struct FailedJob {
        QString filePath;           // the input of the job
        ExtractionFailure failure;  // why
        QStringList lastErrorLines; // the converter's last complaints, oldest first
        // The job's outputs, whole or cut short, are removed when it fails, so that
        // none passes for a good file; these are the ones that could not be (still in
        // the folder, incomplete), in track order. Empty: nothing of the job is left.
        QStringList leftBehind{};

        // Why, in English.
        QString reason() const { return failure.text(); }
    };

    // The item a replacing run found at the folder's place, and what became of it. The
    // runner puts it back when the run is cancelled or writes nothing; otherwise it
    // stays set aside under a hidden name beside the folder until the front end
    // deletes it or moves it to the Trash.
    struct Replaced {
        enum class Fate { SetAside, PutBack, Deleted, MovedToTrash };
        QString setAsidePath; // ".<name>.replaced-<random>" beside the folder
        Fate fate = Fate::SetAside;
    };

    // A written track that loudness normalisation did not bring to its target: held
    // back by its true peak (as loud as it can be without clipping), or with nothing
    // loud enough to measure (left as it was).
    struct LoudnessNote {
        QString outputPath; // the track's output
        LoudnessGain gain;

        friend bool operator==(const LoudnessNote &, const LoudnessNote &) = default;
    };

    QString outputFolder;
    bool cancelled = false;                      // the user cancelled; the output folder was removed
    std::optional<ExtractionFailure> setupError; // the run stopped before any job (no converter, folder not made)
    QStringList writtenFiles;          // full paths of the outputs of jobs that succeeded, in job and track order
    QList<FailedJob> failedJobs;       // in job order; none of a failed job's tracks counts as written
    QList<LoudnessNote> loudnessNotes; // of the written tracks, in job and track order
    std::optional<Replaced> replaced;

    // True when the run was not cancelled, started, and every job succeeded.
    bool succeeded() const;
};

} // namespace tonvale
