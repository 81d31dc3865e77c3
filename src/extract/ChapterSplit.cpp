// Piece names, and the one converter run that writes every piece of every track:
// decoded tracks are cut in one filter graph, copied ones at their packets.
#include "extract/ChapterSplit.h"

#include "extract/TrackConversion.h"
#include "tools/FileName.h"

#include <QTextBoundaryFinder>

namespace tonvale {

namespace {

// The longest start of `text` that ends at a character boundary and takes at most
// `room` bytes, without white space at its end.
QString fittedInto(const QString &text, qsizetype room)
{
    if (FileName::bytes(text).size() <= room)
        return text;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0;
    for (qsizetype at = boundaries.toNextBoundary(); at > 0 && FileName::bytes(text.left(at)).size() <= room;
         at = boundaries.toNextBoundary())
        fits = at;
    return text.left(fits).trimmed();
}

// Seconds as the converter reads them: at most six decimals, none needless ("2.5").
QString secondsText(double seconds)
{
    QString text = QString::number(seconds, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// How the pieces of one track are written.
struct TrackCut {
    OutputTrack track;
    // Its options; a decoded track's leave out its audio filters (conversion.filters),
    // which every piece of it passes before it is cut, so that anything that must treat
    // all pieces of a track alike (a gain) does.
    TrackConversion conversion;
    bool decoded = false; // decoded once and cut at the samples; else copied and cut at the packets
};

// A decoded track is cut in a filter graph whose chain starts with the conversion's
// filters: they leave its options.
void moveFiltersIntoChain(TrackConversion &conversion)
{
    const qsizetype at = conversion.arguments.indexOf(QStringLiteral("-af"));
    if (at >= 0)
        conversion.arguments.remove(at, 2);
}

TrackCut cutOf(const OutputTrack &track, const OutputChoice &output, const QString &sourceExtension)
{
    using SameCodec = TrackConversion::SameCodec;
    TrackCut cut{track,
                 TrackConversion::of(track.codec, track.details, output, sourceExtension, SameCodec::Copy, track.gain),
                 false};
    const OutputFormat &format = output.row();
    if (!cut.conversion.encodes && format.encodes && !format.lossy) {
        // Already in FLAC or in PCM of its depth: encoded again, losslessly, so that
        // it is cut at the samples and its header counts its own.
        cut.conversion = TrackConversion::of(track.codec, track.details, output, sourceExtension, SameCodec::Encode,
                                             track.gain);
    } else if (!cut.conversion.encodes && track.codec == QStringLiteral("flac")) {
        // A copied FLAC piece keeps the whole track's length in its STREAMINFO; in the
        // same container, encoded again it is the same sound with its own length.
        const QString extension = cut.conversion.extension;
        cut.conversion = TrackConversion::of(track.codec, track.details,
                                             OutputChoice{OutputFormat::Id::FLAC, std::nullopt, false}, sourceExtension,
                                             SameCodec::Encode);
        cut.conversion.extension = extension;
    }
    cut.decoded = cut.conversion.encodes;
    if (cut.decoded)
        moveFiltersIntoChain(cut.conversion);
    return cut;
}

// "[t<track>p<piece>]": a piece's branch of the split; "[t<track>c<piece>]": the piece cut.
QString label(int track, const char *kind, int piece)
{
    return QStringLiteral("[t%1%2%3]").arg(track).arg(QLatin1StringView(kind)).arg(piece);
}

// The piece's samples, its time starting again at zero.
QString trimOf(const ChapterPiece &piece)
{
    QStringList bounds;
    if (piece.from)
        bounds.append(QStringLiteral("start=") + secondsText(*piece.from));
    if (piece.to)
        bounds.append(QStringLiteral("end=") + secondsText(*piece.to));
    const QString restart = QStringLiteral("asetpts=PTS-STARTPTS");
    return bounds.isEmpty() ? restart
                            : QStringLiteral("atrim=") + bounds.join(QLatin1Char(':')) + QLatin1Char(',') + restart;
}

// A decoded track's part of the filter graph: its chain, split into one branch per
// piece, each branch trimmed to its piece. The decoder stamps its frames in the
// container's time base (milliseconds in Matroska); counted in samples from the first
// frame's time, every cut falls on the sample its time names. Every branch sees every
// frame until its piece ends, so the frames are made large first (about 0.7 s at
// 48 kHz, the last one not padded): a few hundred frames per branch cost little
// beside the encoders, where the decoder's tens of thousands did.
QStringList graphOf(const TrackCut &cut, int index, const ChapterPlan &plan)
{
    const QStringList sampleClock{QStringLiteral("asettb=1/sr"), QStringLiteral("asetpts=STARTPTS+N")};
    const QString largeFrames = QStringLiteral("asetnsamples=n=32768:p=0");
    QString split = QStringLiteral("asplit=%1").arg(plan.pieces.size());
    for (const ChapterPiece &piece : plan.pieces)
        split += label(index, "p", piece.number);
    const QStringList chain = sampleClock + cut.conversion.filters + QStringList{largeFrames, split};
    QStringList parts{QStringLiteral("[0:%1]").arg(cut.track.id) + chain.join(QLatin1Char(','))};
    for (const ChapterPiece &piece : plan.pieces)
        parts.append(label(index, "p", piece.number) + trimOf(piece) + label(index, "c", piece.number));
    return parts;
}

// The stream a piece is written from and how.
QStringList sourceOf(const TrackCut &cut, int index, const ChapterPiece &piece)
{
    if (cut.decoded)
        return QStringList{QStringLiteral("-map"), label(index, "c", piece.number)} + cut.conversion.arguments;
    QStringList arguments{QStringLiteral("-map"), QStringLiteral("0:") + cut.track.id};
    if (piece.from)
        arguments << QStringLiteral("-ss") << secondsText(*piece.from);
    if (piece.to)
        arguments << QStringLiteral("-to") << secondsText(*piece.to);
    return arguments + cut.conversion.arguments;
}

// What a piece's tags need beyond the piece itself.
struct PieceContext {
    const TrackLayout &layout;
    QString album;
    int count; // pieces of the track
};

// With tags: the chapter's title (else "Chapter NN"), "NN/<count>", the album and the
// language. Without: the source track's own tags stay out, as they describe the whole
// track (its length, its frame count), but for its language and title.
QStringList tagsOf(const TrackCut &cut, const ChapterPiece &piece, const QString &number, const PieceContext &context)
{
    const QString language = cut.track.languageTag.trimmed();
    if (!context.layout.output.tags) {
        QStringList arguments{QStringLiteral("-map_metadata:s"), QStringLiteral("-1")};
        if (!language.isEmpty())
            arguments << QStringLiteral("-metadata:s:a:0") << QStringLiteral("language=") + language;
        if (!cut.track.details.title.isEmpty())
            arguments << QStringLiteral("-metadata:s:a:0") << QStringLiteral("title=") + cut.track.details.title;
        return arguments;
    }
    const bool titled = piece.title && !piece.title->trimmed().isEmpty();
    const TrackTags tags{titled ? *piece.title : QStringLiteral("Chapter ") + number, context.album,
                         QStringLiteral("%1/%2").arg(number).arg(context.count),
                         language.compare(QStringLiteral("und"), Qt::CaseInsensitive) == 0 ? QString() : language};
    const QString &extension = cut.conversion.extension;
    return TrackConversion::tagArguments(tags, extension,
                                         TrackConversion::holdsTags(context.layout.output.row(), extension));
}

} // namespace

QString ChapterSplit::cleanTitle(const QString &title)
{
    QString dashed = title;
    for (QChar &c : dashed) {
        if (c == u'/' || c.category() == QChar::Other_Control)
            c = u'-';
    }
    return dashed.simplified();
}

QString ChapterSplit::pieceName(const QString &baseName, int trackNumber, const QString &pieceNumber,
                                const std::optional<QString> &title, const QString &language, const QString &extension)
{
    const QString head = QStringLiteral("%1 %2 - %3").arg(baseName).arg(trackNumber).arg(pieceNumber);
    const QString tail = (language.isEmpty() ? QString() : QLatin1Char('.') + language) + QLatin1Char('.') + extension;
    // One byte goes to the space before the title.
    const qsizetype room = maxNameBytes - FileName::bytes(head + tail).size() - 1;
    const QString fitted = title && room > 0 ? fittedInto(cleanTitle(*title), room) : QString();
    return fitted.isEmpty() ? head + tail : head + QLatin1Char(' ') + fitted + tail;
}

ConverterArguments ChapterSplit::arguments(const QString &filePath, const QString &outputFolderPath,
                                           const QList<OutputTrack> &tracks, const TrackLayout &layout,
                                           const QString &outputBaseName, const SourceFacts &source,
                                           const ChapterPlan &plan)
{
    const InputName name = InputName::fromPath(filePath);
    QList<TrackCut> cuts;
    QStringList graph;
    for (const OutputTrack &track : tracks) {
        cuts.append(cutOf(track, layout.output, name.extension));
        if (cuts.last().decoded)
            graph += graphOf(cuts.last(), int(cuts.size() - 1), plan);
    }

    ConverterArguments run;
    run.arguments << QStringLiteral("-i") << filePath;
    if (!graph.isEmpty())
        run.arguments << QStringLiteral("-filter_complex") << graph.join(QLatin1Char(';'));
    const PieceContext context{layout, source.title.isEmpty() ? name.baseName : source.title, int(plan.pieces.size())};
    for (qsizetype index = 0; index < cuts.size(); ++index) {
        const TrackCut &cut = cuts.at(index);
        const QString language = layout.nameLanguage ? languageNamePart(cut.track.languageTag) : QString();
        for (const ChapterPiece &piece : plan.pieces) {
            const QString number = plan.numberText(piece.number);
            const QString path = outputFolderPath + QLatin1Char('/')
                + pieceName(outputBaseName, cut.track.number, number, piece.title, language, cut.conversion.extension);
            run.arguments << sourceOf(cut, int(index), piece) << QStringLiteral("-map_chapters") << QStringLiteral("-1")
                          << tagsOf(cut, piece, number, context) << QStringLiteral("-y") << path;
            run.outputPaths << path;
        }
        run.lossyToLossy += cut.conversion.lossyToLossy ? 1 : 0;
    }
    // Every piece's time starts again at zero, and the converter says the furthest
    // time it wrote: a copy of the first track read to its end, written nowhere, keeps
    // that the position in the file.
    if (!tracks.isEmpty())
        run.arguments << QStringLiteral("-map") << QStringLiteral("0:") + tracks.first().id << QStringLiteral("-c")
                      << QStringLiteral("copy") << QStringLiteral("-f") << QStringLiteral("null")
                      << QStringLiteral("-");
    return run;
}

} // namespace tonvale
