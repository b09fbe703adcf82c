/*
 * Places three white containers next to each other, with the widths taken from the interface
 * orientation and the height from the view's own bounds. The containers are made on first request
 * and added at construction; a layout pass then sets all three frames, the second and third column
 * each starting from the right edge of the one before. A caller fills the containers through their
 * accessors and leaves their frames alone, as the next layout pass would replace them.
 */
#include "MZRWebShopCategoryContainerView_iPad.h"

#include "MZRUtils.h"

#include "ui/Color.h"

using platform::Device;
using platform::ui::View;

namespace {

// The left column's distance from the left edge.
constexpr double kLeftInset = 40;

struct ColumnWidths {
    double middle;
    double right;
    double gap;
};

} // namespace

MZRWebShopCategoryContainerView_iPad::MZRWebShopCategoryContainerView_iPad(const QRectF& frame) : View(frame)
{
    setup();
}

void MZRWebShopCategoryContainerView_iPad::setup()
{
    addSubview(leftCategoryContainer());
    addSubview(middleCategoryContainer());
    addSubview(rightCategoryContainer());
}

View* MZRWebShopCategoryContainerView_iPad::makeContainer()
{
    auto* container = new View(QRectF());
    container->setBackgroundColor(platform::ui::Color::whiteColor());
    return container;
}

View* MZRWebShopCategoryContainerView_iPad::leftCategoryContainer()
{
    if (!m_leftCategoryContainer)
        m_leftCategoryContainer = makeContainer();
    return m_leftCategoryContainer;
}

View* MZRWebShopCategoryContainerView_iPad::middleCategoryContainer()
{
    if (!m_middleCategoryContainer)
        m_middleCategoryContainer = makeContainer();
    return m_middleCategoryContainer;
}

View* MZRWebShopCategoryContainerView_iPad::rightCategoryContainer()
{
    if (!m_rightCategoryContainer)
        m_rightCategoryContainer = makeContainer();
    return m_rightCategoryContainer;
}

void MZRWebShopCategoryContainerView_iPad::layoutSubviews()
{
    View::layoutSubviews();
    // The orientation, not the size: a view not yet resized for a turn lays out for it.
    layoutSubviewsWithInterfaceOrientation(MZRUtils::currentDeviceInterfaceOrientation());
}

void MZRWebShopCategoryContainerView_iPad::layoutSubviewsWithInterfaceOrientation(Device::InterfaceOrientation orientation)
{
    const bool landscape = orientation == Device::InterfaceOrientation::LandscapeLeft
        || orientation == Device::InterfaceOrientation::LandscapeRight;
    // Landscape gives left 40 to 250, middle 285 to 595 and right 630 to 940. Portrait gives
    // middle 250 to 680 and a right column at 680 with no width, so it stays a subview but takes
    // no room.
    const ColumnWidths widths = landscape ? ColumnWidths{310, 310, 35} : ColumnWidths{430, 0, 0};
    const double height = bounds().height();
    const QRectF left(kLeftInset, 0, kMZRMainCategoriesContainerWidth, height);
    const QRectF middle(left.right() + widths.gap, 0, widths.middle, height);
    const QRectF right(middle.right() + widths.gap, 0, widths.right, height);
    leftCategoryContainer()->setFrame(left);
    middleCategoryContainer()->setFrame(middle);
    rightCategoryContainer()->setFrame(right);
}
