/*
 * Encodes text as one row of Code 128 modules through ZXing, behind a C function that reports
 * failures by return value and message buffer.
 */
#include "Code128Module.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstring>
#include <exception>
#include <string>

extern "C" __attribute__((visibility("default"))) int mzr_encode_code128(const char* text, int length,
                                                                          unsigned char* modules, int capacity,
                                                                          char* error, int errorCapacity)
{
    try {
        // Asking for size 0 by 0 gives the smallest matrix, one column per module, so row 0 holds
        // the whole code.
        const ZXing::BitMatrix matrix =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(std::string(text, size_t(length)), 0, 0);
        const int width = matrix.width();
        // When the buffer is too small nothing is written, yet the width is still returned: "A"
        // needs 46 modules, so a capacity of 40 returns 46 and leaves `modules` untouched. Callers
        // must compare the result with their capacity.
        if (width <= capacity) {
            for (int x = 0; x < width; ++x)
                modules[x] = matrix.get(x, 0) ? 1 : 0;
        }
        return width;
    } catch (const std::exception& exception) {
        // Exceptions do not cross the module's C boundary.
        if (errorCapacity > 0) {
            std::strncpy(error, exception.what(), size_t(errorCapacity) - 1);
            // strncpy adds no terminator when it cuts the message short.
            error[errorCapacity - 1] = '\0';
        }
        return -1;
    }
}

// Checked against the type the loader casts to.
[[maybe_unused]] static const MZREncodeCode128 kChecked = &mzr_encode_code128;
