// The extract verb's usage text; the formats and their qualities are listed from the
// format table, so a new row shows here without an edit.
#include "cli/ExtractCommand.h"

#include "extract/OutputFormat.h"

namespace tonvale {

namespace {

// One line per row of the format table, under --format.
QString formatLines()
{
    // Fills the column of the usage text under --format with one line per format-table row, in
    // table order.
    QString lines;
    for (const OutputFormat &format : OutputFormat::all()) {
        // The extension is a C string, so testing its first character tests whether it is empty.
        // "mp3" gives ".mp3", while an empty extension is shown as "by codec", matching the
        // usage's note that copy follows the codec.
        const QString extension = *format.extension ? QStringLiteral(".") + QLatin1StringView(format.extension)
                                                    : QStringLiteral("by codec");
        // Name and extension are padded with spaces to 4 and 8 characters. leftJustified does not
        // cut longer text, so a name longer than 4 pushes its row's columns right. For example,
        // "mp3" and ".mp3" become "mp3 " and ".mp3    " before the description.
        lines += QStringLiteral("                         %1  %2  %3\n")
                     .arg(QString::fromLatin1(format.name).leftJustified(4), extension.leftJustified(8),
                          QLatin1StringView(format.description));
    }
    // Each line ends in a newline, so the text concatenated after it in usage() starts on its own
    // line.
    return lines;
}

// What --quality takes, format by format.
QString qualityLines()
{
    // Gives the lines under --quality, one per format that takes a quality.
    QString lines;
    for (const OutputFormat &format : OutputFormat::all()) {
        // The same filter as formatsWithQualities in ExtractRequest.cpp, so the usage text and the
        // error message name the same formats.
        if (!format.qualities.empty())
            lines += QStringLiteral("                         %1  %2\n")
                         .arg(QString::fromLatin1(format.name).leftJustified(4), format.qualityValues());
    }
    // Empty when no row has qualities, which leaves the --quality heading with no lines under it.
    return lines;
}

} // namespace

// Joins the fixed text with the two table-generated blocks, inserted right after the --format and
// --quality headings. The result ends in a newline. The --help path trims it before writing it on
// stdout, and usageError writes it as it is on stderr.
QString ExtractCommand::usage()
{
    return QStringLiteral("Usage: tonvale-cli extract -o FOLDER [--format FORMAT] [--quality Q] [--tags]\n"
                          "                           [--split-chapters] [--loudness TARGET] [--mp3]\n"
                          "                           [--replace] [--dry-run] [--jobs N] [--single-pass]\n"
                          "                           [--track LIST] [--language LIST] [--name-language]\n"
                          "                           [-r [--keep-tree]] [--time-limit SECONDS]\n"
                          "                           [--progress json] [--] FILE...\n"
                          "  Writes every audio track of each FILE to \"FOLDER/<name> <n>.<ext>\", copied as\n"
                          "  is (the extension follows the codec) or in the FORMAT chosen. FOLDER is\n"
                          "  created; its parent must exist. Files the desktop application would refuse (a\n"
                          "  folder too, without -r) are named on stderr with the reason. Prints the full\n"
                          "  path of every file written, one per line, in FILE order, on stdout; progress\n"
                          "  and messages go to stderr: \"Extracting audio: 42%, 3/12 files, about 2 min\n"
                          "  left\", rewritten in place on a terminal, a line per whole percent or file\n"
                          "  otherwise.\n"
                          "  -o, --output FOLDER  the folder to create\n"
                          "  --format FORMAT      what each track is written as (without --quality):\n")
        + formatLines()
        + QStringLiteral("                       A track already in the FORMAT's codec is copied, never\n"
                         "                       encoded again. Channels are kept (MP3 holds two at most)\n"
                         "                       and so are sample rates (Opus is 48 kHz). How many\n"
                         "                       tracks were encoded from one lossy codec to another is\n"
                         "                       said once, on stderr\n"
                         "  --quality Q          for a FORMAT that encodes:\n")
        + qualityLines()
        + QStringLiteral("                       (V: variable bit rate, 0 best; k: kb/s for the whole\n"
                         "                       track; flac: compression effort, the same sound)\n"
                         "  --tags               give each output whose container holds tags (mka, mp3,\n"
                         "                       m4a, opus, flac) exactly these: the track's title (else\n"
                         "                       \"<name> <n>\"), its language, the album (the FILE's title,\n"
                         "                       else its name) and the track number \"<n>/<count>\"\n"
                         "  --split-chapters     for a FILE with chapters, write each track as one file per\n"
                         "                       chapter, \"<name> <n> - <NN> <title>.<ext>\" (NN: the\n"
                         "                       chapter's number; the title's \"/\" and control characters\n"
                         "                       become \"-\"; no title: \"<name> <n> - <NN>.<ext>\"), all\n"
                         "                       from one reading of the FILE. The first piece starts with\n"
                         "                       the track, the last ends with it; chapters of no length\n"
                         "                       are skipped, overlapping or unordered ones cut in time\n"
                         "                       order and said on stderr. Formats that encode cut at the\n"
                         "                       sample (FLAC and PCM are encoded again, losslessly), copy\n"
                         "                       and mka at the packet nearest each chapter. Pieces carry\n"
                         "                       no chapters; with --tags, the chapter's title (else\n"
                         "                       \"Chapter NN\") and the track number \"NN/<count>\". A FILE\n"
                         "                       without chapters is written as without this option\n"
                         "  --loudness TARGET    with a FORMAT that encodes: bring every track to TARGET\n"
                         "                       LUFS, -31 to -5, or ebu (-23), podcast (-16), streaming\n"
                         "                       (-14). Each track is measured whole first (EBU R128), then\n"
                         "                       given one gain, nothing compressed; its true peak stays at\n"
                         "                       or below -1 dBTP as decoded. A track whose peak keeps it\n"
                         "                       below TARGET is named on stderr: \"<name>: \u221222.7 LUFS, as\n"
                         "                       loud as it can be without clipping\". Every track is\n"
                         "                       encoded, none copied; rates and depths stay as FORMAT has\n"
                         "                       them\n"
                         "  --mp3                the same as --format mp3\n"
                         "  --replace            replace an existing FOLDER: it is moved aside to\n"
                         "                       \".<name>.replaced-<random>\" beside it, deleted once a file\n"
                         "                       is written, and put back after an interrupt or when nothing\n"
                         "                       was written (without --replace, an existing FOLDER is an\n"
                         "                       error and nothing is touched)\n"
                         "  --dry-run            print one line of JSON per job, {\"file\", \"arguments\"}\n"
                         "                       with the exact converter arguments; create nothing. With\n"
                         "                       --loudness, \"measuring\" holds the arguments of the run\n"
                         "                       that measures first, and \"arguments\" lack the gains\n"
                         "  -j, --jobs N         run up to N converters at once, one per FILE (default:\n"
                         "                       one per core; one when copying from or to a rotating\n"
                         "                       disk); the output is the same whatever N is\n"
                         "  --single-pass        read each FILE once for all of its tracks (faster);\n"
                         "                       the same files are written\n"
                         "  --track LIST         keep only these audio tracks of every FILE: numbers\n"
                         "                       (1, 2, ...) among its audio tracks, separated by\n"
                         "                       commas; a kept track keeps its number in its name\n"
                         "  --language LIST      keep only audio tracks with one of these language\n"
                         "                       tags (e.g. jpn,fre; any letter case); \"und\" also\n"
                         "                       keeps tracks without a tag. With --track, a track is\n"
                         "                       kept only if it passes both\n"
                         "  --name-language      name outputs \"<name> <n>.<language>.<ext>\" where the\n"
                         "                       track has a language tag\n"
                         "  -r, --recursive      a FILE that is a folder stands for the files inside it and\n"
                         "                       its subfolders: depth first, each folder's entries in\n"
                         "                       natural order (\"Ep 2\" before \"Ep 10\", any letter case);\n"
                         "                       hidden entries, links to folders and FOLDER itself are\n"
                         "                       left out, and a file met twice is taken once. Files found\n"
                         "                       there without audio are counted in one line per folder\n"
                         "                       (\"skipped 3 files without audio in Show\") and leave the\n"
                         "                       exit status alone; a folder that cannot be read is named\n"
                         "  --keep-tree          with -r: a file found in a folder below a FILE folder\n"
                         "                       writes into the same folder below FOLDER (\"Show/Season\n"
                         "                       1/Ep 1.mkv\" gives \"FOLDER/Season 1/Ep 1 1.aac\"); files\n"
                         "                       named directly go to FOLDER itself. Without it every\n"
                         "                       output goes to FOLDER itself. Without -r it is a usage error\n"
                         "  --time-limit SECONDS a probe still running then is stopped and the file\n"
                         "                       refused (default: 20)\n"
                         "  --progress json      write the progress on stderr as JSON, one object per\n"
                         "                       line, instead of the line above: {\"event\":\"start\",\n"
                         "                       \"job\":I,\"file\":F} as each job starts (I counts from 0\n"
                         "                       in job order); {\"event\":\"progress\",\"percent\":P,\n"
                         "                       \"etaSeconds\":S} at most 4 a second, S null while\n"
                         "                       unknown; {\"event\":\"done\",\"job\":I,\"file\":F,\n"
                         "                       \"written\":[PATHS]} with the paths stdout lists, or\n"
                         "                       {\"event\":\"failed\",\"job\":I,\"file\":F,\"reason\":R};\n"
                         "                       {\"event\":\"end\",\"written\":W,\"failed\":N} last. Other\n"
                         "                       messages stay plain lines; stdout is unchanged\n"
                         "  --                   every later argument is a FILE, even one starting with -\n"
                         "  Exit status: 0 every file taken and every track written, 1 a file refused, left\n"
                         "  without a track by --track or --language, a folder that could not be read, or\n"
                         "  a job failed, 2 usage error, 130 interrupted (FOLDER is removed).\n");
}

} // namespace tonvale
