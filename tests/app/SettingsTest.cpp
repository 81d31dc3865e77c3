// Tests of Settings against the settings file itself.
#include "SettingsTest.h"

#include "app/Settings.h"

#include <QTest>

#include <functional>
#include <map>

namespace tonvale {

namespace {

// What each setting reads as now, by the key the settings file holds it under.
QVariant readByKey(const QString &key)
{
    // Each entry pairs the key a setting is stored under with a call to that setting's own read(),
    // wrapped in QVariant so that bools, texts, numbers, lists and byte arrays can all be checked
    // against the one "read" column. Quality is looked up for the "opus" format only, so that is
    // the one quality setting a data row can reach.
    const std::map<QString, std::function<QVariant()>> readers{
        {Settings::forceMP3.key, [] { return QVariant(Settings::forceMP3.read()); }},
        {Settings::convert.key, [] { return QVariant(Settings::convert.read()); }},
        {Settings::convertFormat.key, [] { return QVariant(Settings::convertFormat.read()); }},
        {Settings::qualityOf(QStringLiteral("opus")).key,
         [] { return QVariant(Settings::qualityOf(QStringLiteral("opus")).read()); }},
        {Settings::loudness.key, [] { return QVariant(Settings::loudness.read()); }},
        {Settings::tagFiles.key, [] { return QVariant(Settings::tagFiles.read()); }},
        {Settings::splitChapters.key, [] { return QVariant(Settings::splitChapters.read()); }},
        {Settings::nameFilesWithLanguage.key, [] { return QVariant(Settings::nameFilesWithLanguage.read()); }},
        {Settings::jobsAtOnce.key, [] { return QVariant(Settings::jobsAtOnce.read()); }},
        {Settings::singlePass.key, [] { return QVariant(Settings::singlePass.read()); }},
        {Settings::takeFilesInsideFolders.key, [] { return QVariant(Settings::takeFilesInsideFolders.read()); }},
        {Settings::keepFolderTree.key, [] { return QVariant(Settings::keepFolderTree.read()); }},
        {Settings::hiddenLanguages.key, [] { return QVariant(Settings::hiddenLanguages.read()); }},
        {Settings::mainWindowGeometry.key, [] { return QVariant(Settings::mainWindowGeometry.read()); }},
        {Settings::fileListColumns.key, [] { return QVariant(Settings::fileListColumns.read()); }},
    };
    // A key with no entry gets a marker text rather than an invalid QVariant. A mistyped key in a
    // data row then fails the comparison and shows the marker as the actual value, instead of
    // perhaps matching an expected empty value.
    const auto reader = readers.find(key);
    return reader == readers.end() ? QVariant(QStringLiteral("<no setting under this key>")) : reader->second();
}

} // namespace

// Runs before every data row, so each row starts from an empty settings store.
void SettingsTest::init()
{
    // Without the clear, a value left by an earlier row or an earlier run would remain. For
    // example, the true written by "mode MP3" would make "mode never written: copy" read true
    // instead of false.
    QSettings().clear();
}

// Each row gives a key, what to write under it, and what the setting must then read as. This
// covers the default when nothing was written, a plain round trip, and the fallback for stored
// values the setting does not accept.
void SettingsTest::readsTheStoredValueOrTheDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored"); // invalid: never written
    QTest::addColumn<QVariant>("read");

    // A default-constructed QVariant is invalid, which the test function takes as "write nothing
    // under this key".
    const QVariant never;
    const QStringList languages{QStringLiteral("jpn"), QStringLiteral("und")};
    QTest::newRow("mode never written: copy") << QStringLiteral("ForceMP3") << never << QVariant(false);
    QTest::newRow("mode MP3") << QStringLiteral("ForceMP3") << QVariant(true) << QVariant(true);
    QTest::newRow("convert never written") << QStringLiteral("Convert") << never << QVariant(false);
    QTest::newRow("convert") << QStringLiteral("Convert") << QVariant(true) << QVariant(true);
    QTest::newRow("format never written: MP3")
        << QStringLiteral("ConvertFormat") << never << QVariant(QStringLiteral("mp3"));
    QTest::newRow("format FLAC") << QStringLiteral("ConvertFormat") << QVariant(QStringLiteral("flac"))
                                 << QVariant(QStringLiteral("flac"));
    // Text that is not an accepted format reads as the default "mp3" rather than being passed
    // through.
    QTest::newRow("format unknown: MP3") << QStringLiteral("ConvertFormat") << QVariant(QStringLiteral("ogg"))
                                         << QVariant(QStringLiteral("mp3"));
    // "copy" is also refused as a format and falls back to "mp3", in line with the row name
    // calling it the other button.
    QTest::newRow("format copy is the other button: MP3")
        << QStringLiteral("ConvertFormat") << QVariant(QStringLiteral("copy")) << QVariant(QStringLiteral("mp3"));
    QTest::newRow("quality never written: the default")
        << QStringLiteral("Quality/opus") << never << QVariant(QString());
    QTest::newRow("quality") << QStringLiteral("Quality/opus") << QVariant(QStringLiteral("96k"))
                             << QVariant(QStringLiteral("96k"));
    QTest::newRow("loudness never written: as it is") << QStringLiteral("Loudness") << never << QVariant(QString());
    QTest::newRow("loudness podcast") << QStringLiteral("Loudness") << QVariant(QStringLiteral("podcast"))
                                      << QVariant(QStringLiteral("podcast"));
    // An unknown loudness text reads as the empty text, the same as never written.
    QTest::newRow("loudness unknown: as it is")
        << QStringLiteral("Loudness") << QVariant(QStringLiteral("-16")) << QVariant(QString());
    QTest::newRow("tags never written") << QStringLiteral("TagFiles") << never << QVariant(false);
    QTest::newRow("tags") << QStringLiteral("TagFiles") << QVariant(true) << QVariant(true);
    QTest::newRow("split never written") << QStringLiteral("SplitChapters") << never << QVariant(false);
    QTest::newRow("split") << QStringLiteral("SplitChapters") << QVariant(true) << QVariant(true);
    QTest::newRow("names with languages never written")
        << QStringLiteral("NameFilesWithLanguage") << never << QVariant(false);
    QTest::newRow("names with languages")
        << QStringLiteral("NameFilesWithLanguage") << QVariant(true) << QVariant(true);
    // JobsAtOnce reads 0 when unset, when negative (-2 gives 0) and when the stored text is not a
    // number ("many" gives 0), while a valid count such as 3 is kept.
    QTest::newRow("jobs never written: automatic") << QStringLiteral("JobsAtOnce") << never << QVariant(0);
    QTest::newRow("jobs stored") << QStringLiteral("JobsAtOnce") << QVariant(3) << QVariant(3);
    QTest::newRow("jobs below zero: automatic") << QStringLiteral("JobsAtOnce") << QVariant(-2) << QVariant(0);
    QTest::newRow("jobs not a number: automatic")
        << QStringLiteral("JobsAtOnce") << QVariant(QStringLiteral("many")) << QVariant(0);
    QTest::newRow("single pass never written") << QStringLiteral("SinglePass") << never << QVariant(false);
    QTest::newRow("single pass") << QStringLiteral("SinglePass") << QVariant(true) << QVariant(true);
    QTest::newRow("folders never written: skipped")
        << QStringLiteral("TakeFilesInsideFolders") << never << QVariant(false);
    QTest::newRow("folders taken") << QStringLiteral("TakeFilesInsideFolders") << QVariant(true) << QVariant(true);
    QTest::newRow("tree never written: flat") << QStringLiteral("KeepFolderTree") << never << QVariant(false);
    QTest::newRow("tree kept") << QStringLiteral("KeepFolderTree") << QVariant(true) << QVariant(true);
    QTest::newRow("hidden languages never written")
        << QStringLiteral("HiddenLanguages") << never << QVariant(QStringList());
    // A list is stored and read back whole, in its order.
    QTest::newRow("hidden languages") << QStringLiteral("HiddenLanguages") << QVariant(languages)
                                      << QVariant(languages);
    QTest::newRow("window never saved") << QStringLiteral("MainWindowGeometry") << never << QVariant(QByteArray());
    // Byte arrays, bytes above 0x7f included, must come back unchanged.
    QTest::newRow("window saved") << QStringLiteral("MainWindowGeometry") << QVariant(QByteArray("\x01\xd9\xd0\xcb"))
                                  << QVariant(QByteArray("\x01\xd9\xd0\xcb"));
    QTest::newRow("columns never saved") << QStringLiteral("FileListColumns") << never << QVariant(QByteArray());
    // Eight 0xff bytes, to check that a run of high bytes survives the file.
    QTest::newRow("columns saved") << QStringLiteral("FileListColumns") << QVariant(QByteArray(8, '\xff'))
                                   << QVariant(QByteArray(8, '\xff'));
}

void SettingsTest::readsTheStoredValueOrTheDefault()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    // Rows whose stored value is invalid write nothing, so the key stays absent after the clear in
    // init().
    if (stored.isValid()) {
        // A new QSettings object is used for each step, so the value reaches the shared store
        // rather than staying in one local object.
        QSettings().setValue(key, stored);
        // Through the file, as the next start reads it.
        QSettings().sync();
    }
    // The value is read through the setting's own reader, found by its key, and then compared with
    // the "read" column.
    QTEST(readByKey(key), "read");
}

} // namespace tonvale
