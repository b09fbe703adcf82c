#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Once per process: an offscreen application object and a log that swallows lines (the
// masking still runs on each of them), so the targets run headless and quiet.
void setUp(int* argc, char*** argv);

QByteArray bytes(const uint8_t* data, size_t size);

// A property the code promises does not hold: names it on stderr and aborts, so the fuzzer
// keeps the input as a crash.
void check(bool condition, const char* property, const QString& detail = {});

// Where two CBOR documents first differ: the path and both values; empty when they hold the
// same (an empty text or data counts as absent).
QString cborDifference(const QByteArray& first, const QByteArray& second);
// check() that two CBOR documents hold the same, naming where they differ.
void checkSameCbor(const QByteArray& first, const QByteArray& second, const char* property);

} // namespace fuzz
