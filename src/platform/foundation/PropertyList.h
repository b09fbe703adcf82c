#pragma once

#include <QByteArray>
#include <QString>
#include <QFileDevice>
#include <QVariant>

#include <memory>

namespace platform {

class MadeAhead;

// XML property lists: dict (QVariantMap), array (QVariantList), string, integer (qint64),
// real (double), true/false, date (QDateTime, UTC) and data (QByteArray).
class PropertyList {
public:
    // An invalid QVariant when the text is not a well-formed property list; `error` says why.
    static QVariant read(const QByteArray& xml, QString* error = nullptr);
    static QVariant readFile(const QString& path, QString* error = nullptr);
    // The file's reading, to be started (MadeAhead::startInTurn); the next readFile of the
    // path takes what it read. Only for files that do not change, such as bundled ones.
    static std::shared_ptr<MadeAhead> readFileAhead(const QString& path);

    // Text (strings and keys) is written as storableText() gives it, and reads back so.
    static QByteArray write(const QVariant& value);
    // Replaces the file whole, never leaving half of it behind; with permissions, the new
    // file has them from its first byte.
    static bool writeFile(const QString& path, const QVariant& value, QFileDevice::Permissions permissions = {});

    // The text as a written list keeps it: characters XML cannot carry (control characters
    // other than tab, line feed and carriage return, U+FFFE, U+FFFF, an unpaired surrogate)
    // become U+FFFD. Qt's writer would drop them, or break the document on a surrogate.
    static QString storableText(const QString& text);

    // The value at a dotted key path ("a.b.c") through nested dictionaries; an invalid
    // QVariant when a step is missing or not a dictionary.
    static QVariant valueForKeyPath(const QVariant& root, const QString& keyPath);
};

} // namespace platform
