#pragma once

#include "ui/BarButtonItem.h"

#include <functional>

// The cart button of the navigation bar: the image "nb_cart" with the number of
// articles in the shared cart as a badge, from its creation to its end, also while its
// screen is not shown.
class MZRShoppingCartBarButtonItem : public platform::ui::BarButtonItem {
    Q_OBJECT

public:
    static constexpr double kBadgeOriginX = 30.0;
    static constexpr double kBadgeOriginY = 5.0;

    // The cart button (the image's size), whose touch down runs the action.
    static MZRShoppingCartBarButtonItem* shoppingCartBarButtonItemWithTarget(std::function<void()> action,
                                                                             QObject* parent = nullptr);

    // Takes the view; starts following the shared cart's count at once.
    explicit MZRShoppingCartBarButtonItem(platform::ui::View* customView, QObject* parent = nullptr);

    // 0: no badge; otherwise the count in digits at (30, 5) of the button.
    void updateWithItemsCount(quint64 count);
};
