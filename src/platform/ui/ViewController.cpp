/*
 * Runs a screen through its life: its view is made on first request, appearance and size calls
 * travel down the tree of shown children and the presented screen, and presented screens are put
 * over the topmost view and taken away again. Presenting and dismissing have two paths, an
 * immediate one through transition() and an animated one, where a context's callback does the
 * closing steps later. The links between parent, child, presenter and presented screen carry all
 * of this, together with the appearance state that lets a "did" call through only after its "will"
 * call. Two flags, being presented and being dismissed, keep requests made during an animation in
 * order. Values can also be set and read by the names of declared Qt properties.
 */
#include "ui/ViewController.h"

#include "foundation/Device.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PopoverPresentationController.h"
#include "ui/PresentationContainerView.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"
#include "ui/ViewControllerAnimatedTransitioning.h"
#include "ui/ViewControllerContextTransitioning.h"
#include "ui/ViewControllerTransitioningDelegate.h"

#include <QMetaProperty>

namespace platform::ui {

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController()
{
    // Deleting null does nothing, so a screen whose view was never loaded or that was never
    // presented passes through here too.
    delete m_view.data();
    // A sheet's backdrop does not outlive its screen.
    delete m_presentationContainer.data();
    delete m_customContainer.data();
}

// Loads on first use. The pointer is set before viewDidLoad runs, so view() called from there
// returns the new view; a loadView that calls view() before setView would start the load again, as
// the pointer is still null.
View* ViewController::view()
{
    if (!m_view) {
        loadView();
        // A loadView that sets nothing still ends with a plain view of screen size, so viewDidLoad
        // has something to work on.
        if (!m_view)
            setView(new View(QRectF(QPointF(), Device::screenSize())));
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView() { setView(new View(QRectF(QPointF(), Device::screenSize()))); }

namespace {
// The value under this key is written and read as QPointer<QObject>; the two types must stay the
// same, as QVariant answers a type it cannot convert with an empty value.
const QString kOwningViewControllerKey = QStringLiteral("platform.ui.owningViewController");

} // namespace

// Keys go to the focused widget whatever lies over it: what a presentation covers gives up
// the focus, or the arrow keys and Return would act on a screen nobody sees. A popover
// covers nothing of its anchor: the field typed into keeps its suggestions' keys; a page
// around the anchor is covered all the same.
void ViewController::takeFocusFromWhatIsCovered(View* root, const View* presentation)
{
    // The widget that holds or would get the focus in the window of root, which may be null.
    QWidget* focused = root->focusWidget();
    if (!focused || focused == presentation || presentation->isAncestorOf(focused))
        return;
    // This runs on the presented screen, so the style and the anchor are those of the popover
    // itself. The style is the adapted one: a popover that falls back to full screen does take the
    // focus from its anchor.
    if (adaptivePresentationStyle() == ModalPresentationStyle::Popover && m_popoverPresentationController) {
        const View* anchor = m_popoverPresentationController->sourceView();
        if (anchor && (anchor == focused || anchor->isAncestorOf(focused)))
            return;
    }
    // Kept on the presented screen, not on its presenter, so in a pile of presentations each gives
    // back what it took itself.
    m_focusBeforePresentation = focused;
    focused->clearFocus();
}

void ViewController::giveBackTheFocus()
{
    // The member is emptied as it is read, so the focus is given back once at most; a widget
    // deleted meanwhile reads as null.
    QWidget* previous = std::exchange(m_focusBeforePresentation, {}).data();
    if (!previous || !previous->isVisible())
        return;
    // Unless the keys found another home meanwhile (a field the user clicked).
    const QWidget* now = previous->window()->focusWidget();
    // A hidden focus widget does not count as a new home, as the keys would be lost there.
    if (now && now->isVisible())
        return;
    previous->setFocus(Qt::OtherFocusReason);
}

// The former view is neither deleted nor taken out of its superview, and it keeps its mark;
// viewControllerForView sorts such stale marks out. Setting null makes the next view() load again.
void ViewController::setView(View* view)
{
    m_view = view;
    if (view)
        view->setAssociatedValue(kOwningViewControllerKey, QVariant::fromValue(QPointer<QObject>(this)));
}

// Answers for the root view of a screen only, not for views inside it. The mark alone is not
// enough: if a screen swaps view V for W, V still names that screen, but its current view is W, so
// V answers null.
ViewController* ViewController::viewControllerForView(const View* view)
{
    if (!view)
        return nullptr;
    auto* controller = qobject_cast<ViewController*>(
        view->associatedValue(kOwningViewControllerKey).value<QPointer<QObject>>().data());
    // A view handed to another controller answers the one that holds it now.
    return controller && controller->m_view == view ? controller : nullptr;
}

// Remembers the direction for endAppearanceTransition, which takes no arguments. There is room for
// one pair at a time: a second begin replaces the direction of the first.
void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    m_appearanceTransitionAppearing = appearing;
    m_appearanceTransitionAnimated = animated;
    if (appearing)
        sendWillAppear(animated);
    else
        sendWillDisappear(animated);
}

// The state check in the "did" calls still applies: if the screen started to disappear by another
// way after a begin that was appearing, the end finds the wrong state and tells nobody.
void ViewController::endAppearanceTransition()
{
    if (m_appearanceTransitionAppearing)
        sendDidAppear(m_appearanceTransitionAnimated);
    else
        sendDidDisappear(m_appearanceTransitionAnimated);
}

void ViewController::setTitle(const QString& title)
{
    m_title = title;
    // The item takes the title when it is made: a screen that names itself in its
    // constructor must not make its item before its class is complete.
    if (m_tabBarItem)
        m_tabBarItem->setTitle(title);
    // Unlike the tab item, this one is made on the spot when there is none.
    navigationItem()->setTitle(title);
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

void ViewController::setRightBarButton(const QString& title, std::function<void()> action)
{
    // The shorthand's own item goes with it (later: its action may be what runs this);
    // items of others stay theirs.
    if (m_shorthandRightItem)
        m_shorthandRightItem->deleteLater();
    // An empty title removes the button: null goes to the navigation item and the action is
    // dropped.
    auto* item = title.isEmpty() ? nullptr : new BarButtonItem(title, std::move(action));
    m_shorthandRightItem = item;
    navigationItem()->setRightBarButtonItem(item);
}

// Reads the member instead of calling navigationItem(), so asking makes no item. The answer covers
// whichever right item is set, also one that did not come from setRightBarButton.
QString ViewController::rightBarButtonTitle() const
{
    BarButtonItem* item = m_navigationItem ? m_navigationItem->rightBarButtonItem() : nullptr;
    return item ? item->title() : QString();
}

std::function<void()> ViewController::rightBarButtonAction() const
{
    BarButtonItem* item = m_navigationItem ? m_navigationItem->rightBarButtonItem() : nullptr;
    return item ? item->action() : std::function<void()>();
}

int ViewController::supportedInterfaceOrientations() const
{
    return Device::isPad() ? InterfaceOrientationMaskAll : InterfaceOrientationMaskAllButUpsideDown;
}

// --- Size changes ----------------------------------------------------------------------

void ViewController::viewWillTransitionToSize(const QSizeF& size, TransitionCoordinator& coordinator)
{
    // Shown children hear first, then the presented screen, all with the same coordinator; each
    // passes it on to its own.
    for (ViewController* child : shownChildViewControllers())
        child->viewWillTransitionToSize(size, coordinator);
    if (m_presentedViewController)
        m_presentedViewController->viewWillTransitionToSize(size, coordinator);
}

// --- Appearance ------------------------------------------------------------------------

void ViewController::sendWillAppear(bool animated)
{
    // A repeated call stops here, and with it the pass to the children and the presented screen.
    if (isAppearing())
        return;
    // The state changes before the view loads and the hook runs, so code called from either finds
    // the new state.
    m_appearance = Appearance::Appearing;
    // As on the phone platform: a screen has loaded its view before it hears it will appear.
    view();
    viewWillAppear(animated);
    // The list is asked for after the hook, so children that viewWillAppear added or switched are
    // the ones told. The parent always hears before them.
    for (ViewController* child : shownChildViewControllers())
        child->sendWillAppear(animated);
    if (m_presentedViewController)
        m_presentedViewController->sendWillAppear(animated);
}

void ViewController::sendDidAppear(bool animated)
{
    // Only a screen still on its way in gets this. If sendWillDisappear came in between, the state
    // is Disappearing and the late call is dropped.
    if (m_appearance != Appearance::Appearing)
        return;
    // Set before the hook: a nested sendDidAppear from viewDidAppear finds Appeared and returns.
    m_appearance = Appearance::Appeared;
    viewDidAppear(animated);
    for (ViewController* child : shownChildViewControllers())
        child->sendDidAppear(animated);
    if (m_presentedViewController)
        m_presentedViewController->sendDidAppear(animated);
}

void ViewController::sendWillDisappear(bool animated)
{
    if (!isAppearing())
        return;
    m_appearance = Appearance::Disappearing;
    viewWillDisappear(animated);
    for (ViewController* child : shownChildViewControllers())
        child->sendWillDisappear(animated);
    if (m_presentedViewController)
        m_presentedViewController->sendWillDisappear(animated);
}

void ViewController::sendDidDisappear(bool animated)
{
    // Needs the matching sendWillDisappear first; a screen that was turned back to appearing
    // meanwhile does not hear that it is gone.
    if (m_appearance != Appearance::Disappearing)
        return;
    m_appearance = Appearance::Disappeared;
    viewDidDisappear(animated);
    for (ViewController* child : shownChildViewControllers())
        child->sendDidDisappear(animated);
    if (m_presentedViewController)
        m_presentedViewController->sendDidDisappear(animated);
}

// The form for a container that switches children. With this screen out of sight, or with the same
// child on both sides, the swap still runs but no appearance calls are sent.
void ViewController::transition(ViewController* from, ViewController* to, bool animated,
                                const std::function<void()>& swap)
{
    transition(isAppearing() && from != to, from, to, animated, swap);
}

// The order is fixed: will disappear, will appear, swap, did disappear, did appear. So both
// screens hear the "will" calls with the old views in place and the "did" calls with the new ones.
// Either screen may be null.
void ViewController::transition(bool visible, ViewController* from, ViewController* to, bool animated,
                                const std::function<void()>& swap)
{
    // Guarded, as each hook and the swap run foreign code that may delete one of the two screens;
    // a deleted one is skipped from then on.
    QPointer<ViewController> leaving = from;
    QPointer<ViewController> coming = to;
    if (visible && leaving)
        leaving->sendWillDisappear(animated);
    if (visible && coming)
        coming->sendWillAppear(animated);
    if (swap)
        swap();
    if (visible && leaving)
        leaving->sendDidDisappear(animated);
    if (visible && coming)
        coming->sendDidAppear(animated);
}

// --- Values by key -----------------------------------------------------------------------

namespace {
// Only properties that screens declare: QObject's own (objectName) are no key.
int declaredPropertyIndex(const QMetaObject* metaObject, const QString& key)
{
    // Qt numbers properties from the base class up, so those of QObject come first. With
    // objectName at 0 and a count of 1, objectName gives -1 here, the same as an unknown key, and
    // declared properties start at 1.
    const int index = metaObject->indexOfProperty(key.toUtf8().constData());
    return index >= QObject::staticMetaObject.propertyCount() ? index : -1;
}
} // namespace

// A read-only property is treated like an unknown key. For a writable one the result is that of
// the write, which is false when the value cannot be converted to the property's type. Dynamic
// properties are not found, as the lookup goes through the meta object.
bool ViewController::setValueForKey(const QString& key, const QVariant& value)
{
    const int index = declaredPropertyIndex(metaObject(), key);
    if (index >= 0 && metaObject()->property(index).isWritable())
        return metaObject()->property(index).write(this, value);
    return setValueForUndefinedKey(key, value);
}

QVariant ViewController::valueForKey(const QString& key) const
{
    const int index = declaredPropertyIndex(metaObject(), key);
    if (index >= 0 && metaObject()->property(index).isReadable())
        return metaObject()->property(index).read(this);
    return valueForUndefinedKey(key);
}

// Goes through the map in the order of its keys, not of insertion, so setters must not depend on
// each other's order. A key that fails does not stop the rest, and its result is not reported.
void ViewController::setValuesForKeysWithDictionary(const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setValueForKey(it.key(), it.value());
}

bool ViewController::setValueForUndefinedKey(const QString& key, const QVariant& value)
{
    Q_UNUSED(value);
    MZR_LOG_ERROR(QStringLiteral("%1 is not key value coding-compliant for the key %2")
                      .arg(QString::fromLatin1(metaObject()->className()), key));
    return false;
}

QVariant ViewController::valueForUndefinedKey(const QString& key) const
{
    MZR_LOG_ERROR(QStringLiteral("%1 is not key value coding-compliant for the key %2")
                      .arg(QString::fromLatin1(metaObject()->className()), key));
    return {};
}

TabBarItem* ViewController::tabBarItem()
{
    // Takes over a title set earlier; from then on setTitle keeps the item up to date.
    if (!m_tabBarItem) {
        m_tabBarItem = new TabBarItem(this);
        m_tabBarItem->setTitle(m_title);
    }
    return m_tabBarItem;
}

// Builds a new list without the children that were deleted meanwhile, so callers can add or remove
// children while they go through it.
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
    // A child already here keeps its place in the list.
    if (!child || child == this || child->m_parentViewController == this)
        return;
    // Must come before the new links: it clears the Qt parent, the parent link and the view's
    // superview, and would undo them if it ran later.
    child->removeFromParentViewController();
    child->setParent(this);
    child->m_parentViewController = this;
    m_childViewControllers.append(child);
}

// Afterwards the screen has no Qt parent, so whoever calls this is responsible for its deletion. A
// screen without a parent controller is left as it is, view and Qt parent included.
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

// Links without taking over: the Qt parent and the view stay untouched, so the child is not
// deleted with this screen. The link is enough for calls that walk the tree, such as
// navigationController(). A child that has a parent already is refused.
void ViewController::linkShownChildViewController(ViewController* child)
{
    if (!child || child == this || child->m_parentViewController)
        return;
    child->m_parentViewController = this;
    m_childViewControllers.append(child);
}

// Undoes the link alone; unlike removeFromParentViewController it leaves the Qt parent and the
// view in place.
void ViewController::unlinkShownChildViewController(ViewController* child)
{
    if (!child || child->m_parentViewController != this)
        return;
    m_childViewControllers.removeAll(QPointer<ViewController>(child));
    child->m_parentViewController = nullptr;
}

void ViewController::presentViewController(ViewController* controller, std::function<void()> completion)
{
    if (!controller || controller == this)
        return;
    // One presentation at a time: a second request is logged and refused, and its completion is
    // not called.
    if (m_presentedViewController) {
        MZR_LOG_ERROR(QStringLiteral("%1 already presents %2; not presenting %3")
                          .arg(QString::fromLatin1(metaObject()->className()),
                               QString::fromLatin1(m_presentedViewController->metaObject()->className()),
                               QString::fromLatin1(controller->metaObject()->className())));
        return;
    }
    controller->removeFromParentViewController();
    // The presenter owns what it presents until finishDismissal.
    controller->setParent(this);
    m_presentedViewController = controller;
    controller->m_presentingViewController = this;

    // A screen below the top of a stack has its view out of the window: it presents over
    // what the outermost screen holding it shows, as the phone platform's window does, and
    // the presented screen appears when that one is shown.
    ViewController* outermost = this;
    // Follows parent links only. From a presented screen this ends at the root of that
    // presentation, and the climb through the superviews below then reaches the common top view,
    // so a further presentation lies over the earlier one.
    while (outermost->m_parentViewController)
        outermost = outermost->m_parentViewController;
    View* root = outermost->view();
    while (View* superview = root->superview())
        root = superview;
    // A delegate that gives no animator is no failure: the screen is then shown at once by the
    // steps below.
    if (controller->m_modalPresentationStyle == ModalPresentationStyle::Custom && controller->m_transitioningDelegate) {
        if (auto animator = controller->m_transitioningDelegate->animationControllerForPresentedController(
                *controller, *this, *this)) {
            presentWithAnimator(controller, root, std::move(animator), std::move(completion));
            return;
        }
    }
    View* presented = controller->view();
    View* shown = controller->makePresentationContainer(presented);
    shown->setFrame(root->bounds());
    shown->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    // The outermost screen decides whether the appearance calls are sent now. If it is out of
    // sight, only the block runs, and sendWillAppear passes the call on to the presented screen
    // later.
    transition(outermost->isAppearing(), nullptr, controller, false, [&] {
        root->addSubview(shown);
        // The views are in place, the focus moved and the layout done before the presented screen
        // hears viewDidAppear.
        controller->takeFocusFromWhatIsCovered(root, shown);
        shown->layoutIfNeeded();
    });
    NotificationCenter::defaultCenter().post(ViewControllerDidPresentNotification, this);

    // Queued, so the caller's code after this call runs before the completion.
    if (completion)
        dispatchMainAsync(std::move(completion));
}

// Tells whether the presenter is hidden entirely. Sheets and popovers fill the screen on a phone:
// PageSheet gives true there and false on a pad.
bool ViewController::coversPresenter() const
{
    switch (m_modalPresentationStyle) {
    case ModalPresentationStyle::FullScreen:
    case ModalPresentationStyle::CurrentContext:
        return true;
    case ModalPresentationStyle::PageSheet:
    case ModalPresentationStyle::FormSheet:
    case ModalPresentationStyle::Popover:
        return !Device::isPad();
    case ModalPresentationStyle::Custom:
    case ModalPresentationStyle::OverFullScreen:
    case ModalPresentationStyle::OverCurrentContext:
        return false;
    }
    return false;
}

namespace {

// What a screen presents goes with it, and so does what the screens it shows present (a
// screen pushed onto a presented stack may present one of its own).
void dismissPresentationsInside(ViewController* screen)
{
    // The check is needed: with nothing presented, dismissViewController would climb to the
    // presentation this screen is part of and start on the one being dismissed again.
    if (screen->presentedViewController())
        screen->dismissViewController();
    for (ViewController* child : screen->childViewControllers())
        dismissPresentationsInside(child);
}

} // namespace

void ViewController::dismissViewController(std::function<void()> completion)
{
    ViewController* presented = m_presentedViewController;
    if (!presented) {
        // Nothing presented here: the presentation this screen is part of goes, as the
        // phone platform does for the root of a presented navigation stack (its Done
        // button) or any screen inside a presented container. Outside every presentation
        // nothing happens.
        if (ViewController* presenting = presentingViewController())
            presenting->dismissViewController(std::move(completion));
        return;
    }
    // Already on its way out: the request is dropped together with its completion.
    if (presented->m_beingDismissed)
        return;
    // A dismissal asked for during the presentation's animation follows its end; one
    // asked for again meanwhile is the same dismissal, with each completion.
    if (presented->m_beingPresented) {
        // Chains the completions in the order of the calls. Two requests with A and B during the
        // animation leave one function that runs A, then B.
        presented->m_completionAfterPresentation = [earlier = std::move(presented->m_completionAfterPresentation),
                                                    completion = std::move(completion)] {
            if (earlier)
                earlier();
            if (completion)
                completion();
        };
        // Replaced by each request, which loses nothing: the completions are read from the
        // presented screen when this runs, and taken out so that they run once.
        presented->m_dismissalAfterPresentation = [self = QPointer<ViewController>(this),
                                                   presented = QPointer<ViewController>(presented)] {
            if (self && presented)
                self->dismissViewController(std::exchange(presented->m_completionAfterPresentation, {}));
        };
        return;
    }
    // From the inside out: whatever lies over the presented screen goes before the screen itself.
    // Each nested dismissal repeats this for its own.
    dismissPresentationsInside(presented);
    // The container is set by presentWithAnimator alone, so a screen that was shown without an
    // animator also leaves without one.
    if (presented->m_customContainer && presented->m_transitioningDelegate) {
        if (auto animator = presented->m_transitioningDelegate->animationControllerForDismissedController(*presented)) {
            dismissWithAnimator(presented, std::move(animator), std::move(completion));
            return;
        }
    }
    // Told as it was shown: a screen presented by one below the top of a stack appeared
    // while its presenter did not.
    QPointer<ViewController> leaving = presented;
    transition(presented->isAppearing(), presented, nullptr, false, [&] {
        // Gone in its own disappearance calls: nothing of it is left to take away.
        if (!leaving)
            return;
        if (presented->m_view)
            presented->m_view->removeFromSuperview();
        if (PresentationContainerView* container = presented->m_presentationContainer) {
            // Out of sight at once but deleted later, as a tap outside a popover gets here from a
            // handler set on this container.
            container->removeFromSuperview();
            container->deleteLater();
        }
        // Reached when the screen came with an animator but the delegate gives none for the way
        // out.
        if (View* custom = presented->m_customContainer) {
            custom->removeFromSuperview();
            custom->deleteLater();
        }
    });
    // The completion is queued before the screen's deletion: it runs while the screen still
    // exists (an alert's action handler, a picker telling of its closing), as the event loop
    // takes both in the order they came.
    if (completion)
        dispatchMainAsync(std::move(completion));
    // The hooks may have deleted the screen; then there is nothing left to unlink or delete.
    if (leaving)
        finishDismissal(presented);
}

// Looks at this screen first, then up through its parents. For the root of a navigation stack
// presented by P, the root has no presenter of its own but the stack has, so the answer is P.
ViewController* ViewController::presentingViewController() const
{
    for (const ViewController* inside = this; inside; inside = inside->m_parentViewController) {
        if (inside->m_presentingViewController)
            return inside->m_presentingViewController;
    }
    return nullptr;
}

void ViewController::finishDismissal(ViewController* presented)
{
    // With both links cleared, this screen can present again.
    m_presentedViewController = nullptr;
    presented->m_presentingViewController = nullptr;
    presented->giveBackTheFocus();
    // A kept screen is released from its presenter, so it outlives it and belongs to whoever holds
    // it. Any other is deleted from the event loop, not here, as its own code may be what asked
    // for the dismissal.
    if (presented->m_keptAfterDismissal)
        presented->setParent(nullptr);
    else
        presented->deleteLater();
}

void ViewController::presentWithAnimator(ViewController* controller, View* root,
                                         std::shared_ptr<ViewControllerAnimatedTransitioning> animator,
                                         std::function<void()> completion)
{
    // The animator puts the presented view into the container; the container stays as
    // the presentation's place until the dismissal.
    View* presented = controller->view();
    presented->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    auto* container = new View(root->bounds());
    container->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->addSubview(container);
    controller->takeFocusFromWhatIsCovered(root, container);
    // Besides giving access to the container, this marks the screen as shown by an animator, which
    // dismissViewController checks.
    controller->m_customContainer = container;
    // Stays set until the context's callback runs; dismissals asked for in between wait for that.
    controller->m_beingPresented = true;
    controller->beginAppearanceTransition(true, true);

    // The callback closes the presentation, whatever its bool says. If the screen was deleted
    // during the animation, nothing is left to do and the completion is not called.
    auto* context = new ViewControllerContextTransitioning(
        container, this, controller,
        [controller = QPointer<ViewController>(controller), completion = std::move(completion)](bool) {
            if (!controller)
                return;
            // Cleared before viewDidAppear, so a dismissal asked for in that hook starts directly
            // instead of waiting for an end that has already come.
            controller->m_beingPresented = false;
            controller->endAppearanceTransition();
            if (completion)
                dispatchMainAsync(completion);
            // Last, so the presentation's completion is queued before the completions of the
            // dismissal. Taken out before it is called, so it cannot run twice.
            if (auto dismissal = std::exchange(controller->m_dismissalAfterPresentation, {}))
                dismissal();
        },
        container);
    context->setPresenting(true);
    context->setFinalFrame(controller, container->bounds());
    // The animation may go on after this function returns; the context holds the animator until
    // then.
    context->keepAnimator(animator);
    // Everything above must be set by now, as an animator may finish within this call and run the
    // callback straight away.
    animator->animateTransition(*context);
}

void ViewController::dismissWithAnimator(ViewController* presented,
                                         std::shared_ptr<ViewControllerAnimatedTransitioning> animator,
                                         std::function<void()> completion)
{
    View* container = presented->m_customContainer;
    // Makes dismissViewController ignore further requests until the callback runs.
    presented->m_beingDismissed = true;
    presented->beginAppearanceTransition(false, true);
    // The roles are swapped against the presentation: the presented screen is the one leaving,
    // this one is shown again. The screen, the container and the presenter are guarded one by one,
    // as each may go during the animation; the completion is queued in any case.
    auto* context = new ViewControllerContextTransitioning(
        container, presented, this,
        [self = QPointer<ViewController>(this), presented = QPointer<ViewController>(presented),
         container = QPointer<View>(container), completion = std::move(completion)](bool) {
            if (presented) {
                presented->m_beingDismissed = false;
                presented->endAppearanceTransition();
                if (presented->m_view)
                    presented->m_view->removeFromSuperview();
            }
            if (container) {
                container->removeFromSuperview();
                container->deleteLater();
            }
            // Queued before the screen's deletion, as above.
            if (completion)
                dispatchMainAsync(completion);
            // The "did" hook has run by now and may have changed the links, so the presentation is
            // ended only if it is still the current one.
            if (self && presented && self->m_presentedViewController == presented)
                self->finishDismissal(presented);
        },
        this);
    context->keepAnimator(animator);
    animator->animateTransition(*context);
}

// Made on first request, so the caller can set the anchor before presenting. Other styles get
// null.
PopoverPresentationController* ViewController::popoverPresentationController()
{
    if (m_modalPresentationStyle != ModalPresentationStyle::Popover)
        return nullptr;
    if (!m_popoverPresentationController)
        m_popoverPresentationController = std::make_shared<PopoverPresentationController>();
    return m_popoverPresentationController.get();
}

// Turns the requested style into the one that fits the device. A popover needs a pad and an
// anchor: on a phone, or with no anchor set, it becomes full screen. Both kinds of sheet end as
// FormSheet on a pad.
ViewController::ModalPresentationStyle ViewController::adaptivePresentationStyle() const
{
    switch (m_modalPresentationStyle) {
    case ModalPresentationStyle::PageSheet:
    case ModalPresentationStyle::FormSheet:
        return Device::isPad() ? ModalPresentationStyle::FormSheet : ModalPresentationStyle::FullScreen;
    case ModalPresentationStyle::Popover:
        return Device::isPad() && m_popoverPresentationController && m_popoverPresentationController->hasAnchor()
                   ? ModalPresentationStyle::Popover
                   : ModalPresentationStyle::FullScreen;
    case ModalPresentationStyle::CurrentContext:
        return ModalPresentationStyle::FullScreen;
    case ModalPresentationStyle::OverCurrentContext:
        return ModalPresentationStyle::OverFullScreen;
    default:
        return m_modalPresentationStyle;
    }
}

// Returns the view to put over the root: the presented view itself when it fills the screen,
// otherwise a backdrop that holds it as a box.
View* ViewController::makePresentationContainer(View* presented)
{
    const ModalPresentationStyle style = adaptivePresentationStyle();
    if (style != ModalPresentationStyle::FormSheet && style != ModalPresentationStyle::Popover) {
        presented->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        return presented;
    }
    // The placement function works out the box for each area; autoresizing would change that frame
    // a second time.
    presented->setAutoresizingMask(View::AutoresizingNone);
    const bool popover = style == ModalPresentationStyle::Popover;
    auto* container = new PresentationContainerView(presented, popover ? Color::fromWhite(0, 0.15f) : Color::fromWhite(0, 0.4f));
    m_presentationContainer = container;
    QPointer<ViewController> self(this);
    // Asks for the preferred size on each call, so a later change counts at the next layout. A
    // size with a side of zero or less falls back to the default, and the area is the upper limit:
    // a sheet with no preference in an area of 500 by 800 gets 500 by 620.
    const auto size = [self, popover](const QRectF& area) {
        QSizeF wanted = self ? self->preferredContentSize() : QSizeF();
        if (wanted.isEmpty())
            wanted = popover ? QSizeF(320, 480) : QSizeF(540, 620);
        return wanted.boundedTo(area.size());
    };
    if (popover) {
        popoverPresentationController();
        // The placement function keeps its own share of the anchor, so the anchor stays valid even
        // if the screen goes first.
        const std::shared_ptr<PopoverPresentationController> anchor = m_popoverPresentationController;
        container->setPopover(anchor);
        // The box of the popover has round corners; the content follows them.
        if (presented->cornerRadius() <= 0)
            presented->setCornerRadius(13);
        presented->setClipsToBounds(true);
        container->setPlacement([size, anchor, container](const QRectF& area) {
            return anchor->placePopover(size(area), anchor->anchorRectInView(container), area);
        });
        container->setTapOutsideHandler([self] {
            // A tap that arrives after the dismissal finds no presenter and does nothing.
            if (!self || !self->m_presentingViewController)
                return;
            // Called on the popover's own screen: with nothing presented over it, the call climbs
            // to the presenter and removes the popover.
            self->dismissViewController();
            self->popoverDismissedByTapOutside();
        });
    } else {
        container->setPlacement([size](const QRectF& area) {
            // Centred in the area: the default 540 by 620 in an area of 1024 by 768 starts at 242,
            // 74.
            QRectF frame(QPointF(), size(area));
            frame.moveCenter(area.center());
            return frame;
        });
    }
    return container;
}

// Begins at the parent, so a screen never finds itself, and the innermost match wins. Presentation
// links are not followed: a presented screen does not find the navigation controller of its
// presenter.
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
