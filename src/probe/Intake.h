// Whether a probed file is taken into the list, and if not, why: the one rule that
// the desktop application's intake and the command line share.
#pragma once

#include <QString>

namespace tonvale {

class FileProbe;

class Intake {
public:
    // Why a file was refused, for a front end that words it in its own language.
    enum class Refusal { none, refusedExtension, probeReportedError, probeFailed, noStreams, notMedia, encrypted };

    struct Decision {
        bool taken = false;
        QString reason; // empty when taken; otherwise a sentence fragment for people, in English
        Refusal why = Refusal::none;
    };

    // Refused when the extension is "vob" or "m4p" in any letter case (whatever the
    // probe found), when the probe reported an error, when no usable media was found,
    // or when the content is encrypted; taken otherwise.
    static Decision decide(const FileProbe &probe);

    // The extension part of the rule alone.
    static bool hasRefusedExtension(const QString &path);
};

} // namespace tonvale
