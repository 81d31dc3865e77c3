// Probe records as JSON dictionaries, for front ends that print them (the command line
// writes one compact object per probed file, JSONWriter::compact). Keys are the
// record's own names.
#pragma once

#include "json/JSON.h"

namespace tonvale {

class FileProbe;
struct FileRow;
struct TrackInfo;

class ProbeJson {
public:
    // Every FileProbe property under its own name (but startTime, which only cutting
    // at chapters reads), plus "probeProblem" (null when
    // the report was read). "videoRatio" is null when absent or not finite.
    // "chapters" lists {"start", "end", "title"}: seconds, and the title tag or null.
    static JSON probe(const FileProbe &probe);

    // The nine keys; "trackDictionary" is the stream's report object as the probe wrote it.
    static JSON track(const TrackInfo &track);

    // The row's keys; "tracksInfo" and "snapShot" (base64 JPEG) only when asked for.
    struct RowParts {
        bool tracksInfo = false;
        bool snapShot = false;
    };
    static JSON row(const FileRow &row, RowParts parts);
};

} // namespace tonvale
