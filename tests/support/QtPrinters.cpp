/*
 * Writes Qt strings, byte arrays and URLs as quoted, escaped text. Strings go code point by code
 * point and bytes one at a time through the same escaping helper; a URL is encoded first and then
 * printed as a string.
 */
#include "QtPrinters.h"

#include <cstdio>
#include <ostream>

namespace {

void writeEscaped(std::ostream& out, char32_t c)
{
    switch (c) {
    case U'"': out << "\\\""; return;
    case U'\\': out << "\\\\"; return;
    case U'\n': out << "\\n"; return;
    case U'\r': out << "\\r"; return;
    case U'\t': out << "\\t"; return;
    default: break;
    }
    char escaped[16];
    if (c < 0x20 || c == 0x7f) {
        std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
        out << escaped;
    } else if (c < 0x80) {
        out << char(c);
    } else {
        out << QString::fromUcs4(&c, 1).toStdString();
    }
}

} // namespace

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"';
    // UCS-4 joins surrogate pairs, so an emoji reaches the helper as one character.
    for (char32_t c : text.toUcs4())
        writeEscaped(*out, c);
    *out << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << "b\"";
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        // Kept from the helper, which would take the byte 0xFC for the code point ü.
        if (c >= 0x80) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
            *out << escaped;
        } else {
            writeEscaped(*out, c);
        }
    }
    *out << '"';
}

void PrintTo(const QUrl& url, std::ostream* out)
{
    *out << "QUrl(";
    PrintTo(QString::fromUtf8(url.toEncoded()), out);
    *out << ')';
}
