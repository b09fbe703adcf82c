#pragma once

#include "PositionSource.h"

#include <memory>

namespace platform::location {

// The system's default source, made by the position source's module, which this loads
// (with Qt Positioning) on the first call. Null when there is no such source: no module,
// or no position plugin.
std::unique_ptr<PositionSource> makeSystemPositionSource();

} // namespace platform::location
