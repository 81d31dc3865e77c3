// Chapters into pieces: sorted by start, empty ones dropped, each cut where the next
// one starts.
#include "extract/ChapterPlan.h"

#include <algorithm>

namespace tonvale {

namespace {

struct Numbered {
    Chapter chapter;
    int number; // in the file's order
};

bool startsEarlier(const Numbered &a, const Numbered &b)
{
    return a.chapter.start < b.chapter.start;
}

// The chapters in time order, without those of no length or past the end.
QList<Numbered> inTimeOrder(const QList<Chapter> &chapters, double startTime, double duration,
                            QList<ChapterNote> &notes)
{
    QList<Numbered> sorted;
    for (qsizetype i = 0; i < chapters.size(); ++i)
        sorted.append({chapters.at(i), int(i + 1)});
    if (!std::is_sorted(sorted.begin(), sorted.end(), startsEarlier)) {
        notes.append({ChapterNote::Kind::OutOfOrder, 0, 0});
        std::stable_sort(sorted.begin(), sorted.end(), startsEarlier);
    }
    QList<Numbered> kept;
    for (const Numbered &one : std::as_const(sorted)) {
        if (one.chapter.end <= one.chapter.start)
            continue;
        if (duration > 0 && one.chapter.start - startTime >= duration) {
            notes.append({ChapterNote::Kind::PastEnd, one.number, 0});
            continue;
        }
        kept.append(one);
    }
    return kept;
}

// Without the chapters that would give an empty piece once each is cut where the next
// starts: one that starts where the next does (MP4 gives a chapter of no length the
// next one's end), or one before a chapter that starts with the track.
QList<Numbered> withoutEmptyPieces(const QList<Numbered> &chapters, double startTime)
{
    QList<Numbered> kept;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        const bool last = i + 1 == chapters.size();
        if (!last && chapters.at(i + 1).chapter.start <= chapters.at(i).chapter.start)
            continue;
        if (!last && kept.isEmpty() && chapters.at(i + 1).chapter.start <= startTime)
            continue;
        kept.append(chapters.at(i));
    }
    return kept;
}

} // namespace

QString ChapterNote::text() const
{
    switch (kind) {
    case Kind::OutOfOrder:
        return QStringLiteral("its chapters are not in time order; they are cut in time order");
    case Kind::Overlap:
        return QStringLiteral("chapter %1 overlaps chapter %2; it is cut where %2 starts").arg(chapter).arg(other);
    case Kind::PastEnd:
        return QStringLiteral("chapter %1 starts after the end of the file; it is left out").arg(chapter);
    }
    return {};
}

ChapterPlan ChapterPlan::of(const QList<Chapter> &chapters, double startTime, double duration)
{
    ChapterPlan plan;
    const QList<Numbered> kept = withoutEmptyPieces(inTimeOrder(chapters, startTime, duration, plan.notes), startTime);
    for (qsizetype i = 1; i < kept.size(); ++i) {
        // A microsecond is below what the times are written in; two time bases may
        // round the same moment apart.
        if (kept.at(i - 1).chapter.end > kept.at(i).chapter.start + 1e-6)
            plan.notes.append({ChapterNote::Kind::Overlap, kept.at(i - 1).number, kept.at(i).number});
    }
    for (qsizetype i = 0; i < kept.size(); ++i) {
        ChapterPiece piece{int(i + 1), kept.at(i).chapter.title, std::nullopt, std::nullopt};
        if (i > 0)
            piece.from = kept.at(i).chapter.start - startTime;
        if (i + 1 < kept.size())
            piece.to = kept.at(i + 1).chapter.start - startTime;
        plan.pieces.append(piece);
    }
    return plan;
}

QString ChapterPlan::numberText(int number) const
{
    const qsizetype width = std::max<qsizetype>(2, QString::number(pieces.size()).size());
    return QStringLiteral("%1").arg(number, int(width), 10, QLatin1Char('0'));
}

} // namespace tonvale
