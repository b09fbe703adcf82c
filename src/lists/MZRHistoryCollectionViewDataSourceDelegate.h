#pragma once

#include <memory>

class MZRHistoryCollectionViewDataSource;
class MZRShopArticle;

namespace platform::ui {
class Button;
}

// What the history page's headers, footer and reading-sample buttons ask of its screen.
class MZRHistoryCollectionViewDataSourceDelegate {
public:
    virtual ~MZRHistoryCollectionViewDataSourceDelegate() = default;
    // The articles' header shows its layout toggle, or it was pressed.
    virtual void didDisplayLayoutButton(MZRHistoryCollectionViewDataSource& dataSource, platform::ui::Button& button) = 0;
    virtual void didPressLayoutButton(MZRHistoryCollectionViewDataSource& dataSource, platform::ui::Button& button) = 0;
    // The footer's delete button (the article history).
    virtual void didPressDeleteButton(MZRHistoryCollectionViewDataSource& dataSource, platform::ui::Button& button) = 0;
    // A cover's reading-sample button in the reading-sample row.
    virtual void openReadingSampleForArticle(MZRHistoryCollectionViewDataSource& dataSource,
                                             const std::shared_ptr<MZRShopArticle>& article) = 0;
    // The reading samples' header shows its button ("more" or delete), or it was pressed.
    virtual void didDisplayReadingSamplesActionButton(MZRHistoryCollectionViewDataSource& dataSource,
                                                      platform::ui::Button& button) = 0;
    virtual void didPressReadingSamplesActionButton(MZRHistoryCollectionViewDataSource& dataSource,
                                                    platform::ui::Button& button) = 0;
};
