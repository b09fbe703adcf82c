#pragma once

#include <QtGlobal>

class MZRWishlistToolbar;

// Told when the user flips the wish list between grid (0) and list (1).
class MZRWishlistToolbarDelegate {
public:
    virtual ~MZRWishlistToolbarDelegate() = default;
    virtual void wishlistToolbarLayoutChanged(MZRWishlistToolbar& toolbar, quint64 layoutMode) = 0;
};
