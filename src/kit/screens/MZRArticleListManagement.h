#pragma once

#include "foundation/Error.h"

#include <QString>

#include <functional>
#include <memory>

class MZRShopArticle;

namespace platform::ui {
class Button;
class ViewController;
} // namespace platform::ui

// Puts an article on the cart or the wish list from any screen's button. While the flow
// runs the button is disabled under a spinner. An article not on the list yet is added
// through the backend facade (which also takes it off the other list); one already on
// it gets a sheet anchored at the button: remove it, go to the list's tab, or cancel.
// The completion (may be empty) runs once, after the button is usable again:
//   added / removed            -> the facade's result, no error
//   add / remove failed        -> false, the facade's error
//   go to the list, cancel     -> false, no error
// Callers re-read both lists afterwards: adding to one can take the article off the other.
using MZRArticleListManagementCompletion = std::function<void(bool success, const platform::Error& error)>;

void mzr_addArticleToWishlistFromButton(platform::ui::ViewController& controller,
                                        const std::shared_ptr<MZRShopArticle>& article, platform::ui::Button* button,
                                        MZRArticleListManagementCompletion completion);
void mzr_addArticleToShoppingCartFromButton(platform::ui::ViewController& controller,
                                            const std::shared_ptr<MZRShopArticle>& article, platform::ui::Button* button,
                                            MZRArticleListManagementCompletion completion);

// The sheet for an article already on the list; the entry points use it.
void showCartOptionsActionSheetWithArticle(platform::ui::ViewController& controller,
                                           const std::shared_ptr<MZRShopArticle>& article, bool forWishlist,
                                           platform::ui::Button* button, MZRArticleListManagementCompletion completion);

// The screen identifiers and values the sheet's go-to passes to the tab bar.
inline const QString kMZRMyListsViewControllerIdentifier = QStringLiteral("MZRMyListsViewController");
inline const QString kMZRShoppingCartViewControllerIdentifier = QStringLiteral("MZRShoppingCartViewController");
