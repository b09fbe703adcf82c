/*
 * Puts a spinner over a single view and takes it off again. The storage is a direct child object
 * of the view, found by its type, so the view needs no field for it and takes it along when
 * destroyed. Showing makes a spinner if none is held, and hiding only takes it off, ready for the
 * next show. Ownership follows the superview: a spinner on the view is the view's, one taken off
 * is the storage's to delete.
 */
#include "MZRViewActivityIndicator.h"

#include "ui/View.h"

using platform::ui::ActivityIndicatorView;
using platform::ui::Color;
using platform::ui::View;

MZRViewActivityIndicator::MZRViewActivityIndicator(View& view)
    : QObject(&view)
{
}

MZRViewActivityIndicator::~MZRViewActivityIndicator()
{
    // On the view, the view deletes it.
    if (m_activityIndicator && !m_activityIndicator->superview())
        delete m_activityIndicator;
}

MZRViewActivityIndicator* MZRViewActivityIndicator::existingFor(const View& view)
{
    return view.findChild<MZRViewActivityIndicator*>(QString(), Qt::FindDirectChildrenOnly);
}

MZRViewActivityIndicator& MZRViewActivityIndicator::of(View& view)
{
    if (auto* storage = existingFor(view))
        return *storage;
    return *new MZRViewActivityIndicator(view);
}

void MZRViewActivityIndicator::setActivityIndicator(ActivityIndicatorView* indicator)
{
    // Without this return, setting the held spinner again while it is off the view would delete it
    // and then keep it.
    if (indicator == m_activityIndicator)
        return;
    if (m_activityIndicator && !m_activityIndicator->superview())
        delete m_activityIndicator;
    m_activityIndicator = indicator;
}

void mzr_setupActivityIndicator(View& view)
{
    auto& storage = MZRViewActivityIndicator::of(view);
    auto* indicator = new ActivityIndicatorView(storage.activityIndicatorStyle());
    // On the view before the storage takes it, so the view owns it from the start.
    view.addSubview(indicator);
    indicator->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    storage.setActivityIndicator(indicator);
}

void mzr_showActivityIndicator(View& view)
{
    mzr_showActivityIndicatorWithColor(view, Color());
}

void mzr_showActivityIndicatorWithColor(View& view, const Color& color)
{
    auto* storage = MZRViewActivityIndicator::existingFor(view);
    // The spinner can be null although the storage exists: the style was set before the first
    // show, or the spinner was destroyed and the QPointer cleared itself.
    if (!storage || !storage->activityIndicator()) {
        mzr_setupActivityIndicator(view);
        // Looked up again, as the set-up makes the storage when there was none.
        storage = MZRViewActivityIndicator::existingFor(view);
    }
    ActivityIndicatorView* indicator = storage->activityIndicator();
    indicator->setColor(color);
    const QRectF bounds = view.bounds();
    indicator->setFrame(bounds);
    indicator->setCenter(bounds.center());
    // Added again so that it lies above the view's other subviews.
    view.addSubview(indicator);
    indicator->startAnimating();
}

void mzr_hideActivityIndicator(View& view)
{
    auto* storage = MZRViewActivityIndicator::existingFor(view);
    if (!storage || !storage->activityIndicator())
        return;
    storage->activityIndicator()->stopAnimating();
    storage->activityIndicator()->removeFromSuperview();
}
