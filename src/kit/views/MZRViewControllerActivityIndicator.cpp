/*
 * Covers a screen's view with a container that has a spinner in its middle, and takes it away
 * again. The storage is a direct child object of the controller and goes with it. The first show
 * builds container and spinner; hiding takes only the container out, with the spinner still
 * inside, and the next show puts it back. Whether the container has a superview is the one sign
 * that the indicator is showing, so no separate flag has to be kept in step.
 */
#include "MZRViewControllerActivityIndicator.h"

#include "MZRAppearance.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/TableView.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/ViewLayout.h"

using platform::ui::ActivityIndicatorView;
using platform::ui::Color;
using platform::ui::View;
using platform::ui::ViewController;

namespace {

// A view in the hierarchy belongs to its superview; one taken out belongs to the storage.
void deleteIfOffScreen(View* view)
{
    if (view && !view->superview())
        delete view;
}

} // namespace

MZRViewControllerActivityIndicator::MZRViewControllerActivityIndicator(ViewController& controller)
    : QObject(&controller)
{
}

MZRViewControllerActivityIndicator::~MZRViewControllerActivityIndicator()
{
    // A spinner inside the container has a superview, so it is passed over here and goes with the
    // container. Only one that was taken out is deleted by itself.
    deleteIfOffScreen(m_activityIndicator);
    deleteIfOffScreen(m_containerView);
}

MZRViewControllerActivityIndicator* MZRViewControllerActivityIndicator::existingFor(const ViewController& controller)
{
    return controller.findChild<MZRViewControllerActivityIndicator*>(QString(), Qt::FindDirectChildrenOnly);
}

MZRViewControllerActivityIndicator& MZRViewControllerActivityIndicator::of(ViewController& controller)
{
    if (auto* storage = existingFor(controller))
        return *storage;
    return *new MZRViewControllerActivityIndicator(controller);
}

void MZRViewControllerActivityIndicator::setActivityIndicatorContainerView(View* view)
{
    // Setting the held container again must end here: off screen it would be deleted below and
    // then kept.
    if (view == m_containerView)
        return;
    // A container still on screen is left to its superview; the storage merely lets go of it.
    deleteIfOffScreen(m_containerView);
    m_containerView = view;
}

void MZRViewControllerActivityIndicator::setActivityIndicator(ActivityIndicatorView* indicator)
{
    if (indicator == m_activityIndicator)
        return;
    deleteIfOffScreen(m_activityIndicator);
    m_activityIndicator = indicator;
}

void mzr_setupActivityIndicator(ViewController& controller)
{
    auto& storage = MZRViewControllerActivityIndicator::of(controller);
    auto* container = new View;
    storage.setActivityIndicatorContainerView(container);
    auto* indicator = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge);
    // The tint is read once, when the spinner is made. A tint changed later does not reach a
    // spinner that exists.
    indicator->setColor(MZRAppearance::sharedInstance().globalTintColor());
    container->addSubview(indicator);
    storage.setActivityIndicator(indicator);
    // Needs the superview, so it comes after the spinner was added to the container.
    platform::ui::centerInSuperview(*indicator);
}

void mzr_showActivityIndicator(ViewController& controller)
{
    mzr_showActivityIndicatorWithBackgroundColor(controller, Color::whiteColor());
}

void mzr_showActivityIndicatorWithTransparentBackground(ViewController& controller)
{
    mzr_showActivityIndicatorWithBackgroundColor(controller, Color::clearColor());
}

void mzr_showActivityIndicatorWithBackgroundColor(ViewController& controller, const Color& color)
{
    auto* storage = MZRViewControllerActivityIndicator::existingFor(controller);
    // The container can be gone although the storage exists, for instance when the screen's view
    // was destroyed with it on; the QPointer is null then and a new pair is made.
    if (!storage || !storage->activityIndicatorContainerView()) {
        mzr_setupActivityIndicator(controller);
        storage = MZRViewControllerActivityIndicator::existingFor(controller);
    }
    View* container = storage->activityIndicatorContainerView();
    // The first show decides the background. A transparent show that follows a white one leaves
    // the white container in place until a hide, after which the next show sets its own colour.
    if (container->superview())
        return;
    container->setBackgroundColor(color);
    View* view = controller.view();
    view->addSubview(container);
    if (qobject_cast<platform::ui::TableView*>(view)) {
        // Covers the rows visible now; it scrolls away with them rather than following. A
        // table that gets its size later (a screen shown in a sheet narrower than the
        // screen it was made for) takes the container along, so the spinner stays centred.
        container->setFrame(view->bounds());
        container->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    } else {
        // The container has just been added to the view, which the pinning needs as its superview.
        platform::ui::pinToSuperviewEdges(*container);
    }
    view->bringSubviewToFront(container);
    // Container and spinner are held separately. Without a spinner the container still covers the
    // screen.
    if (auto* indicator = storage->activityIndicator())
        indicator->startAnimating();
}

void mzr_hideActivityIndicator(ViewController& controller)
{
    auto* storage = MZRViewControllerActivityIndicator::existingFor(controller);
    if (!storage)
        return;
    if (auto* indicator = storage->activityIndicator())
        indicator->stopAnimating();
    // Out of the view the container belongs to the storage, which keeps it for the next show or
    // deletes it at the end.
    if (auto* container = storage->activityIndicatorContainerView())
        container->removeFromSuperview();
}
