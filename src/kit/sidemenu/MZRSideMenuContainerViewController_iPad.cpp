/*
 * Joins a content controller and a side-menu controller in one container view and turns gestures
 * into open and close requests for its panel. The container view holds the panel's state and
 * refuses requests that do not fit it, so this class asks and, where the outcome matters, reads
 * the state back. The view is made on first use, possibly before loading, and loadView() hands
 * over that same object, so what was set on it earlier is kept.
 */
#include "MZRSideMenuContainerViewController_iPad.h"

#include "MZRSideMenuContainerViewControllerDelegate_iPad.h"
#include "MZRSideMenuContainerView_iPad.h"

#include "foundation/MainQueue.h"
#include "ui/Button.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"

#include <algorithm>

using platform::ui::GestureRecognizer;
using platform::ui::SwipeGestureRecognizer;
using platform::ui::TapGestureRecognizer;
using platform::ui::View;
using platform::ui::ViewController;

MZRSideMenuContainerViewController_iPad::MZRSideMenuContainerViewController_iPad(QObject* parent)
    : MZRBaseViewController(parent)
{
}

MZRSideMenuContainerViewController_iPad::~MZRSideMenuContainerViewController_iPad()
{
    // The recognizer goes with this object's QObject children, after the delegate part has been
    // destroyed, so it must not keep pointing here.
    if (m_closeTap)
        m_closeTap->setDelegate(nullptr);
    // Never shown: the view was not handed to the base, which would own it.
    if (m_contentView && !m_contentView->parent() && !isViewLoaded())
        delete m_contentView;
}

MZRSideMenuContainerView_iPad* MZRSideMenuContainerViewController_iPad::contentView()
{
    if (!m_contentView) {
        m_contentView = new MZRSideMenuContainerView_iPad;
        m_contentView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    }
    return m_contentView;
}

void MZRSideMenuContainerViewController_iPad::loadView() { setView(contentView()); }

void MZRSideMenuContainerViewController_iPad::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    setUpGestureRecognition();
}

void MZRSideMenuContainerViewController_iPad::setUpGestureRecognition()
{
    View* area = view();
    // The getters hand out the same recognizers on later calls, which handleGesture() relies on to
    // tell them apart by address.
    area->addGestureRecognizer(openOptionSliderOnSwipeGestureRecognizer());
    area->addGestureRecognizer(closeOptionSliderOnSwipeGestureRecognizer());
    area->addGestureRecognizer(closeOptionSliderOnTapGestureRecognizer());
}

SwipeGestureRecognizer* MZRSideMenuContainerViewController_iPad::openOptionSliderOnSwipeGestureRecognizer()
{
    if (!m_openSwipe) {
        m_openSwipe = new SwipeGestureRecognizer(this);
        m_openSwipe->setDirection(SwipeGestureRecognizer::Right);
        connect(m_openSwipe, &GestureRecognizer::recognized, this, &MZRSideMenuContainerViewController_iPad::handleGesture);
    }
    return m_openSwipe;
}

SwipeGestureRecognizer* MZRSideMenuContainerViewController_iPad::closeOptionSliderOnSwipeGestureRecognizer()
{
    if (!m_closeSwipe) {
        m_closeSwipe = new SwipeGestureRecognizer(this);
        m_closeSwipe->setDirection(SwipeGestureRecognizer::Left);
        connect(m_closeSwipe, &GestureRecognizer::recognized, this, &MZRSideMenuContainerViewController_iPad::handleGesture);
    }
    return m_closeSwipe;
}

TapGestureRecognizer* MZRSideMenuContainerViewController_iPad::closeOptionSliderOnTapGestureRecognizer()
{
    if (!m_closeTap) {
        m_closeTap = new TapGestureRecognizer(this);
        m_closeTap->setDelegate(this);
        connect(m_closeTap, &GestureRecognizer::recognized, this, &MZRSideMenuContainerViewController_iPad::handleGesture);
    }
    return m_closeTap;
}

void MZRSideMenuContainerViewController_iPad::handleGesture(GestureRecognizer* recognizer)
{
    // The recognizers stay attached while the panel is disabled; this test is what silences them.
    if (m_sliderPanelDisabled)
        return;
    if (recognizer == m_openSwipe)
        contentView()->setOptionSliderViewHidden(false, true);
    else if (recognizer == m_closeSwipe || recognizer == m_closeTap)
        contentView()->setOptionSliderViewHidden(true, true);
}

bool MZRSideMenuContainerViewController_iPad::shouldReceiveTouch(GestureRecognizer& recognizer,
                                                                 const QPointF& locationInView)
{
    // The swipes get their touches everywhere. The tap is held back while the panel is closed or
    // pinned, and inside the panel itself: with an open panel covering x 0 to 250, a touch at x
    // 300 passes and one at x 100 does not.
    if (&recognizer != m_closeTap)
        return true;
    MZRSideMenuContainerView_iPad* area = contentView();
    return !area->isOptionSliderViewPinned() && !area->isOptionSliderViewHidden()
           && !area->optionSliderViewContainer()->frame().contains(locationInView);
}

void MZRSideMenuContainerViewController_iPad::setSliderPanelDisabled(bool disabled)
{
    // Besides saving work, this keeps a repeated call during one slide from queuing a second
    // close.
    if (disabled == m_sliderPanelDisabled)
        return;
    m_sliderPanelDisabled = disabled;
    if (disabled && contentView()->isAnimationRunning()) {
        // A slide under way takes no request: a panel sliding open would stay open over
        // content that takes no touches, with gestures and button gone. It closes once the
        // slide has ended, if still disabled then.
        const QPointer<MZRSideMenuContainerViewController_iPad> self(this);
        connect(contentView(), &MZRSideMenuContainerView_iPad::optionSliderSlideEnded, this, [self] {
            // After the slide's own end has run, not inside it.
            platform::dispatchMainAsync([self] {
                if (!self || !self->m_sliderPanelDisabled)
                    return;
                // The order counts: closing without animation shows the open button again, so it
                // is hidden afterwards. If the slide was itself a closing one, the first call does
                // nothing and the second hides the button that the slide's end brought back.
                self->contentView()->setOptionSliderViewHidden(true);
                self->contentView()->openOptionSliderButton()->setHidden(true);
            });
        }, Qt::SingleShotConnection);
    } else if (disabled) {
        contentView()->setOptionSliderViewHidden(true);
    }
    contentView()->openOptionSliderButton()->setHidden(disabled);
}

bool MZRSideMenuContainerViewController_iPad::isSideMenuPinned() { return contentView()->isOptionSliderViewPinned(); }

bool MZRSideMenuContainerViewController_iPad::setSideMenuPinned(bool pinned)
{
    if (pinned == isSideMenuPinned())
        return false;
    MZRSideMenuContainerView_iPad* area = contentView();
    // To pin, the panel is opened first, as the view pins no closed panel. To unpin, this first
    // call is ignored because the panel is still pinned; the second call unpins it and, if the
    // view is set to close on unpinning, slides it out.
    area->setOptionSliderViewHidden(!pinned);
    area->setOptionSliderViewPinned(pinned);
    // The view refuses a pin while the panel slides out; that is no change to report.
    if (isSideMenuPinned() != pinned)
        return false;
    if (m_delegate)
        m_delegate->sideMenuContainerViewControllerDidChangeSliderPinning(*this);
    return true;
}

QList<ViewController*> MZRSideMenuContainerViewController_iPad::shownChildViewControllers() const
{
    QList<ViewController*> shown;
    for (ViewController* child : {m_contentViewController.data(), m_sideMenuViewController.data()}) {
        // A controller that was destroyed reads as null here, and one that now has another parent
        // is left out.
        if (child && child->parentViewController() == this)
            shown << child;
    }
    return shown;
}

void MZRSideMenuContainerViewController_iPad::setContentViewController(ViewController* controller)
{
    // Null is ignored, so this cannot take a controller away again.
    if (!controller || controller == m_contentViewController)
        return;
    m_contentViewController = controller;
    addChildViewController(controller);
    View* area = contentView()->contentViewContainer();
    area->addSubview(controller->view());
    controller->view()->setFrame(area->bounds());
    controller->view()->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
}

void MZRSideMenuContainerViewController_iPad::setSideMenuViewController(ViewController* controller)
{
    if (!controller || controller == m_sideMenuViewController)
        return;
    m_sideMenuViewController = controller;
    addChildViewController(controller);
    // The panel may still be closed at this point; the resizing mask carries its later size
    // changes over to the menu's view.
    View* panel = contentView()->optionSliderViewContainer();
    panel->addSubview(controller->view());
    controller->view()->setFrame(panel->bounds());
    controller->view()->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
}

std::optional<double> MZRSideMenuContainerViewController_iPad::heightCoveredByTabBar()
{
    platform::ui::TabBarController* tabs = tabBarController();
    // An empty result means there is nothing to measure, unlike 0.0, which says that the bar
    // covers none of the view.
    if (!tabs || !isViewLoaded())
        return std::nullopt;
    // The bar's top-left corner is brought into this view's coordinates. With the view's bottom at
    // 768, a bar top at 719 gives 49; a bar top at 768 or lower gives 0, as max() drops negative
    // overlaps.
    const double barTop = tabs->tabBar()->convertPointToView(QPointF(), view()).y();
    return std::max(0.0, view()->bounds().bottom() - barTop);
}
