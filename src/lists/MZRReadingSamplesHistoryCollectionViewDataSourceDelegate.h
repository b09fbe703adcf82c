#pragma once

#include <memory>

class MZRReadingSamplesHistoryCollectionViewDataSource;
class MZRShopArticle;

namespace platform::ui {
class Button;
}

// What the full reading-sample history's buttons ask of its screen.
class MZRReadingSamplesHistoryCollectionViewDataSourceDelegate {
public:
    virtual ~MZRReadingSamplesHistoryCollectionViewDataSourceDelegate() = default;
    // The footer's delete button.
    virtual void didPressDeleteButton(MZRReadingSamplesHistoryCollectionViewDataSource& dataSource,
                                      platform::ui::Button& button) = 0;
    // A cover's reading-sample button.
    virtual void openReadingSampleForArticle(MZRReadingSamplesHistoryCollectionViewDataSource& dataSource,
                                             const std::shared_ptr<MZRShopArticle>& article) = 0;
};
