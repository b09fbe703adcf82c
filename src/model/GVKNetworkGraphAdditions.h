#pragma once

#include "ui/IndexPath.h"

#include <cstddef>

// How the graph names its items: [0] the centre, [0, i] the main items of the first
// ring, [0, i, j] their children, one index more per ring.

// [0]
platform::ui::IndexPath gvk_centerIndexPath();
// Length minus 1; 0 for the empty path, which has no depth.
std::size_t gvk_depth(const platform::ui::IndexPath& path);
// The last index; -1 for the empty path.
qsizetype gvk_item(const platform::ui::IndexPath& path);
// Without the last index: [0] gives the empty path.
platform::ui::IndexPath gvk_parentIndexPath(const platform::ui::IndexPath& path);
// The main item on whose branch the path lies: [0, i] for deeper paths (whatever their
// first index), the path itself for [0], the empty path for the empty path.
platform::ui::IndexPath gvk_mainItemIndexPath(const platform::ui::IndexPath& path);
bool gvk_isEqualToIndexPath(const platform::ui::IndexPath& path, const platform::ui::IndexPath& other);
