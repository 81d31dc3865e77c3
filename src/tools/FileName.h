// File names are bytes on Linux; QString is text. Tonvale carries a name that is not
// valid UTF-8 in a QString without losing a byte: every byte that is not part of a
// valid UTF-8 sequence becomes the lone surrogate U+DC80 + (byte - 0x80), which no
// valid text contains, and turns back into that byte on the way out. A name that is
// valid UTF-8 is the same QString as always.
//
// Qt's own file and process functions would turn those surrogates into U+FFFD, so a
// path from here goes to the system through bytes(): FileSystem, ToolProcess.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tonvale::FileName {

// The name as the system spells it, byte for byte.
QString fromBytes(const QByteArray &bytes);
QStringList fromBytes(int count, const char *const *values);

// The bytes of a name made by fromBytes (or of any text, as UTF-8).
QByteArray bytes(const QString &name);

// For people and for JSON, which must be valid UTF-8: each byte that is not valid
// UTF-8 shows as U+FFFD.
QString forDisplay(const QString &name);

// Whether the name holds bytes that are not valid UTF-8.
bool hasInvalidBytes(const QString &name);

// "file://" and the path percent-encoded byte for byte: an exact, ASCII location.
QByteArray fileUrl(const QString &path);
// The path of a "file:" location from a drop (text/uri-list), decoded byte for byte;
// empty for anything that is not a local file.
QString fromFileUrl(const QByteArray &url);

} // namespace tonvale::FileName
