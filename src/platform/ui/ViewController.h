#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QSizeF>

#include <functional>
#include <memory>

namespace platform::ui {

class NavigationController;
class NavigationItem;
class PopoverPresentationController;
class PresentationContainerView;
class TabBarController;
class TabBarItem;
class TransitionCoordinator;
class ViewControllerAnimatedTransitioning;
class ViewControllerTransitioningDelegate;
class View;

// Posted by a controller that has just presented another (the sender), save by a custom
// presentation's animator, which never hides its presenter. A presented screen covers its
// presenter without the presenter disappearing: a screen that must stop something when it
// is covered (a sound) listens for it.
inline const QString ViewControllerDidPresentNotification = QStringLiteral("ViewControllerDidPresentNotification");

// Holds one screen's root view and the screen's place among the others: the
// controllers contained in it, the one that contains it, and the one it presents
// modally.
//
// Appearance: containers (a navigation stack, a tab bar, the window, a presenting
// screen) send viewWillAppear/viewDidAppear when a screen starts to show and
// viewWillDisappear/viewDidDisappear when it stops, and pass them on to the screens
// they show themselves. Nothing animates, so each "will" is followed at once by its
// "did"; a screen never gets the same call twice in a row.
class ViewController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)

public:
    // Orientation masks, in the phone platform's numbering.
    enum InterfaceOrientationMask {
        InterfaceOrientationMaskPortrait = 1 << 1,
        InterfaceOrientationMaskPortraitUpsideDown = 1 << 2,
        InterfaceOrientationMaskLandscapeRight = 1 << 3,
        InterfaceOrientationMaskLandscapeLeft = 1 << 4,
        InterfaceOrientationMaskLandscape = (1 << 3) | (1 << 4),
        InterfaceOrientationMaskAllButUpsideDown = (1 << 1) | (1 << 3) | (1 << 4),
        InterfaceOrientationMaskAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4),
    };

    explicit ViewController(QObject* parent = nullptr);
    // Deletes the root view too, wherever it is shown.
    ~ViewController() override;

    // Made by loadView() on first use.
    View* view();
    bool isViewLoaded() const { return !m_view.isNull(); }

    // Also the title of the tab bar item and of the navigation bar that shows the screen.
    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // Made on first use. Virtual: a container may answer the item of a screen it holds.
    virtual TabBarItem* tabBarItem();

    // What the navigation bar shows while this screen is on top; made on first use.
    // Its title follows setTitle().
    NavigationItem* navigationItem();

    // A shorthand for one titled item on the right: replaces the right items of the
    // navigation item; an empty title removes them.
    void setRightBarButton(const QString& title, std::function<void()> action);
    // Of the outermost right item.
    QString rightBarButtonTitle() const;
    std::function<void()> rightBarButtonAction() const;

    // --- Appearance -----------------------------------------------------------------
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // Between viewWillAppear and viewWillDisappear.
    bool isAppearing() const { return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared; }

    // --- Size changes ---------------------------------------------------------------
    // The window is about to lay its screens out at `size` (it resized or turned). Sent to
    // the window's root screen; this implementation passes it on to the screens shown in
    // this one and to the presented one, so an override calls it. Work that needs the new
    // layout goes to the coordinator's alongside steps.
    virtual void viewWillTransitionToSize(const QSizeF& size, TransitionCoordinator& coordinator);

    // --- Orientation ----------------------------------------------------------------
    // Asked of the window's root screen before the window turns.
    virtual bool shouldAutorotate() const { return true; }
    // An InterfaceOrientationMask: all four on the tablet, all but upside down on the phone.
    virtual int supportedInterfaceOrientations() const;

    // --- Values by key ----------------------------------------------------------------
    // Keys are the names of Q_PROPERTY declarations of screen classes (QObject's own do
    // not count). A key without a writable (readable) property goes to
    // setValueForUndefinedKey (valueForUndefinedKey).
    bool setValueForKey(const QString& key, const QVariant& value);
    QVariant valueForKey(const QString& key) const;
    void setValuesForKeysWithDictionary(const QVariantMap& values);
    // The defaults log an error and answer false / an invalid value.
    virtual bool setValueForUndefinedKey(const QString& key, const QVariant& value);
    virtual QVariant valueForUndefinedKey(const QString& key) const;

    // --- Containment --------------------------------------------------------------
    ViewController* parentViewController() const { return m_parentViewController; }
    QList<ViewController*> childViewControllers() const;
    // Takes ownership. Placing the child's view is the container's business.
    void addChildViewController(ViewController* child);
    // Ownership goes back to the caller; the view leaves its superview.
    void removeFromParentViewController();
    // A container showing a screen that someone else owns (a pager's page) links it as
    // its child: the screen finds its navigation and tab bar controllers, while its
    // owner and its view's place stay as they are. A screen that has a parent is left
    // as it is; unlinking undoes only this container's link.
    void linkShownChildViewController(ViewController* child);
    void unlinkShownChildViewController(ViewController* child);

    // --- Modal presentation -------------------------------------------------------
    // The phone platform's numbering. All of them are overlays inside the window of the
    // presenting screen; the presenting screen stays under them and keeps appearing.
    enum class ModalPresentationStyle {
        FullScreen = 0,
        PageSheet = 1, // as a form sheet
        FormSheet = 2, // centred on the tablet over a dimmed window; full screen on the phone
        CurrentContext = 3, // as full screen
        Custom = 4, // animated by the transitioning delegate's animators, over the whole window
        OverFullScreen = 5,
        OverCurrentContext = 6, // as over full screen
        Popover = 7, // pointing at its anchor on the tablet; full screen on the phone
    };
    // As set, whatever the device makes of it.
    ModalPresentationStyle modalPresentationStyle() const { return m_modalPresentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_modalPresentationStyle = style; }
    // Asked for the animators of a presentation in the custom style; not owned. Without
    // one, or when it answers none, the screen shows and leaves at once.
    ViewControllerTransitioningDelegate* transitioningDelegate() const { return m_transitioningDelegate; }
    void setTransitioningDelegate(ViewControllerTransitioningDelegate* delegate) { m_transitioningDelegate = delegate; }
    // From the start of a presentation (dismissal) until its animation has ended.
    bool isBeingPresented() const { return m_beingPresented; }
    bool isBeingDismissed() const { return m_beingDismissed; }
    // The anchor of a popover: made on first use while the style is Popover, else null.
    PopoverPresentationController* popoverPresentationController();
    // The size a form sheet or popover gives the view; empty means the style's default
    // (a form sheet 540 x 620, a popover 320 x 480), always kept inside the window.
    virtual QSizeF preferredContentSize() const { return m_preferredContentSize; }
    void setPreferredContentSize(const QSizeF& size) { m_preferredContentSize = size; }

    // Shows the controller's view in this controller's window, in the controller's
    // presentation style, and takes ownership. A controller presents one controller at a
    // time: while it presents, a further call does nothing and the caller keeps the
    // controller. The completion runs on the main queue once the controller is shown;
    // nothing waits for it (no nested event loop).
    void presentViewController(ViewController* controller, std::function<void()> completion = {});
    // Whether its presentation hides the presenter from view: full screen, or a sheet or
    // popover on the phone (over-full-screen, custom and the tablet's sheets let it show).
    bool coversPresenter() const;
    // Sent to the presenting or the presented controller: takes the presented one
    // (and what it presents in turn) away and deletes it later. The completion runs on
    // the main queue after that.
    void dismissViewController(std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presentedViewController; }
    // A controller presented again and again (one kept for the whole process) is not
    // deleted by its dismissal: it leaves without a parent, owned by its keeper again.
    bool isKeptAfterDismissal() const { return m_keptAfterDismissal; }
    void setKeptAfterDismissal(bool kept) { m_keptAfterDismissal = kept; }
    // The screen that presented this one or, for a screen inside a presented container
    // (the root of a presented navigation stack, a screen pushed onto it), the one that
    // presented the nearest such container; none outside every presentation.
    ViewController* presentingViewController() const;

    // For a container that shows a child's view by its own means (a sheet over the
    // screen): the appearance calls of the child, "will" now and "did" at the end.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // The controller whose root view this is; nullptr for other views.
    static ViewController* viewControllerForView(const View* view);

    // The nearest containing controller of that kind.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

protected:
    // What the presentation style becomes on this device: on the phone, sheets and
    // popovers are full screen.
    virtual ModalPresentationStyle adaptivePresentationStyle() const;
    // A tap beside a popover closed it; called after the dismissal.
    virtual void popoverDismissedByTapOutside() {}

    // Makes the root view and hands it to setView(); the default is an empty view the
    // size of the screen.
    virtual void loadView();
    // After the root view is made.
    virtual void viewDidLoad() {}
    void setView(View* view);

    // For containers: the screens this one shows right now (besides a presented one),
    // to which the appearance calls are passed on.
    virtual QList<ViewController*> shownChildViewControllers() const { return {}; }
    // The appearance calls for this screen and the ones it shows; each does nothing when
    // the screen is already in that state.
    void sendWillAppear(bool animated);
    void sendDidAppear(bool animated);
    void sendWillDisappear(bool animated);
    void sendDidDisappear(bool animated);
    // Shows `to` in place of `from` (either may be null) inside this container: the
    // appearance calls around `swap`, sent only while this container shows itself.
    void transition(ViewController* from, ViewController* to, bool animated, const std::function<void()>& swap);

    friend class Window;

private:
    // The same, told when `visible` (a presentation shows over the window, whoever presents).
    static void transition(bool visible, ViewController* from, ViewController* to, bool animated,
                           const std::function<void()>& swap);

    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    template <typename T>
    T* nearestAncestor() const;
    // The presented view itself, or the backdrop it stands on for a sheet or popover.
    View* makePresentationContainer(View* presented);
    // The custom style's animated presentation and dismissal, with the animator asked of
    // the transitioning delegate.
    void presentWithAnimator(ViewController* controller, View* root,
                             std::shared_ptr<ViewControllerAnimatedTransitioning> animator,
                             std::function<void()> completion);
    void dismissWithAnimator(ViewController* presented, std::shared_ptr<ViewControllerAnimatedTransitioning> animator,
                             std::function<void()> completion);
    void finishDismissal(ViewController* presented);

    QPointer<View> m_view;
    bool m_appearanceTransitionAppearing = false;
    bool m_appearanceTransitionAnimated = false;
    QString m_title;
    TabBarItem* m_tabBarItem = nullptr;
    NavigationItem* m_navigationItem = nullptr;
    QPointer<QObject> m_shorthandRightItem;
    Appearance m_appearance = Appearance::Disappeared;
    QPointer<ViewController> m_parentViewController;
    QList<QPointer<ViewController>> m_childViewControllers;
    QPointer<ViewController> m_presentedViewController;
    QPointer<ViewController> m_presentingViewController;
    ModalPresentationStyle m_modalPresentationStyle = ModalPresentationStyle::FullScreen;
    std::shared_ptr<PopoverPresentationController> m_popoverPresentationController;
    QSizeF m_preferredContentSize;
    bool m_keptAfterDismissal = false;
    // The backdrop a sheet or popover stands on, while presented that way.
    QPointer<PresentationContainerView> m_presentationContainer;
    ViewControllerTransitioningDelegate* m_transitioningDelegate = nullptr;
    // The container a custom presentation's animator works in, kept until the dismissal.
    QPointer<View> m_customContainer;
    bool m_beingPresented = false;
    bool m_beingDismissed = false;
    std::function<void()> m_dismissalAfterPresentation;
    // The completions of the dismissals asked for meanwhile, in their order.
    std::function<void()> m_completionAfterPresentation;
    // What had the keys before this screen was presented over it; it has them again after
    // the dismissal, or the keys went nowhere.
    QPointer<QWidget> m_focusBeforePresentation;
    void takeFocusFromWhatIsCovered(View* root, const View* presentation);
    void giveBackTheFocus();
};

} // namespace platform::ui
