#pragma once

#include <QtGlobal>

#include <memory>

class GVKFloatingAlertsViewController;
class MZRFetchMoreArrayCollectionViewDataSource;
class MZRShopArticle;
class MZRStoreInfo;

namespace platform::ui {
class Button;
class ViewController;
} // namespace platform::ui

// What the page helper and the pager use of an article page (phone or tablet).
class MZRArticleDetailViewControllerProtocol {
public:
    virtual ~MZRArticleDetailViewControllerProtocol() = default;

    // The helper has put the full record into the page's article.
    virtual void successfullyLoadedFullMetaData() = 0;
    // The user picked a temporary store.
    virtual void selectedStoreChanged(const std::shared_ptr<MZRStoreInfo>& store) = 0;
    // The pager brought the page on screen.
    virtual void didDisplay() = 0;
    // Hides the content behind a notice, or shows it again.
    virtual void hideContent(bool hide) = 0;
    virtual void updateWishlistAndShopingCartButtonIfNeeded() = 0;
    // The pager is about to reuse the page.
    virtual void prepareForReuse() = 0;
    virtual void reloadArticle() = 0;

    virtual std::shared_ptr<MZRShopArticle> article() const = 0;
    virtual void setArticle(const std::shared_ptr<MZRShopArticle>& article) = 0;
    virtual platform::ui::Button* writeReviewButton() const = 0;
    virtual qsizetype pageIndex() const = 0;
    virtual void setPageIndex(qsizetype pageIndex) = 0;
    virtual GVKFloatingAlertsViewController* floatingAlertsViewController() const = 0;
    // The list the pager shows the page in; a page past its loaded part takes its
    // article from it.
    virtual void setDataSource(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource) = 0;

    // The screen the page is, for alerts, indicators and its navigation controller.
    virtual platform::ui::ViewController& pageViewController() = 0;
};
