#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace platform::ui {

class NavigationController;
class TabBarController;
class TabBarItem;
class View;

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

    // The button on the right of the navigation bar while this screen is on top; an
    // empty title removes it.
    void setRightBarButton(const QString& title, std::function<void()> action);
    QString rightBarButtonTitle() const { return m_rightBarButtonTitle; }
    std::function<void()> rightBarButtonAction() const { return m_rightBarButtonAction; }

    // --- Appearance -----------------------------------------------------------------
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // Between viewWillAppear and viewWillDisappear.
    bool isAppearing() const { return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared; }

    // --- Orientation ----------------------------------------------------------------
    // Nothing turns the window yet; these are asked of the root screen once something does.
    virtual bool shouldAutorotate() const { return true; }
    // An InterfaceOrientationMask: all four on the tablet, all but upside down on the phone.
    virtual int supportedInterfaceOrientations() const;

    // --- Values by key ----------------------------------------------------------------
    // Keys are the names of Q_PROPERTY declarations. A key without a writable (readable)
    // property goes to setValueForUndefinedKey (valueForUndefinedKey).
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

    // --- Modal presentation -------------------------------------------------------
    // Shows the controller's view over the whole window of this controller's view and
    // takes ownership. A controller presents one controller at a time: while it
    // presents, a further call does nothing and the caller keeps the controller.
    // The completion runs on the main queue once the controller is shown.
    void presentViewController(ViewController* controller, std::function<void()> completion = {});
    // Sent to the presenting or the presented controller: takes the presented one
    // (and what it presents in turn) away and deletes it later.
    void dismissViewController(std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presentedViewController; }
    ViewController* presentingViewController() const { return m_presentingViewController; }

    // The nearest containing controller of that kind.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

protected:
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
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    template <typename T>
    T* nearestAncestor() const;

    QPointer<View> m_view;
    QString m_title;
    TabBarItem* m_tabBarItem = nullptr;
    QString m_rightBarButtonTitle;
    std::function<void()> m_rightBarButtonAction;
    Appearance m_appearance = Appearance::Disappeared;
    QPointer<ViewController> m_parentViewController;
    QList<QPointer<ViewController>> m_childViewControllers;
    QPointer<ViewController> m_presentedViewController;
    QPointer<ViewController> m_presentingViewController;
};

} // namespace platform::ui
