#pragma once

// Qt values as readable text in gtest's failure messages, in place of byte dumps. The
// test support includes this header first in every test source (see CMakeLists.txt), so
// every test program prints these types the same way. gtest finds them by argument-
// dependent lookup: they live in the namespace of the Qt types, the global one.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <iosfwd>

// "Grüße\n" with quotes; quotes, backslashes and control characters escaped.
void PrintTo(const QString& text, std::ostream* out);
// b"abc\x00" with quotes; bytes outside printable ASCII as \xNN.
void PrintTo(const QByteArray& bytes, std::ostream* out);
// QUrl("https://host/path?query"), fully encoded as it goes on the wire.
void PrintTo(const QUrl& url, std::ostream* out);
