/*
 * Runs the base update first, then overwrites its author text with the medium, empty without an
 * article.
 */
#include "MZRGamesPlaceholderImageView.h"

#include "MZRShopArticle.h"

#include "ui/Label.h"

void MZRGamesPlaceholderImageView::updateSubviewsWithArticle(const MZRShopArticle* article)
{
    MZRPlaceholderImageView::updateSubviewsWithArticle(article);
    authorLabel()->setText(article ? article->medium() : QString());
}
