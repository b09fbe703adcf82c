#include "ui/TabBarController.h"

#include "foundation/Device.h"
#include "ui/View.h"

namespace platform::ui {

TabBarController::TabBarController(QObject* parent) : ViewController(parent) {}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    for (ViewController* old : viewControllers()) {
        if (!controllers.contains(old)) {
            old->removeFromParentViewController();
            old->deleteLater();
        }
    }
    for (ViewController* controller : controllers)
        addChildViewController(controller);
    m_selectedIndex = controllers.isEmpty() ? -1 : 0;
    showSelected();
}

void TabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= viewControllers().size() || index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    showSelected();
}

ViewController* TabBarController::selectedViewController() const
{
    return viewControllers().value(m_selectedIndex);
}

View* TabBarController::tabBar()
{
    view();
    return m_tabBar;
}

void TabBarController::loadView()
{
    const QSizeF size = Device::screenSize();
    auto* container = new View(QRectF(QPointF(), size));
    m_tabBar = new View(QRectF(0, size.height() - kTabBarHeight, size.width(), kTabBarHeight));
    m_tabBar->setAutoresizingMask(View::FlexibleWidth | View::FlexibleTopMargin);
    container->addSubview(m_tabBar);
    setView(container);
}

void TabBarController::viewDidLoad() { showSelected(); }

void TabBarController::showSelected()
{
    if (!isViewLoaded())
        return;
    View* container = view();
    for (ViewController* controller : viewControllers()) {
        if (controller->isViewLoaded() && controller->view()->superview() == container)
            controller->view()->removeFromSuperview();
    }
    if (ViewController* selected = selectedViewController()) {
        View* content = selected->view();
        const QRectF bounds = container->bounds();
        content->setFrame(QRectF(0, 0, bounds.width(), bounds.height() - m_tabBar->frame().height()));
        content->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        container->insertSubview(content, 0);
    }
}

} // namespace platform::ui
