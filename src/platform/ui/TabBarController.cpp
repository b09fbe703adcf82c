/*
 * Shows one of a list of screens with a tab bar below it, and gathers the tabs that do not fit
 * under a More tab. m_controllers holds the order, m_selected the chosen tab and m_displayed the
 * screen in the view, which is the More navigation controller when the chosen tab is an overflow
 * one. Such a tab lends its screens to the More stack in moveIntoMore() and gets them back in
 * returnFromMore() or morePopped(). Rearranging works on a copy of the order, which
 * endCustomizingTabBar() puts into effect.
 */
#include "ui/TabBarController.h"

#include "foundation/Device.h"
#include "ui/MoreListViewController.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "ui/TabBarControllerDelegate.h"
#include "ui/TabBarCustomizeView.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

#include <QPainter>

namespace platform::ui {

namespace {

// Three dots, drawn as a template so the bar tints it like the other icons.
Image moreImage()
{
    // The bitmap is larger by the scale and the painter is scaled to match, so the dots below are
    // placed in points: at scale 2 the image is 60 by 60 pixels.
    const double scale = Device::scale();
    QImage image(QSize(30, 30) * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const double x : {7.0, 15.0, 23.0})
        painter.drawEllipse(QPointF(x, 15), 2.5, 2.5);
    painter.end();
    return Image(image, scale, Image::RenderingMode::AlwaysTemplate);
}

} // namespace

TabBarController::TabBarController(QObject* parent) : ViewController(parent) {}

TabBarController::~TabBarController()
{
    // A stack lent to the More list goes home first, so that each screen is deleted by
    // its own tab.
    returnFromMore();
}

int TabBarController::maximumNumberOfItems() { return Device::isPad() ? kMaxPadItems : kMaxPhoneItems; }

QList<ViewController*> TabBarController::viewControllers() const
{
    // While the user rearranges, callers get the order being made, though the bar still shows the
    // old one.
    return m_customizing ? m_customOrder : m_controllers;
}

bool TabBarController::isOverflowing() const { return m_controllers.size() > maximumNumberOfItems(); }

QList<ViewController*> TabBarController::barControllers() const
{
    // More takes the last place itself. If the maximum were 5, seven tabs would give four in the
    // bar and three under More, while exactly five would all fit without it.
    return isOverflowing() ? m_controllers.mid(0, maximumNumberOfItems() - 1) : m_controllers;
}

QList<ViewController*> TabBarController::overflowControllers() const
{
    return isOverflowing() ? m_controllers.mid(maximumNumberOfItems() - 1) : QList<ViewController*>();
}

ViewController* TabBarController::displayedController() const
{
    if (!m_selected)
        return nullptr;
    // An overflow tab is not put in the view itself, as its screens are shown inside the More
    // stack.
    if (m_selected == m_more || overflowControllers().contains(m_selected))
        return m_more;
    return m_selected;
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    // Rearranging has to end first: ending it later would put the old order back over the new
    // list, with tabs that may be deleted by then.
    if (m_customizing)
        endCustomizingTabBar();
    ViewController* before = m_selected;
    // Lent screens go home before tabs are dropped, so that they leave with the tab they belong
    // to.
    returnFromMore();

    QList<ViewController*> tabs;
    for (ViewController* controller : controllers) {
        // Null, this controller, the More controller and repeats are dropped: [a, null, b, a]
        // becomes [a, b].
        if (controller && controller != this && controller != m_more && !tabs.contains(controller))
            tabs.append(controller);
    }
    // Tabs missing from the new list are detached and deleted once the event loop runs, so a
    // caller must not go on using them. The one on screen first goes through a transition to
    // nothing.
    for (ViewController* old : std::as_const(m_controllers)) {
        if (tabs.contains(old))
            continue;
        if (old == m_displayed) {
            transition(old, nullptr, false, [old] {
                if (old->isViewLoaded())
                    old->view()->removeFromSuperview();
            });
            m_displayed = nullptr;
        }
        old->removeFromParentViewController();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_controllers = tabs;
    for (ViewController* controller : tabs)
        addChildViewController(controller);

    // The selection stays if its tab is still there, or if it is the More list and that is still
    // needed. Otherwise the first tab is chosen, or none when the list is empty.
    const bool keep = m_selected && (tabs.contains(m_selected) || (m_selected == m_more && isOverflowing()));
    if (!keep)
        m_selected = tabs.value(0);
    updateTabBar();
    updateMoreList();
    showSelected();
    // The old selection may be a tab just removed; deleteLater() keeps it alive while listeners
    // handle this signal.
    if (before != m_selected)
        Q_EMIT selectedViewControllerChanged(before, m_selected);

    // A new list makes all its tabs customisable again, so a narrower choice has to be set after
    // the tabs, not before.
    setCustomizableViewControllers(tabs);
}

void TabBarController::setCustomizableViewControllers(const QList<ViewController*>& controllers)
{
    m_customizable.clear();
    for (ViewController* controller : controllers)
        m_customizable.append(controller);
    updateMoreList();
}

QList<ViewController*> TabBarController::customizableViewControllers() const
{
    QList<ViewController*> controllers;
    for (const QPointer<ViewController>& controller : m_customizable) {
        if (controller)
            controllers.append(controller);
    }
    return controllers;
}

void TabBarController::setSelectedViewController(ViewController* controller) { select(controller, false); }

// -1 when nothing is selected and also while the More list itself is, as that is not one of the
// tabs.
int TabBarController::selectedIndex() const { return int(m_controllers.indexOf(m_selected.data())); }

void TabBarController::setSelectedIndex(int index)
{
    if (index >= 0 && index < m_controllers.size())
        select(m_controllers.at(index), false);
}

// Null and controllers that are not tabs are ignored. Only a choice by the user reaches the
// delegate and can count as a second tap; one made in code gives just the change signal.
void TabBarController::select(ViewController* controller, bool byUser)
{
    if (!controller)
        return;
    if (controller == m_more) {
        if (!isOverflowing())
            return;
        // Back to the list, taking the tab shown there home (which signals the change).
        if (m_shownInMore)
            m_more->popToRootViewController(false);
    }
    // Read only after the pop above: morePopped() may have moved the selection to More and
    // signalled that already, and an older value would signal it twice.
    ViewController* before = m_selected;
    // Tapping the selected tab again takes a navigation controller back to its root and is
    // reported by its own signal, not as a change.
    if (byUser && controller == before && controller != m_more) {
        if (auto* navigation = qobject_cast<NavigationController*>(controller))
            navigation->popToRootViewController(false);
        Q_EMIT selectedViewControllerTappedAgain(controller);
        if (m_delegate)
            m_delegate->didSelectViewController(*this, controller);
        return;
    }
    if (controller == m_more) {
        m_selected = m_more;
    } else {
        if (!m_controllers.contains(controller))
            return;
        // Only one tab at a time can use the More stack, so another tab's screens go home first.
        if (m_shownInMore && m_shownInMore != controller)
            returnFromMore();
        m_selected = controller;
    }
    showSelected();
    if (before != m_selected)
        Q_EMIT selectedViewControllerChanged(before, m_selected);
    if (byUser && m_delegate)
        m_delegate->didSelectViewController(*this, controller);
}

void TabBarController::showSelected()
{
    // Screens are lent only once: a tab already in the More stack is left as it is.
    if (m_selected && m_selected != m_more && m_shownInMore != m_selected
        && overflowControllers().contains(m_selected))
        moveIntoMore(m_selected);

    ViewController* shown = displayedController();
    if (m_tabBar) {
        TabBarItem* item = shown ? shown->tabBarItem() : nullptr;
        m_tabBar->setSelectedItem(item);
    }
    // Going from one overflow tab to another ends here, since More stays on screen and only its
    // stack has changed.
    if (!isViewLoaded() || shown == m_displayed)
        return;

    View* container = view();
    ViewController* previous = m_displayed;
    const QRectF contentFrame(0, 0, container->bounds().width(),
                              container->bounds().height() - m_tabBar->frame().height());
    // A tab away while the window turned kept its old size: it has the new one before it
    // hears it will appear, as what it reads then is laid out for it.
    if (shown && shown->isViewLoaded())
        shown->view()->setFrame(contentFrame);
    transition(previous, shown, false, [&] {
        // The view is removed only while it is still in this container, as it may have been moved
        // elsewhere since.
        if (previous && previous->isViewLoaded() && previous->view()->superview() == container)
            previous->view()->removeFromSuperview();
        if (shown) {
            View* content = shown->view();
            content->setFrame(contentFrame);
            content->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
            // Index 0 puts the screen beneath the tab bar and the rearranging view.
            container->insertSubview(content, 0);
        }
    });
    m_displayed = shown;
}

void TabBarController::moveIntoMore(ViewController* controller)
{
    NavigationController* more = moreNavigationController();
    if (more->viewControllers().size() > 1)
        returnFromMore();
    m_shownInMore = controller;
    // A navigation controller lends its whole stack, making More's [list, root, ..., top], and is
    // told which controller hosts it. Any other screen is pushed itself.
    if (auto* navigation = qobject_cast<NavigationController*>(controller)) {
        const QList<ViewController*> stack = navigation->takeViewControllers();
        navigation->setHostNavigationController(more, stack.value(0));
        more->appendViewControllers(stack);
    } else
        more->appendViewControllers({controller});
}

void TabBarController::returnFromMore()
{
    // With nothing above the list there is nothing to give back, but a leftover owner is still
    // forgotten.
    if (!m_more || m_more->viewControllers().size() <= 1) {
        m_shownInMore = nullptr;
        return;
    }
    ViewController* owner = m_shownInMore;
    // Cleared before the stack is touched, so that morePopped() returns at once should it be
    // called meanwhile.
    m_shownInMore = nullptr;
    // The stack is taken whole and the list put back alone: from [list, a, b], More keeps [list]
    // while a and b go on to their owner.
    QList<ViewController*> stack = m_more->takeViewControllers();
    ViewController* list = stack.takeFirst();
    m_more->appendViewControllers({list});
    if (auto* navigation = qobject_cast<NavigationController*>(owner)) {
        navigation->setHostNavigationController(nullptr, nullptr);
        navigation->appendViewControllers(stack);
        return;
    }
    for (ViewController* controller : std::as_const(stack)) {
        if (controller == owner) {
            addChildViewController(controller);
        } else {
            // Screens the tab pushed over itself have no home without the More stack.
            controller->deleteLater();
        }
    }
}

void TabBarController::morePopped(const QList<ViewController*>& removed)
{
    // Going back only part of the way, say from [list, a, b] to [list, a], leaves the tab lent; it
    // returns home only when the list is alone.
    if (!m_shownInMore || m_more->viewControllers().size() != 1)
        return;
    ViewController* owner = m_shownInMore;
    m_shownInMore = nullptr;
    // Taking the screens over before the event loop runs keeps them alive. Going back
    // to the list discards what was pushed above the tab's root screen, which returns.
    if (auto* navigation = qobject_cast<NavigationController*>(owner)) {
        navigation->setHostNavigationController(nullptr, nullptr);
        if (!removed.isEmpty())
            navigation->appendViewControllers({removed.first()});
    }
    else if (removed.contains(owner))
        addChildViewController(owner);

    // The user now sees the list, so the selection follows from the tab to More.
    if (m_selected == owner) {
        m_selected = m_more;
        showSelected();
        Q_EMIT selectedViewControllerChanged(owner, m_more);
    }
}

TabBar* TabBarController::tabBar()
{
    // The bar is created in loadView(), so the view has to be loaded before it can be returned.
    view();
    return m_tabBar;
}

NavigationController* TabBarController::moreNavigationController()
{
    // Made on first need and then kept, even if the tabs later fit in the bar again.
    if (!m_more) {
        m_moreList = new MoreListViewController;
        m_more = new NavigationController(m_moreList);
        addChildViewController(m_more);
        m_more->tabBarItem()->setTitle(kMoreTitle);
        m_more->tabBarItem()->setImage(moreImage());
        connect(m_moreList, &MoreListViewController::rowSelected, this,
                [this](ViewController* controller) { select(controller, true); });
        connect(m_more, &NavigationController::viewControllersRemoved, this, &TabBarController::morePopped);
        // The list is filled here because updateMoreList() does nothing before it exists.
        updateMoreList();
    }
    return m_more;
}

void TabBarController::updateTabBar()
{
    // Before the view is loaded there is no bar to fill; loadView() calls this again.
    if (!m_tabBar)
        return;
    QList<TabBarItem*> items;
    for (ViewController* controller : barControllers())
        items.append(controller->tabBarItem());
    if (isOverflowing())
        items.append(moreNavigationController()->tabBarItem());
    m_tabBar->setItems(items);
    ViewController* shown = displayedController();
    m_tabBar->setSelectedItem(shown ? shown->tabBarItem() : nullptr);
}

void TabBarController::updateMoreList()
{
    if (!m_moreList)
        return;
    m_moreList->setViewControllers(overflowControllers());
    // The list offers editing only while there is a tab that may be moved.
    if (customizableViewControllers().isEmpty())
        m_moreList->setEditAction({});
    else
        m_moreList->setEditAction([this] { beginCustomizingTabBar(); });
}

void TabBarController::itemTapped(TabBarItem* item)
{
    // More's item belongs to none of the tabs in the bar, so it is matched apart from them.
    if (m_more && isOverflowing() && item == m_more->tabBarItem()) {
        select(m_more, true);
        return;
    }
    for (ViewController* controller : barControllers()) {
        if (controller->tabBarItem() == item) {
            select(controller, true);
            return;
        }
    }
}

// --- Rearranging ------------------------------------------------------------------------

void TabBarController::beginCustomizingTabBar()
{
    if (m_customizing)
        return;
    View* container = view();
    m_customizing = true;
    // Changes go to the first copy, while the second keeps the starting order to tell at the end
    // whether anything moved.
    m_customOrder = m_controllers;
    m_orderAtBegin = m_controllers;
    if (m_delegate)
        m_delegate->willBeginCustomizingViewControllers(*this, m_customOrder);

    m_customizeView = new TabBarCustomizeView(container->bounds());
    m_customizeView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    connect(m_customizeView, &TabBarCustomizeView::doneTapped, this, &TabBarController::endCustomizingTabBar);
    connect(m_customizeView, &TabBarCustomizeView::rowsReordered, this, [this](const QList<int>& previous) {
        QList<ViewController*> proposed;
        // Each entry is the old index of the row now in that place: with [a, b, c], the indexes
        // [2, 0, 1] propose [c, a, b].
        for (const int index : previous)
            proposed.append(m_customOrder.value(index));
        proposed.removeAll(nullptr);
        // An index out of range gives a null that is dropped above, so a shorter proposal is
        // refused as a whole.
        if (proposed.size() == m_customOrder.size())
            applyCustomOrder(proposed);
    });
    fillCustomizeView();
    container->addSubview(m_customizeView);
}

void TabBarController::moveCustomizableViewController(int fromIndex, int toIndex)
{
    if (!m_customizing || fromIndex < 0 || toIndex < 0 || fromIndex >= m_customOrder.size()
        || toIndex >= m_customOrder.size())
        return;
    if (!customizableViewControllers().contains(m_customOrder.at(fromIndex)))
        return;
    QList<ViewController*> proposed = m_customOrder;
    proposed.move(fromIndex, toIndex);
    applyCustomOrder(proposed);
}

void TabBarController::applyCustomOrder(const QList<ViewController*>& proposed)
{
    // Fixed tabs keep their places; the customisable ones fill the other places in the
    // proposed order.
    const QList<ViewController*> customizable = customizableViewControllers();
    // With [a, b, c, d] and b fixed, moving a to the end proposes [b, c, d, a]. The movable tabs
    // are then c, d, a, and filling the places around b gives [c, b, d, a]. The proposal must hold
    // the same customisable tabs as the current order, or takeFirst() could run out.
    QList<ViewController*> moving;
    for (ViewController* controller : proposed) {
        if (customizable.contains(controller))
            moving.append(controller);
    }
    QList<ViewController*> order;
    for (ViewController* controller : std::as_const(m_customOrder))
        order.append(customizable.contains(controller) ? moving.takeFirst() : controller);
    m_customOrder = order;
    // Refilled even after the user's own drag, as the order kept can differ from the one dropped.
    fillCustomizeView();
}

void TabBarController::fillCustomizeView()
{
    if (!m_customizeView)
        return;
    const QList<ViewController*> customizable = customizableViewControllers();
    QList<TabBarCustomizeView::Entry> entries;
    for (ViewController* controller : std::as_const(m_customOrder)) {
        TabBarItem* item = controller->tabBarItem();
        entries.append({item->image(), item->title(), customizable.contains(controller)});
    }
    m_customizeView->setEntries(entries);
}

void TabBarController::endCustomizingTabBar()
{
    if (!m_customizing)
        return;
    const bool changed = m_customOrder != m_orderAtBegin;
    // The delegate is told while the old order is still in the bar and viewControllers() returns
    // the new one.
    if (m_delegate)
        m_delegate->willEndCustomizingViewControllers(*this, m_customOrder, changed);

    ViewController* before = m_selected;
    // The new order may bring the lent tab into the bar, where it needs its own screens. If it
    // stays an overflow tab, showSelected() lends them again.
    returnFromMore();
    m_controllers = m_customOrder;
    m_customizing = false;
    m_customOrder.clear();
    if (m_selected == m_more && !isOverflowing())
        m_selected = m_controllers.value(0);
    updateTabBar();
    updateMoreList();
    showSelected();
    if (before != m_selected)
        Q_EMIT selectedViewControllerChanged(before, m_selected);

    if (m_customizeView) {
        m_customizeView->removeFromSuperview();
        // This runs from the view's own doneTapped(), so deleting it has to wait for the event
        // loop.
        m_customizeView->deleteLater();
        m_customizeView = nullptr;
    }
    if (m_delegate)
        m_delegate->didEndCustomizingViewControllers(*this, m_controllers, changed);
}

// --- View ---------------------------------------------------------------------------------

void TabBarController::loadView()
{
    const QSizeF size = Device::screenSize();
    auto* container = new View(QRectF(QPointF(), size));
    m_tabBar = new TabBar(QRectF(0, size.height() - kTabBarHeight, size.width(), kTabBarHeight));
    m_tabBar->setAutoresizingMask(View::FlexibleWidth | View::FlexibleTopMargin);
    connect(m_tabBar, &TabBar::itemTapped, this, &TabBarController::itemTapped);
    container->addSubview(m_tabBar);
    // The view has to be set before the first tab is shown, as showSelected() puts no screen in
    // place until it is loaded.
    setView(container);
    updateTabBar();
    showSelected();
}

QList<ViewController*> TabBarController::shownChildViewControllers() const
{
    if (m_displayed)
        return {m_displayed.data()};
    return {};
}

} // namespace platform::ui
