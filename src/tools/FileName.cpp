// Lossless byte <-> QString conversion for file names (see the header).
#include "tools/FileName.h"

namespace tonvale::FileName {

namespace {

constexpr char16_t escapeBase = 0xDC00; // U+DC80..U+DCFF carry the bytes 0x80..0xFF

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at data[i], or 0. Strict: no overlong forms,
// no encoded surrogates, nothing above U+10FFFF, so every other byte is escaped and
// comes back as itself.
int validSequence(const unsigned char *data, qsizetype size, qsizetype i)
{
    const unsigned char lead = data[i];
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t low = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        low = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = 0x10000;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if (!isContinuation(data[i + k]))
            return 0;
        code = (code << 6) | (data[i + k] & 0x3F);
    }
    if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool isEscape(char16_t unit)
{
    return unit >= escapeBase + 0x80 && unit <= escapeBase + 0xFF;
}

} // namespace

QString fromBytes(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString name;
    name.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const int length = validSequence(data, size, i);
        if (length == 0) {
            name.append(QChar(char16_t(escapeBase + data[i])));
            ++i;
            continue;
        }
        name.append(QString::fromUtf8(bytes.constData() + i, length));
        i += length;
    }
    return name;
}

QStringList fromBytes(int count, const char *const *values)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(fromBytes(QByteArray(values[i])));
    return names;
}

QByteArray bytes(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    const qsizetype size = name.size();
    qsizetype start = 0; // start of the run of ordinary text not yet written
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = name.at(i).unicode();
        if (!isEscape(unit))
            continue;
        out.append(QStringView(name).mid(start, i - start).toUtf8());
        out.append(char(unit - escapeBase));
        start = i + 1;
    }
    out.append(QStringView(name).mid(start).toUtf8());
    return out;
}

QString forDisplay(const QString &name)
{
    QString shown = name;
    for (QChar &unit : shown) {
        if (isEscape(unit.unicode()))
            unit = QChar::ReplacementCharacter;
    }
    return shown;
}

bool hasInvalidBytes(const QString &name)
{
    for (const QChar unit : name) {
        if (isEscape(unit.unicode()))
            return true;
    }
    return false;
}

QByteArray fileUrl(const QString &path)
{
    return QByteArrayLiteral("file://") + bytes(path).toPercentEncoding("/");
}

QString fromFileUrl(const QByteArray &url)
{
    const QByteArray trimmed = url.trimmed();
    if (!trimmed.startsWith("file:"))
        return {};
    QByteArray rest = trimmed.mid(5);
    if (rest.startsWith("//")) {
        // An authority may name this machine; any other host is not a local file.
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0)
            return {};
        const QByteArray host = rest.mid(2, slash - 2);
        if (!host.isEmpty() && host != "localhost")
            return {};
        rest = rest.mid(slash);
    }
    if (!rest.startsWith('/'))
        return {};
    // A '?' or '#' that belongs to the name arrives percent-encoded; a bare one starts
    // a query or fragment, which is not part of the name.
    for (const char mark : {'?', '#'}) {
        const qsizetype at = rest.indexOf(mark);
        if (at >= 0)
            rest.truncate(at);
    }
    return fromBytes(QByteArray::fromPercentEncoding(rest));
}

} // namespace tonvale::FileName
