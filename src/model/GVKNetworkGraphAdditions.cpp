/*
 * Works out an item's ring, parent and main item from its path alone, without looking at a graph.
 */
#include "GVKNetworkGraphAdditions.h"

using platform::ui::IndexPath;

IndexPath gvk_centerIndexPath() { return IndexPath{0}; }

std::size_t gvk_depth(const IndexPath& path) { return path.isEmpty() ? 0 : std::size_t(path.length() - 1); }

qsizetype gvk_item(const IndexPath& path) { return path.indexAtPosition(path.length() - 1); }

IndexPath gvk_parentIndexPath(const IndexPath& path) { return path.byRemovingLastIndex(); }

IndexPath gvk_mainItemIndexPath(const IndexPath& path)
{
    if (path.length() <= 1)
        return path;
    // The first index is written as 0, not copied: [5, 3, 2] gives [0, 3].
    return IndexPath{0, path.indexAtPosition(1)};
}

bool gvk_isEqualToIndexPath(const IndexPath& path, const IndexPath& other) { return path == other; }
