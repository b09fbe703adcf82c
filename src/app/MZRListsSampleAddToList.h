#pragma once

#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"

#include <memory>
#include <vector>

class MZRShopArticle;

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// Developer builds: the add-to-list flow (`--screen MZRListsSampleAddToList`). Two
// articles of the local backend, one put on the wish list and one on the cart, each
// with a wish-list and a cart button; on appearing the first article's wish-list
// button runs, so the sheet for an article already on the list shows.
class MZRListsSampleAddToList : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    explicit MZRListsSampleAddToList(QObject* parent = nullptr);

    // Until the articles are in and the sheet shows.
    bool isLoadingFirstContent() const override { return !m_sheetShown; }

    void viewDidAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    struct Row {
        std::shared_ptr<MZRShopArticle> article;
        platform::ui::Label* title = nullptr;
        platform::ui::Button* wishlistButton = nullptr;
        platform::ui::Button* cartButton = nullptr;
    };
    void showArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles);
    void refreshRows();
    void openWishlistSheet();

    std::vector<Row> m_rows;
    bool m_appeared = false;
    bool m_sheetShown = false;
};
