#pragma once

#include "MZRPlaceholderImageView.h"

// The placeholder of games: the medium (the console) where books show their authors.
class MZRGamesPlaceholderImageView : public MZRPlaceholderImageView {
    Q_OBJECT

public:
    using MZRPlaceholderImageView::MZRPlaceholderImageView;

    void updateSubviewsWithArticle(const MZRShopArticle* article) override;
};
