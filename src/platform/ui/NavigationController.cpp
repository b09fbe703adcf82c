#include "ui/NavigationController.h"

#include "foundation/Device.h"
#include "ui/View.h"

namespace platform::ui {

NavigationController::NavigationController(ViewController* rootViewController, QObject* parent)
    : ViewController(parent)
{
    addChildViewController(rootViewController);
}

ViewController* NavigationController::topViewController() const
{
    const QList<ViewController*> controllers = viewControllers();
    return controllers.isEmpty() ? nullptr : controllers.last();
}

void NavigationController::loadView()
{
    auto* container = new View(QRectF(QPointF(), Device::screenSize()));
    if (ViewController* top = topViewController()) {
        View* content = top->view();
        content->setFrame(container->bounds());
        content->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        container->addSubview(content);
    }
    setView(container);
}

} // namespace platform::ui
