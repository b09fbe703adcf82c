#pragma once

#include <functional>
#include <memory>

class MZRShopCategory;

namespace platform::ui {
class ViewController;
}

// What the start pages open for a chosen category: its article list. Until the list
// screen is in this build, a titled stand-in is pushed in its place.
struct MZRWebShopHooks {
    std::function<platform::ui::ViewController*(const std::shared_ptr<MZRShopCategory>& category)>
        makeCategoryDetailViewController;

    static MZRWebShopHooks& shared();
};
