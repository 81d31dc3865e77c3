// Probe records as JSON objects, for front ends that print them (the command line
// writes one compact object per probed file). Keys are the record's own names.
#pragma once

#include <boost/json/value.hpp>

#include <string>

namespace tonvale {

class FileProbe;
struct FileRow;
struct TrackInfo;

class ProbeJson {
public:
    // Every FileProbe property under its own name, plus "probeProblem" (null when
    // the report was read). "videoRatio" is null when absent or not finite.
    static boost::json::object probe(const FileProbe &probe);

    // The nine keys; "trackDictionary" is the stream's report object as the probe wrote it.
    static boost::json::object track(const TrackInfo &track);

    // The row's keys; "tracksInfo" and "snapShot" (base64 JPEG) only when asked for.
    struct RowParts {
        bool tracksInfo = false;
        bool snapShot = false;
    };
    static boost::json::object row(const FileRow &row, RowParts parts);

    // One line of compact JSON text (no line break). Doubles are written in their
    // shortest exact form ("2.5", "0.5625"), non-finite ones as null.
    static std::string compactText(const boost::json::value &value);
};

} // namespace tonvale
