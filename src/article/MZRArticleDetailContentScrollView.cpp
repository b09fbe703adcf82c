/*
 * Applies its fixed bounce and indicator settings once, in the constructor, so creators need not
 * configure them.
 */
#include "MZRArticleDetailContentScrollView.h"

MZRArticleDetailContentScrollView::MZRArticleDetailContentScrollView(const QRectF& frame)
    : ScrollView(frame)
{
    setAlwaysBounceVertical(true);
    setAlwaysBounceHorizontal(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(true);
}
