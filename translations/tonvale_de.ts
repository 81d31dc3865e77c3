<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>FailureSentence</name>
    <message>
        <source>The tool was not found.</source>
        <translation>Das Werkzeug wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The tool %1 was not found.</source>
        <translation>Das Werkzeug %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>%1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>%1 did not finish within %2 s and was stopped.</source>
        <translation>%1 wurde nicht innerhalb von %2 s fertig und wurde angehalten.</translation>
    </message>
    <message>
        <source>The converter was stopped by a signal before it finished.</source>
        <translation>Der Konverter wurde durch ein Signal beendet, bevor er fertig war.</translation>
    </message>
    <message>
        <source>The converter exited with status %1.</source>
        <translation>Der Konverter endete mit dem Status %1.</translation>
    </message>
    <message>
        <source>The converter could not finish writing its output.</source>
        <translation>Der Konverter konnte seine Ausgabe nicht fertig schreiben.</translation>
    </message>
    <message>
        <source>The converter did not write &quot;%1&quot;.</source>
        <translation>Der Konverter hat „%1“ nicht geschrieben.</translation>
    </message>
    <message>
        <source>The converter left &quot;%1&quot; empty.</source>
        <translation>Der Konverter hat „%1“ leer gelassen.</translation>
    </message>
    <message>
        <source>The converter &quot;%1&quot; was not found in %2.</source>
        <translation>Der Konverter „%1“ wurde in %2 nicht gefunden.</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot; holds the input &quot;%2&quot;; choose another folder.</source>
        <translation>Der Ausgabeordner „%1“ enthält die Eingabedatei „%2“; wählen Sie einen anderen Ordner.</translation>
    </message>
    <message>
        <source>No output folder was given.</source>
        <translation>Es wurde kein Ausgabeordner angegeben.</translation>
    </message>
    <message>
        <source>The root folder cannot be the output folder.</source>
        <translation>Der Wurzelordner kann nicht der Ausgabeordner sein.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; that should hold the output folder does not exist.</source>
        <translation>Der Ordner „%1“, der den Ausgabeordner aufnehmen soll, existiert nicht.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists; nothing was changed.</source>
        <translation>„%1“ existiert bereits; es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>Could not create the output folder &quot;%1&quot;.</source>
        <translation>Der Ausgabeordner „%1“ konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>Could not remove &quot;%1&quot;.</source>
        <translation>„%1“ konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>Could not remove the folder &quot;%1&quot; with everything in it.</source>
        <translation>Der Ordner „%1“ konnte nicht mit seinem gesamten Inhalt entfernt werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be moved aside to be replaced (%2); nothing was changed.</source>
        <translation>„%1“ konnte zum Ersetzen nicht beiseitegelegt werden (%2); es wurde nichts verändert.</translation>
    </message>
    <message>
        <source>The replaced &quot;%1&quot; could not be put back; it is kept as &quot;%2&quot;.</source>
        <translation>Das ersetzte „%1“ konnte nicht zurückgelegt werden; es bleibt als „%2“ erhalten.</translation>
    </message>
    <message>
        <source>The loudness could not be measured: the converter exited with status %1.</source>
        <translation>Die Lautheit konnte nicht gemessen werden: Der Konverter endete mit Status %1.</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Tonvale Help</source>
        <translation>Tonvale-Hilfe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Tonvale&lt;/h3&gt;
&lt;p&gt;Tonvale takes the audio tracks out of video and other media files.&lt;/p&gt;
&lt;ol&gt;
&lt;li&gt;&lt;b&gt;Add files&lt;/b&gt;: choose &lt;i&gt;Open&lt;/i&gt; (Ctrl+O), or drag files from the file manager onto the picture at the top or onto the list. Folders are searched only while &lt;i&gt;Take the files inside folders&lt;/i&gt; is on in the Preferences. Files that cannot be used are named once all files have been examined.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Choose the mode&lt;/b&gt;: &lt;i&gt;Copy as they are&lt;/i&gt; writes every audio track without re-encoding, in a file whose extension follows its codec; &lt;i&gt;Convert to&lt;/i&gt; writes every track in the format chosen beside it (Matroska audio, MP3, AAC, Opus, FLAC or WAV), at the quality chosen next to that, and copies a track that is in that format already. &lt;i&gt;Loudness&lt;/i&gt;, for a format that is encoded, brings every track to the same loudness (broadcast, podcast or streaming) with one gain measured first; a track whose peaks would clip stays as loud as it can be, and the report names it. &lt;i&gt;Tag the files&lt;/i&gt; gives each file its title, language, track number and album.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Save&lt;/b&gt; (Ctrl+S): choose a place and a folder name. Each audio track becomes a file of its own, named after the input file and the track&apos;s position, for example &lt;i&gt;Trip 1.aac&lt;/i&gt; and &lt;i&gt;Trip 2.ac3&lt;/i&gt; for &lt;i&gt;Trip.mkv&lt;/i&gt;. Cancel stops the run and removes the folder.&lt;/li&gt;
&lt;/ol&gt;
&lt;p&gt;&lt;i&gt;Remove&lt;/i&gt; (Delete) takes the selected files off the list; the files themselves are never changed.&lt;/p&gt;
&lt;p&gt;Questions? : &lt;a href=&quot;mailto:support@tonvale.org&quot;&gt;support@tonvale.org&lt;/a&gt;&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Tonvale&lt;/h3&gt;
&lt;p&gt;Tonvale holt die Tonspuren aus Videos und anderen Mediendateien.&lt;/p&gt;
&lt;ol&gt;
&lt;li&gt;&lt;b&gt;Dateien hinzufügen&lt;/b&gt;: Wählen Sie &lt;i&gt;Öffnen&lt;/i&gt; (Strg+O) oder ziehen Sie Dateien aus der Dateiverwaltung auf das Bild oben oder auf die Liste. Ordner werden nur durchsucht, solange in den Einstellungen &lt;i&gt;Dateien in Ordnern aufnehmen&lt;/i&gt; eingeschaltet ist. Dateien, die sich nicht verwenden lassen, werden genannt, sobald alle Dateien geprüft sind.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Modus wählen&lt;/b&gt;: &lt;i&gt;Unverändert kopieren&lt;/i&gt; schreibt jede Tonspur ohne Neukodierung in eine Datei, deren Endung sich nach ihrem Codec richtet; &lt;i&gt;Umwandeln in&lt;/i&gt; schreibt jede Spur im daneben gewählten Format (Matroska-Audio, MP3, AAC, Opus, FLAC oder WAV) in der rechts davon gewählten Qualität und kopiert eine Spur, die schon in diesem Format ist. &lt;i&gt;Lautheit&lt;/i&gt; bringt bei einem Format, in das kodiert wird, jede Spur mit einer zuvor gemessenen Verstärkung auf dieselbe Lautheit (Rundfunk, Podcast oder Streaming); eine Spur, deren Spitzen übersteuern würden, bleibt so laut, wie sie sein kann, und der Bericht nennt sie. &lt;i&gt;Dateien taggen&lt;/i&gt; gibt jeder Datei ihren Titel, ihre Sprache, ihre Titelnummer und ihr Album.&lt;/li&gt;
&lt;li&gt;&lt;b&gt;Speichern&lt;/b&gt; (Strg+S): Wählen Sie einen Ort und einen Ordnernamen. Jede Tonspur wird zu einer eigenen Datei, benannt nach der Eingabedatei und der Position der Spur, zum Beispiel &lt;i&gt;Reise 1.aac&lt;/i&gt; und &lt;i&gt;Reise 2.ac3&lt;/i&gt; für &lt;i&gt;Reise.mkv&lt;/i&gt;. &lt;i&gt;Abbrechen&lt;/i&gt; beendet den Vorgang und entfernt den Ordner.&lt;/li&gt;
&lt;/ol&gt;
&lt;p&gt;&lt;i&gt;Entfernen&lt;/i&gt; (Entf) nimmt die ausgewählten Dateien von der Liste; die Dateien selbst werden nie verändert.&lt;/p&gt;
&lt;p&gt;Fragen? : &lt;a href=&quot;mailto:support@tonvale.org&quot;&gt;support@tonvale.org&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Drop media files here, or on the list below</source>
        <translation>Mediendateien hier ablegen oder auf der Liste darunter</translation>
    </message>
    <message>
        <source>The audio tracks of the selected file; only ticked tracks are saved</source>
        <translation>Die Tonspuren der ausgewählten Datei; gespeichert werden nur angehakte Spuren</translation>
    </message>
    <message>
        <source>Audio tracks:</source>
        <translation>Tonspuren:</translation>
    </message>
    <message>
        <source>Each track is copied without re-encoding, in a file whose extension follows its codec</source>
        <translation>Jede Spur wird ohne Neukodierung kopiert, in eine Datei, deren Endung zu ihrem Codec passt</translation>
    </message>
    <message>
        <source>Output names carry each track&apos;s language, e.g. &quot;Trip 2.jpn.ac3&quot;</source>
        <translation>Die Dateinamen enthalten die Sprache jeder Spur, z.&#xa0;B. „Reise 2.jpn.ac3“</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Choose the languages whose tracks are saved, in every file</source>
        <translation>Die Sprachen wählen, deren Spuren in allen Dateien gespeichert werden</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Speichern …</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>&amp;Languages…</source>
        <translation>&amp;Sprachen …</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>&amp;Einstellungen …</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>&amp;Öffnen …</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Add media files to the list (Ctrl+O)</source>
        <translation>Mediendateien zur Liste hinzufügen (Strg+O)</translation>
    </message>
    <message>
        <source>&amp;Save Audio…</source>
        <translation>Audio &amp;speichern …</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Extract the audio tracks of the listed files (Ctrl+S)</source>
        <translation>Die Tonspuren der aufgeführten Dateien extrahieren (Strg+S)</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Remove the selected files from the list (Delete)</source>
        <translation>Die ausgewählten Dateien von der Liste nehmen (Entf)</translation>
    </message>
    <message>
        <source>Tonvale &amp;Help</source>
        <translation>Tonvale-&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Copy as they are</source>
        <translation>&amp;Unverändert kopieren</translation>
    </message>
    <message>
        <source>&amp;Name files with language</source>
        <translation>Datei&amp;namen mit Sprache</translation>
    </message>
    <message>
        <source>Clear &amp;List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>Remove every file from the list (Ctrl+Shift+Delete)</source>
        <translation>Alle Dateien von der Liste nehmen (Strg+Umschalt+Entf)</translation>
    </message>
    <message>
        <source>Con&amp;vert to</source>
        <translation>Umwandeln &amp;in</translation>
    </message>
    <message>
        <source>Each track is written in the format chosen beside; a track already in that format is copied</source>
        <translation>Jede Spur wird im daneben gewählten Format geschrieben; eine Spur, die schon in diesem Format ist, wird kopiert</translation>
    </message>
    <message>
        <source>The format the tracks are converted to</source>
        <translation>Das Format, in das die Spuren umgewandelt werden</translation>
    </message>
    <message>
        <source>The quality of the format chosen</source>
        <translation>Die Qualität des gewählten Formats</translation>
    </message>
    <message>
        <source>&amp;Tag the files</source>
        <translation>Dateien &amp;taggen</translation>
    </message>
    <message>
        <source>Each file gets its title, language, track number and album, and no other tag of the source&apos;s</source>
        <translation>Jede Datei erhält ihren Titel, ihre Sprache, ihre Titelnummer und ihr Album und kein anderes Tag der Quelle</translation>
    </message>
    <message>
        <source>&amp;About Tonvale</source>
        <translation>Ü&amp;ber Tonvale</translation>
    </message>
    <message>
        <source>&amp;Split at chapters</source>
        <translation>An &amp;Kapiteln teilen</translation>
    </message>
    <message>
        <source>Each track of a file with chapters is saved as one file per chapter, named after the chapter, e.g. &quot;Concert 1 - 02 Finale.flac&quot;</source>
        <translation>Jede Spur einer Datei mit Kapiteln wird als eine Datei je Kapitel gespeichert, nach dem Kapitel benannt, z.&#xa0;B. „Konzert 1 - 02 Finale.flac“</translation>
    </message>
    <message>
        <source>&amp;Loudness:</source>
        <translation>&amp;Lautheit:</translation>
    </message>
    <message>
        <source>Brings every track to the same loudness with one gain, measured first, keeping its peaks below −1 dBTP; for a format that is encoded</source>
        <translation>Bringt jede Spur mit einer zuvor gemessenen Verstärkung auf dieselbe Lautheit und hält ihre Spitzen unter −1 dBTP; für ein Format, in das kodiert wird</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>Questions?: </source>
        <translation>Fragen?: </translation>
    </message>
    <message>
        <source>The folder of the cancelled extraction could not be removed:
</source>
        <translation>Der Ordner der abgebrochenen Extraktion konnte nicht entfernt werden:
</translation>
    </message>
    <message>
        <source>%1 audio file(s) extracted to:
</source>
        <translation>%1 Audiodatei(en) extrahiert nach:
</translation>
    </message>
    <message>
        <source>These file(s) could not be converted:
</source>
        <translation>Diese Datei(en) konnten nicht umgewandelt werden:
</translation>
    </message>
    <message>
        <source>Tonvale not able to open these file(s):</source>
        <translation>Tonvale konnte diese Datei(en) nicht öffnen:</translation>
    </message>
    <message>
        <source>Questions? : </source>
        <translation>Fragen? : </translation>
    </message>
    <message>
        <source> (its name is not valid UTF-8; drop the file on the window instead)</source>
        <translation> (der Name ist kein gültiges UTF-8; legen Sie die Datei stattdessen im Fenster ab)</translation>
    </message>
    <message>
        <source>No audio was extracted.</source>
        <translation>Es wurde kein Audio extrahiert.</translation>
    </message>
    <message>
        <source>Audio File(s) extracted sucessfully:
</source>
        <translation>Audiodatei(en) erfolgreich extrahiert:
</translation>
    </message>
    <message>
        <source>The tracks of these file(s) were not written.</source>
        <translation>Die Tonspuren dieser Datei(en) wurden nicht geschrieben.</translation>
    </message>
    <message>
        <source>The tracks of these file(s) were not written; these incomplete file(s) could not be removed:
</source>
        <translation>Die Tonspuren dieser Datei(en) wurden nicht geschrieben; diese unvollständige(n) Datei(en) konnten nicht entfernt werden:
</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>The old folder was moved to the Trash.</source>
        <translation>Der alte Ordner wurde in den Papierkorb verschoben.</translation>
    </message>
    <message>
        <source>The old folder was deleted.</source>
        <translation>Der alte Ordner wurde gelöscht.</translation>
    </message>
    <message>
        <source>The old folder was kept, nothing was written.</source>
        <translation>Der alte Ordner wurde behalten, es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The old folder was kept as “%1” beside the new one.</source>
        <translation>Der alte Ordner wurde als „%1“ neben dem neuen behalten.</translation>
    </message>
    <message>
        <source>The old “%1” could not be moved to the Trash.</source>
        <translation>Der alte Ordner „%1“ konnte nicht in den Papierkorb verschoben werden.</translation>
    </message>
    <message>
        <source>Do you want to delete it for good? If you cancel, it is kept as “%1” beside the new one.</source>
        <translation>Möchten Sie ihn endgültig löschen? Wenn Sie abbrechen, bleibt er als „%1“ neben dem neuen erhalten.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>These folders could not be read: %1</source>
        <translation>Diese Ordner konnten nicht gelesen werden: %1</translation>
    </message>
    <message numerus="yes">
        <source>Skipped %n file(s) without audio in %1.</source>
        <translation>
            <numerusform>%n Datei ohne Audio in %1 übersprungen.</numerusform>
            <numerusform>%n Dateien ohne Audio in %1 übersprungen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Skipped %n file(s) without audio in the folders.</source>
        <translation>
            <numerusform>%n Datei ohne Audio in den Ordnern übersprungen.</numerusform>
            <numerusform>%n Dateien ohne Audio in den Ordnern übersprungen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Not every file inside the folders was added:</source>
        <translation>Nicht jede Datei in den Ordnern wurde hinzugefügt:</translation>
    </message>
    <message>
        <source>Skipped, no track chosen: %1</source>
        <translation>Übersprungen, keine Spur gewählt: %1</translation>
    </message>
    <message>
        <source>%1 track(s) from %2 file(s) written.</source>
        <translation>%1 Spur(en) aus %2 Datei(en) geschrieben.</translation>
    </message>
    <message numerus="yes">
        <source>%n track(s) were encoded from one lossy format to another, which loses some sound each time.</source>
        <translation>
            <numerusform>%n Spur wurde von einem verlustbehafteten Format in ein anderes kodiert, was jedes Mal etwas Klang kostet.</numerusform>
            <numerusform>%n Spuren wurden von einem verlustbehafteten Format in ein anderes kodiert, was jedes Mal etwas Klang kostet.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancelled: nothing was kept</source>
        <translation>Abgebrochen: nichts wurde behalten</translation>
    </message>
    <message>
        <source>No file of this run was kept. The old folder is back in its place, as it was.</source>
        <translation>Keine Datei dieses Durchlaufs wurde behalten. Der alte Ordner ist unverändert wieder an seinem Platz.</translation>
    </message>
    <message>
        <source>No file of this run was kept at:
%1</source>
        <translation>Keine Datei dieses Durchlaufs wurde behalten in:
%1</translation>
    </message>
    <message>
        <source>files with the extension .%1 are not accepted</source>
        <translation>Dateien mit der Endung .%1 werden nicht angenommen</translation>
    </message>
    <message>
        <source>the file could not be read: %1</source>
        <translation>die Datei konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>the file could not be examined (%1)</source>
        <translation>die Datei konnte nicht untersucht werden (%1)</translation>
    </message>
    <message>
        <source>no audio or video was found in it</source>
        <translation>darin wurde weder Ton noch Bild gefunden</translation>
    </message>
    <message>
        <source>it is not a media file</source>
        <translation>sie ist keine Mediendatei</translation>
    </message>
    <message>
        <source>its content is encrypted</source>
        <translation>ihr Inhalt ist verschlüsselt</translation>
    </message>
    <message>
        <source>Retry Failed Files</source>
        <translation>Fehlgeschlagene Dateien wiederholen</translation>
    </message>
    <message numerus="yes">
        <source>%n file saved in %1</source>
        <translation>
            <numerusform>%n Datei in %1 gespeichert</numerusform>
            <numerusform>%n Dateien in %1 gespeichert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files saved in %1</source>
        <translation>
            <numerusform>%n Datei in %1 gespeichert</numerusform>
            <numerusform>%n Dateien in %1 gespeichert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1, %n failed</source>
        <comment>files saved, and how many failed</comment>
        <translation>
            <numerusform>%1, %n fehlgeschlagen</numerusform>
            <numerusform>%1, %n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Show Folder</source>
        <translation>Ordner zeigen</translation>
    </message>
    <message numerus="yes">
        <source>%n track(s) as loud as they can be without clipping, below the loudness chosen:</source>
        <translation>
            <numerusform>%n Spur so laut, wie sie ohne Übersteuern sein kann, leiser als gewählt:</numerusform>
            <numerusform>%n Spuren so laut, wie sie ohne Übersteuern sein können, leiser als gewählt:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n track(s) too quiet to measure, left as they were:</source>
        <translation>
            <numerusform>%n Spur zu leise zum Messen, unverändert gelassen:</numerusform>
            <numerusform>%n Spuren zu leise zum Messen, unverändert gelassen:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tonvale::AboutDialog</name>
    <message>
        <source>About Tonvale</source>
        <translation>Über Tonvale</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tonvale %1&lt;/b&gt;</source>
        <translation>&lt;b&gt;Tonvale %1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Pulls the audio tracks out of video and audio files.</source>
        <translation>Holt die Tonspuren aus Video- und Audiodateien.</translation>
    </message>
    <message>
        <source>Licence: %1</source>
        <translation>Lizenz: %1</translation>
    </message>
    <message>
        <source>Converter: looking…</source>
        <translation>Konverter: wird gesucht…</translation>
    </message>
    <message>
        <source>Converter: %1</source>
        <translation>Konverter: %1</translation>
    </message>
    <message>
        <source>Converter: not found</source>
        <translation>Konverter: nicht gefunden</translation>
    </message>
</context>
<context>
    <name>tonvale::AppDelegate</name>
    <message>
        <source>Analyzing Videos...</source>
        <translation>Videos werden analysiert …</translation>
    </message>
    <message>
        <source>Extracting Audio...</source>
        <translation>Audio wird extrahiert …</translation>
    </message>
</context>
<context>
    <name>tonvale::DragAndDropFilesInNSImageView</name>
    <message>
        <source>Drop video or audio files here</source>
        <translation>Video- oder Audiodateien hier ablegen</translation>
    </message>
    <message>
        <source>or on the list below, or choose Open (Ctrl+O)</source>
        <translation>oder auf der Liste darunter, oder „Öffnen“ wählen (Strg+O)</translation>
    </message>
</context>
<context>
    <name>tonvale::FileListModel</name>
    <message>
        <source>Audio not present</source>
        <translation>Kein Audio vorhanden</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Unknown File Size</source>
        <translation>Unbekannte Dateigröße</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>Converting %1%</source>
        <translation>Umwandlung %1 %</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Abgebrochen</translation>
    </message>
</context>
<context>
    <name>tonvale::FormatMenus</name>
    <message>
        <source>Converter default</source>
        <translation>Vorgabe des Konverters</translation>
    </message>
    <message>
        <source>V0 (best VBR)</source>
        <translation>V0 (beste VBR)</translation>
    </message>
    <message>
        <source>V2</source>
        <translation>V2</translation>
    </message>
    <message>
        <source>V5</source>
        <translation>V5</translation>
    </message>
    <message>
        <source>320 kb/s</source>
        <translation>320 kbit/s</translation>
    </message>
    <message>
        <source>192 kb/s</source>
        <translation>192 kbit/s</translation>
    </message>
    <message>
        <source>128 kb/s</source>
        <translation>128 kbit/s</translation>
    </message>
    <message>
        <source>64 kb/s per channel</source>
        <translation>64 kbit/s pro Kanal</translation>
    </message>
    <message>
        <source>256 kb/s</source>
        <translation>256 kbit/s</translation>
    </message>
    <message>
        <source>384 kb/s</source>
        <translation>384 kbit/s</translation>
    </message>
    <message>
        <source>64 kb/s</source>
        <translation>64 kbit/s</translation>
    </message>
    <message>
        <source>96 kb/s</source>
        <translation>96 kbit/s</translation>
    </message>
    <message>
        <source>Level 5 (default)</source>
        <translation>Stufe 5 (Vorgabe)</translation>
    </message>
    <message>
        <source>Level 0 (fastest)</source>
        <translation>Stufe 0 (am schnellsten)</translation>
    </message>
    <message>
        <source>Level 8 (smaller)</source>
        <translation>Stufe 8 (kleiner)</translation>
    </message>
    <message>
        <source>Level 12 (smallest)</source>
        <translation>Stufe 12 (am kleinsten)</translation>
    </message>
    <message>
        <source>Matroska audio (no re-encoding)</source>
        <translation>Matroska-Audio (ohne Neukodierung)</translation>
    </message>
    <message>
        <source>MP3</source>
        <translation>MP3</translation>
    </message>
    <message>
        <source>AAC</source>
        <translation>AAC</translation>
    </message>
    <message>
        <source>Opus</source>
        <translation>Opus</translation>
    </message>
    <message>
        <source>FLAC</source>
        <translation>FLAC</translation>
    </message>
    <message>
        <source>WAV</source>
        <translation>WAV</translation>
    </message>
    <message>
        <source>No quality to choose</source>
        <translation>Keine Qualität zu wählen</translation>
    </message>
    <message>
        <source>As it is</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Broadcast (−23 LUFS)</source>
        <translation>Rundfunk (−23 LUFS)</translation>
    </message>
    <message>
        <source>Podcast (−16 LUFS)</source>
        <translation>Podcast (−16 LUFS)</translation>
    </message>
    <message>
        <source>Streaming (−14 LUFS)</source>
        <translation>Streaming (−14 LUFS)</translation>
    </message>
</context>
<context>
    <name>tonvale::LanguageFilter</name>
    <message numerus="yes">
        <source>%1 — %n track(s)</source>
        <translation>
            <numerusform>%1 — %n Spur</numerusform>
            <numerusform>%1 — %n Spuren</numerusform>
        </translation>
    </message>
    <message>
        <source>untagged</source>
        <translation>ohne Sprache</translation>
    </message>
    <message>
        <source>Only tracks without a language</source>
        <translation>Nur Spuren ohne Sprache</translation>
    </message>
    <message>
        <source>Only %1</source>
        <translation>Nur %1</translation>
    </message>
    <message>
        <source>All languages</source>
        <translation>Alle Sprachen</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Languages: %1</source>
        <translation>Sprachen: %1</translation>
    </message>
    <message>
        <source>all but %1</source>
        <translation>alle außer %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
</context>
<context>
    <name>tonvale::OpenPanel</name>
    <message>
        <source>Add Media Files</source>
        <translation>Mediendateien hinzufügen</translation>
    </message>
    <message>
        <source>Media files (%1)</source>
        <translation>Mediendateien (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>tonvale::PreferencesDialog</name>
    <message>
        <source>Read each file once (faster)</source>
        <translation>Jede Datei nur einmal lesen (schneller)</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>The converter reads each file once for all of its tracks instead of once per track. The files written are the same.</source>
        <translation>Der Konverter liest jede Datei einmal für alle ihre Spuren statt einmal je Spur. Die geschriebenen Dateien sind dieselben.</translation>
    </message>
    <message>
        <source>Jobs at once:</source>
        <translation>Gleichzeitige Aufträge:</translation>
    </message>
    <message>
        <source>&amp;Take the files inside folders</source>
        <translation>&amp;Dateien in Ordnern aufnehmen</translation>
    </message>
    <message>
        <source>&amp;Keep the folders&apos; tree in the output</source>
        <translation>Ordner&amp;struktur in der Ausgabe beibehalten</translation>
    </message>
    <message>
        <source>A folder you drop or open adds the media files inside it and inside its subfolders, in name order. Hidden files are left out.</source>
        <translation>Ein Ordner, den Sie ablegen oder öffnen, fügt die Mediendateien in ihm und in seinen Unterordnern hinzu, nach Namen geordnet. Versteckte Dateien bleiben außen vor.</translation>
    </message>
    <message>
        <source>A file found inside a folder is written into the same folder below the output folder. Otherwise every file goes into the output folder itself.</source>
        <translation>Eine in einem Ordner gefundene Datei wird in denselben Ordner unterhalb des Ausgabeordners geschrieben. Sonst kommt jede Datei direkt in den Ausgabeordner.</translation>
    </message>
</context>
<context>
    <name>tonvale::RunFollower</name>
    <message numerus="yes">
        <source>%1 of %n file</source>
        <comment>files of the run that are through, of all</comment>
        <translation>
            <numerusform>%1 von %n Datei</numerusform>
            <numerusform>%1 von %n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n files</source>
        <comment>files of the run that are through, of all</comment>
        <translation>
            <numerusform>%1 von %n Datei</numerusform>
            <numerusform>%1 von %n Dateien</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %n second left</source>
        <translation>
            <numerusform>noch etwa %n Sekunde</numerusform>
            <numerusform>noch etwa %n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %n seconds left</source>
        <translation>
            <numerusform>noch etwa %n Sekunde</numerusform>
            <numerusform>noch etwa %n Sekunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %n minute left</source>
        <translation>
            <numerusform>noch etwa %n Minute</numerusform>
            <numerusform>noch etwa %n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %n minutes left</source>
        <translation>
            <numerusform>noch etwa %n Minute</numerusform>
            <numerusform>noch etwa %n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <comment>hours and minutes</comment>
        <translation>noch etwa %1 Std. %2 Min.</translation>
    </message>
    <message numerus="yes">
        <source>about %n hour left</source>
        <translation>
            <numerusform>noch etwa %n Stunde</numerusform>
            <numerusform>noch etwa %n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>about %n hours left</source>
        <translation>
            <numerusform>noch etwa %n Stunde</numerusform>
            <numerusform>noch etwa %n Stunden</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>tonvale::SavePanel</name>
    <message>
        <source>“%1” already exists. Do you want to replace it?</source>
        <translation>„%1“ ist bereits vorhanden. Möchten Sie es ersetzen?</translation>
    </message>
    <message>
        <source>The folder and everything in it will be removed.</source>
        <translation>Der Ordner und sein gesamter Inhalt werden entfernt.</translation>
    </message>
    <message>
        <source>It will be removed.</source>
        <translation>Es wird entfernt.</translation>
    </message>
    <message>
        <source>Extracted Audio Files</source>
        <translation>Extrahierte Audiodateien</translation>
    </message>
    <message>
        <source>Create folded named:</source>
        <translation>Name des neuen Ordners:</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
</context>
<context>
    <name>tonvale::TrackPane</name>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Codec</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>No language</source>
        <translation>Keine Sprache</translation>
    </message>
    <message>
        <source>en</source>
        <comment>the language code of this translation</comment>
        <translation>de</translation>
    </message>
    <message numerus="yes">
        <source>%n chapters</source>
        <comment>the chapters of the selected file</comment>
        <translation>
            <numerusform>%n Kapitel</numerusform>
            <numerusform>%n Kapitel</numerusform>
        </translation>
    </message>
    <message>
        <source>1 chapter</source>
        <comment>the selected file has one chapter</comment>
        <translation>1 Kapitel</translation>
    </message>
</context>
</TS>
