// Every setting the desktop application keeps between runs (QSettings): its key, its
// value when it was never written, and how it is read and written. Nothing else in
// the application names a key.
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tonvale {

class Settings {
public:
    Settings() = delete;

    // One setting. A stored value that does not convert (another version, a file
    // edited by hand) reads as what the conversion gives, then passes `tidy`.
    template <typename T>
    struct Entry {
        QString key;
        T fallback;
        T (*tidy)(T) = nullptr;

        T read() const
        {
            const T value = QSettings().value(key, QVariant::fromValue(fallback)).template value<T>();
            return tidy ? tidy(value) : value;
        }
        void write(const T &value) const { QSettings().setValue(key, QVariant::fromValue(value)); }
    };

    // The mode of the radio buttons: true for MP3, false (or never set) to copy the
    // tracks, and false for the other formats, which keep their choice in the next two.
    static const Entry<bool> forceMP3;
    // Whether "Convert to" is chosen (for MP3, forceMP3 says it too).
    static const Entry<bool> convert;
    // The name of the format in the "Convert to" menu (OutputFormat::name); "mp3" when
    // never set or not one the menu offers.
    static const Entry<QString> convertFormat;
    // The quality chosen for a format (OutputQuality::text); "" for its default.
    static Entry<QString> qualityOf(const QString &formatName);
    // The loudness the tracks are brought to: one of LoudnessTarget's names ("ebu",
    // "podcast", "streaming"), or "" (or never set, or a name not known) for as they are.
    static const Entry<QString> loudness;
    // Whether the files are tagged (title, language, track number, album).
    static const Entry<bool> tagFiles;
    // Whether each track of a file with chapters is written as one file per chapter.
    static const Entry<bool> splitChapters;
    // Whether output names carry the track's language (the checkbox).
    static const Entry<bool> nameFilesWithLanguage;
    // Converters at once; 0 (or never set, or below 0) for automatic.
    static const Entry<int> jobsAtOnce;
    // Whether the converter reads each file once for all of its tracks.
    static const Entry<bool> singlePass;
    // Whether a folder dropped or opened stands for the media files inside it and its
    // subfolders; off (as never set), folders are skipped.
    static const Entry<bool> takeFilesInsideFolders;
    // Whether a file found inside a folder writes its outputs into the same folder
    // below the output folder; off, every output goes into the output folder itself.
    static const Entry<bool> keepFolderTree;
    // The language keys the languages filter leaves out, sorted.
    static const Entry<QStringList> hiddenLanguages;
    // The folder the save panel last chose its folder in; empty when never used.
    static const Entry<QString> lastSaveFolder;
    // The main window's geometry and the file list's header state as Qt saves them;
    // empty when never saved.
    static const Entry<QByteArray> mainWindowGeometry;
    static const Entry<QByteArray> fileListColumns;
};

} // namespace tonvale
