#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class MZRArticleDetailPageSlideViewControllerDelegate;
class MZRFetchMoreArrayCollectionViewDataSource;
class MZRShopArticle;

namespace platform::ui {
class ViewController;
}

// The swipeable pager of article pages as the article lists use it: a screen that
// adopts this, over a paged data source it holds weakly.
class MZRArticlePager {
public:
    virtual ~MZRArticlePager() = default;
    // The page of that item becomes the one shown (the first one when the pager comes on
    // screen).
    virtual void setSelectedArticleIndex(qsizetype index, bool animated) = 0;
    // Told each page shown; not owned.
    virtual void setPagerDelegate(MZRArticleDetailPageSlideViewControllerDelegate* delegate) = 0;

    // The pager a screen is, or null. A pager wrapped in another screen is not one.
    static MZRArticlePager* pagerOf(platform::ui::ViewController* controller);
};

// What the article lists need of the article feature, which lives above this layer and
// installs its own at launch. Until then stand-ins push a titled placeholder screen, and
// the pager's stand-in shows which article of the list it is at.
// The article page itself is opened through MZRAppURLTargets::showArticle, the same
// call the app URLs use.
struct MZRArticleFeatureHooks {
    // Answers the picked format, or null when the user cancelled.
    using FormatPickerCompletion = std::function<void(const std::shared_ptr<MZRShopArticle>& picked)>;

    // Presents the format and edition picker for the article on the screen.
    std::function<void(const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController& presenter,
                       FormatPickerCompletion completion)>
        presentFormatPicker;
    // The same picker without the download formats (for the shopping cart, which takes
    // none).
    std::function<void(const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController& presenter,
                       FormatPickerCompletion completion)>
        presentFormatPickerWithoutDownloads;

    // Presents the reader of the article's online reading sample on the screen. The
    // article page installs it; the sample history, the code scanner and the graph use it.
    std::function<void(const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController& presenter)>
        showModalReadingSample;

    // Pushes the graph of the article's linked works on the screen's navigation.
    std::function<void(const std::shared_ptr<MZRShopArticle>& article, platform::ui::ViewController& screen)>
        showGraphForArticle;

    // Makes the article pager over the data source: a screen adopting MZRArticlePager.
    std::function<platform::ui::ViewController*(
        const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource)>
        makeArticlePager;

    static MZRArticleFeatureHooks& shared();
};
