/*
 * Prepares a headless, quiet process for the fuzz targets and turns a broken property into an
 * abort. The CBOR comparison decodes both documents and walks them side by side, stopping at the
 * first difference. Its text is empty for equal documents, so checkSameCbor uses it both as the
 * verdict and as the message.
 */
#include "FuzzSupport.h"

#include "foundation/Log.h"

#include <QApplication>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void setUp(int* argc, char*** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own warnings would drown the fuzzer's status lines.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    platform::log::setSink([](const QString&) {});
    // Nothing a target writes by accident lands in the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    // Lives until exit: fuzzers leave through exit(), never through main's return.
    new QApplication(*argc, *argv);
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    // Makes a deep copy, so the result does not depend on the fuzzer's buffer.
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void check(bool condition, const char* property, const QString& detail)
{
    if (condition)
        return;
    std::fprintf(stderr, "==FUZZ CHECK FAILED== %s%s%s\n", property, detail.isEmpty() ? "" : ": ",
                 detail.toUtf8().constData());
    std::abort();
}

namespace {

// The archives store no empty text or data: it reads back as absent, which the app treats alike.
bool isEmptyOrAbsent(const QCborValue& value)
{
    return value.isUndefined() || (value.isString() && value.toString().isEmpty())
        || (value.isByteArray() && value.toByteArray().isEmpty());
}

// Goes depth first and builds the path on the way down: {"a": [1, 2]} against {"a": [1, 3]} gives
// /"a"/1: 2 / 3.
QString difference(const QCborValue& a, const QCborValue& b, const QString& path)
{
    if (isEmptyOrAbsent(a) && isEmptyOrAbsent(b))
        return {};
    if (a.isTag() && b.isTag() && a.tag() == b.tag())
        return difference(a.taggedValue(), b.taggedValue(), path);
    if (a.isMap() && b.isMap()) {
        const QCborMap first = a.toMap(), second = b.toMap();
        for (auto it = first.cbegin(); it != first.cend(); ++it) {
            // A key missing from the second map yields an undefined value, so it passes if the
            // first map holds an empty text or data there and is reported otherwise.
            const QString inner = difference(it.value(), second.value(it.key()), path + u'/' + it.key().toDiagnosticNotation());
            if (!inner.isEmpty())
                return inner;
        }
        // Shared keys were compared above; this pass finds those that only the second map has.
        for (auto it = second.cbegin(); it != second.cend(); ++it)
            if (!first.contains(it.key()) && !isEmptyOrAbsent(it.value()))
                return path + u'/' + it.key().toDiagnosticNotation() + QStringLiteral(": missing / ") + it.value().toDiagnosticNotation();
        return {};
    }
    // Arrays of different lengths skip this branch and are reported whole at the end, without an
    // index.
    if (a.isArray() && b.isArray() && a.toArray().size() == b.toArray().size()) {
        const QCborArray first = a.toArray(), second = b.toArray();
        for (qsizetype i = 0; i < first.size(); ++i) {
            const QString inner = difference(first.at(i), second.at(i), path + u'/' + QString::number(i));
            if (!inner.isEmpty())
                return inner;
        }
        return {};
    }
    // Compares the encodings, so a difference in type counts as well: the integer 1 does not equal
    // the double 1.0.
    if (a.toCbor() == b.toCbor())
        return {};
    return path + QStringLiteral(": ") + a.toDiagnosticNotation() + QStringLiteral(" / ") + b.toDiagnosticNotation();
}

} // namespace

QString cborDifference(const QByteArray& first, const QByteArray& second)
{
    return difference(QCborValue::fromCbor(first), QCborValue::fromCbor(second), {});
}

void checkSameCbor(const QByteArray& first, const QByteArray& second, const char* property)
{
    const QString difference = cborDifference(first, second);
    check(difference.isEmpty(), property, difference);
}

} // namespace fuzz
