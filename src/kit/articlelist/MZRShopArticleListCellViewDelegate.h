#pragma once

class MZRShopArticleListCellView;

namespace platform::ui {
class Button;
}

// Told when the user asks for the other formats of the article a list view shows; the
// article screen opens the format picker.
class MZRShopArticleListCellViewDelegate {
public:
    virtual ~MZRShopArticleListCellViewDelegate() = default;
    virtual void didPressShowFormatSelectorButton(MZRShopArticleListCellView& shopArticleListCellView,
                                                  platform::ui::Button& button)
    {
        Q_UNUSED(shopArticleListCellView);
        Q_UNUSED(button);
    }
};
