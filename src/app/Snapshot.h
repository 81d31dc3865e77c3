// A row's picture: one frame from the middle of the file, 200 pixels high, rendered
// by `creator` as JPEG; the default picture when no frame can be had.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <optional>

namespace tonvale {

class FileProbe;

class Snapshot {
public:
    // A converter stuck on a broken file must not hold up the intake for ever.
    static constexpr std::chrono::milliseconds defaultTimeLimit{15000};
    static inline const QString fileName = QStringLiteral("snapShot.jpg");
    static inline const QString defaultPictureName = QStringLiteral("defaultSnapShot.svg");

    // Half the duration as the shortest decimal text that reads back as the same
    // double, always with a fractional part and never in exponent form ("30.5", "0.0").
    static QString seekText(double duration);

    // The twelve arguments that render one frame of inputPath into outputPath.
    static QStringList creatorArguments(double duration, const QString &inputPath, const QString &outputPath);

    // The picture of one probed file as JPEG bytes, rendered in `folder` (which must be
    // the caller's own: the file there is replaced). Never fails: any problem gives
    // defaultPicture(). Blocks the calling thread; safe on any thread.
    static QByteArray make(const FileProbe &probe, const std::optional<QString> &folder,
                           std::chrono::milliseconds timeLimit = defaultTimeLimit,
                           const std::atomic<bool> *cancel = nullptr);

    // The resource "defaultSnapShot" as JPEG bytes (a plain grey card, with a
    // diagnostic line, if the resource is missing from the package).
    static QByteArray defaultPicture();
};

} // namespace tonvale
