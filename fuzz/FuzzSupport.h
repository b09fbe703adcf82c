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

} // namespace fuzz
