#pragma once

#include <QString>

#include <functional>

namespace platform::ui {
class NavigationController;
class ViewController;
} // namespace platform::ui

// The screens an app URL opens. The article, inspiration and bookseller features
// install their own; until then a stand-in screen titled by the target is pushed.
struct MZRAppURLTargets {
    // Pushes the article page of the id onto the navigation controller.
    std::function<void(const QString& articleId, platform::ui::NavigationController& navigationController)> showArticle;
    // Opens the category's article list from the inspiration tab's root screen.
    std::function<void(platform::ui::ViewController& inspirationRoot, qint64 categoryId, int shopType)> showCategory;
    // Pushes the bookseller's profile onto the navigation controller.
    std::function<void(const QString& booksellerId, platform::ui::NavigationController& navigationController)> showBookseller;

    static MZRAppURLTargets& shared();
};
