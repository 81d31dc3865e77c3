// Track filters by number and language.
#include "extract/TrackSelection.h"

#include <algorithm>

namespace tonvale {

// A track must pass the number list first, then the language list, and an empty list lets every
// track through on its side. With languages {"ENG", "und"}, a track tagged "eng" is kept, an
// untagged one is kept, and one tagged "fra" is not.
bool TrackSelection::keeps(int number, const QString &languageTag) const
{
    if (!numbers.isEmpty() && !numbers.contains(number))
        return false;
    if (languages.isEmpty())
        return true;
    return std::any_of(languages.begin(), languages.end(), [&](const QString &wanted) {
        if (wanted.compare(languageTag, Qt::CaseInsensitive) == 0)
            return true;
        return languageTag.isEmpty() && wanted.compare(QStringLiteral("und"), Qt::CaseInsensitive) == 0;
    });
}

ExtractionSource TrackSelection::appliedTo(const ExtractionSource &source) const
{
    // Everything but the tracks stays; the tags still count every track of the file.
    ExtractionSource kept = source;
    kept.audioTrackIDs.clear();
    kept.audioCodecs.clear();
    kept.audioLanguages.clear();
    kept.audioTrackNumbers.clear();
    kept.audioDetails.clear();
    kept.audioTrackCount = source.facts().audioTrackCount;
    const QList<OutputTrack> tracks = source.tracks();
    for (const OutputTrack &track : tracks) {
        if (!keeps(track.number, track.languageTag))
            continue;
        // The five lists grow together, so index i names the same track in each. The track keeps
        // its number among all of the file's audio tracks, not its place among the kept ones.
        kept.audioTrackIDs.append(track.id);
        kept.audioCodecs.append(track.codec);
        kept.audioLanguages.append(track.languageTag);
        kept.audioTrackNumbers.append(track.number);
        kept.audioDetails.append(track.details);
    }
    return kept;
}

} // namespace tonvale
