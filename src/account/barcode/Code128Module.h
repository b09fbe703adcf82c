#pragma once

// The barcode module's one entry, looked up by name once loaded.
//
// Writes the Code 128 modules of `text` (`length` bytes, ASCII), one byte per module
// (1 for a bar), without quiet zones, into `modules` when `capacity` suffices. Returns the
// number of modules, or -1 when the writer refuses the text; then `error` (of
// `errorCapacity` bytes) holds why, NUL-terminated.
extern "C" {
using MZREncodeCode128 = int (*)(const char* text, int length, unsigned char* modules, int capacity, char* error,
                                 int errorCapacity);
}
