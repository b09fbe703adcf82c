#pragma once

#include "foundation/Device.h"
#include "ui/View.h"

#include <QPointer>

// The width of the main categories' column.
inline constexpr double kMZRMainCategoriesContainerWidth = 210;

// The tablet start page's three columns side by side, each a white container as high as
// this view: main categories at the left, then the chosen one's categories, and in
// landscape its subcategories at the right (zero wide in portrait). The frames follow
// the interface orientation, not this view's size; the rest of the view stays white.
class MZRWebShopCategoryContainerView_iPad : public platform::ui::View {
    Q_OBJECT

public:
    explicit MZRWebShopCategoryContainerView_iPad(const QRectF& frame = QRectF());

    platform::ui::View* leftCategoryContainer();
    platform::ui::View* middleCategoryContainer();
    platform::ui::View* rightCategoryContainer();

    void layoutSubviews() override;
    // Both landscape orientations count as landscape, anything else as portrait.
    void layoutSubviewsWithInterfaceOrientation(platform::Device::InterfaceOrientation orientation);

private:
    void setup();
    static platform::ui::View* makeContainer();

    QPointer<platform::ui::View> m_leftCategoryContainer;
    QPointer<platform::ui::View> m_middleCategoryContainer;
    QPointer<platform::ui::View> m_rightCategoryContainer;
};
