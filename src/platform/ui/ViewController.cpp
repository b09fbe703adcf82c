#include "ui/ViewController.h"

#include "foundation/Device.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

namespace platform::ui {

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController()
{
    delete m_view.data();
}

View* ViewController::view()
{
    if (!m_view) {
        loadView();
        if (!m_view)
            setView(new View(QRectF(QPointF(), Device::screenSize())));
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView() { setView(new View(QRectF(QPointF(), Device::screenSize()))); }

void ViewController::setView(View* view) { m_view = view; }

TabBarItem* ViewController::tabBarItem()
{
    if (!m_tabBarItem)
        m_tabBarItem = new TabBarItem(this);
    return m_tabBarItem;
}

QList<ViewController*> ViewController::childViewControllers() const
{
    QList<ViewController*> children;
    for (const QPointer<ViewController>& child : m_childViewControllers) {
        if (child)
            children.append(child);
    }
    return children;
}

void ViewController::addChildViewController(ViewController* child)
{
    if (!child || child == this || child->m_parentViewController == this)
        return;
    child->removeFromParentViewController();
    child->setParent(this);
    child->m_parentViewController = this;
    m_childViewControllers.append(child);
}

void ViewController::removeFromParentViewController()
{
    ViewController* parent = m_parentViewController;
    if (!parent)
        return;
    parent->m_childViewControllers.removeAll(QPointer<ViewController>(this));
    m_parentViewController = nullptr;
    setParent(nullptr);
    if (m_view)
        m_view->removeFromSuperview();
}

void ViewController::presentViewController(ViewController* controller, std::function<void()> completion)
{
    if (!controller || controller == this)
        return;
    if (m_presentedViewController) {
        MZR_LOG_ERROR(QStringLiteral("%1 already presents %2; not presenting %3")
                          .arg(QString::fromLatin1(metaObject()->className()),
                               QString::fromLatin1(m_presentedViewController->metaObject()->className()),
                               QString::fromLatin1(controller->metaObject()->className())));
        return;
    }
    controller->removeFromParentViewController();
    controller->setParent(this);
    m_presentedViewController = controller;
    controller->m_presentingViewController = this;

    View* root = view();
    while (View* superview = root->superview())
        root = superview;
    View* presented = controller->view();
    presented->setFrame(root->bounds());
    presented->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->addSubview(presented);

    if (completion)
        dispatchMainAsync(std::move(completion));
}

void ViewController::dismissViewController(std::function<void()> completion)
{
    ViewController* presented = m_presentedViewController;
    if (!presented) {
        if (ViewController* presenting = m_presentingViewController)
            presenting->dismissViewController(std::move(completion));
        return;
    }
    if (presented->m_presentedViewController)
        presented->dismissViewController();
    m_presentedViewController = nullptr;
    presented->m_presentingViewController = nullptr;
    if (presented->m_view)
        presented->m_view->removeFromSuperview();
    presented->deleteLater();

    if (completion)
        dispatchMainAsync(std::move(completion));
}

template <typename T>
T* ViewController::nearestAncestor() const
{
    for (ViewController* ancestor = m_parentViewController; ancestor; ancestor = ancestor->m_parentViewController) {
        if (auto* found = qobject_cast<T*>(ancestor))
            return found;
    }
    return nullptr;
}

NavigationController* ViewController::navigationController() const { return nearestAncestor<NavigationController>(); }

TabBarController* ViewController::tabBarController() const { return nearestAncestor<TabBarController>(); }

} // namespace platform::ui
