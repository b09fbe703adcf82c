#pragma once

#include <QtGlobal>

namespace platform::ui {
class ViewController;
}

// Hears which article the article pager shows, each time it shows a page.
class MZRArticleDetailPageSlideViewControllerDelegate {
public:
    virtual ~MZRArticleDetailPageSlideViewControllerDelegate() = default;
    // The item index of the page now shown, in the pager's data source.
    virtual void didDisplayArticleAtIndex(platform::ui::ViewController& pager, qsizetype index) = 0;
};
