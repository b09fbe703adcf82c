#include "ui/CollectionReusableView.h"

#include "ui/CollectionViewLayoutAttributes.h"

namespace platform::ui {

CollectionReusableView::CollectionReusableView(const QRectF& frame)
    : View(frame)
{
}

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes)
{
    Q_UNUSED(attributes);
}

} // namespace platform::ui
