/*
 * Drives a collection view screen whose top inset makes room for the bars and for a strip of
 * alerts above the first item. Loading the view connects data source, delegate and strip; later an
 * appearance, a size change or an alert coming or going leads to applyContentInsets(). That asks
 * the free mzr_proposedViewContentInsets(), which calls back into the member of the same name,
 * where the strip is measured and moved. The result goes to a subclass's inset hook if there is
 * one, else straight to the collection view.
 */
#include "MZRBaseCollectionViewController.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRCollectionViewDataSource.h"
#include "MZRFloatingAlertLayout.h"
#include "MZRNavigationBarItems.h"
#include "MZRUtils.h"

#include "foundation/MainQueue.h"
#include "ui/Color.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TransitionCoordinator.h"
#include "ui/View.h"

using platform::ui::Color;
using platform::ui::View;

MZRBaseCollectionViewController::MZRBaseCollectionViewController(
    std::shared_ptr<platform::ui::CollectionViewLayout> layout, QObject* parent)
    : CollectionViewController(std::move(layout), parent)
{
}

void MZRBaseCollectionViewController::setCollectionDataSource(std::shared_ptr<MZRCollectionViewDataSource> dataSource)
{
    // The collection view gets only a bare pointer, so this member holds the screen's share in
    // keeping the data source alive. Before the view is loaded the source is just stored, and
    // viewDidLoad() hands it over.
    m_collectionDataSource = std::move(dataSource);
    if (!isViewLoaded())
        return;
    if (m_collectionDataSource)
        collectionView()->setDataSource(m_collectionDataSource.get());
    else
        collectionView()->setDataSource(this);
}

QString MZRBaseCollectionViewController::viewControllerIdentifier() const
{
    return QString::fromLatin1(metaObject()->className());
}

void MZRBaseCollectionViewController::viewDidLoad()
{
    CollectionViewController::viewDidLoad();
    platform::ui::CollectionView* collection = collectionView();
    collection->setBackgroundColor(Color::whiteColor());
    if (m_collectionDataSource)
        collection->setDataSource(m_collectionDataSource.get());
    collection->setDelegate(this);
    collection->setScrollsToTop(true);
    mzr_setupNavigationBarItems(*this);
    setupFloatingAlerts();
}

void MZRBaseCollectionViewController::setupFloatingAlerts()
{
    auto* alerts = new GVKFloatingAlertsViewController;
    m_floatingAlertsViewController = alerts;
    addChildViewController(alerts);
    View* strip = alerts->view();
    // Placed by frame whenever the insets are proposed, above the first item.
    strip->setFrame(QRectF(0, 0, collectionView()->bounds().width(), 0));
    strip->setAutoresizingMask(View::FlexibleWidth);
    collectionView()->addSubview(strip);
    strip->setBackgroundColor(Color::whiteColor());
    alerts->setLayoutForFloatingAlertState(MZRFloatingAlertLayout::defaultLayout(), GVKFloatingAlert::kDefaultStyle);
    alerts->setLayoutForFloatingAlertState(MZRFloatingAlertLayout::warningLayout(), GVKFloatingAlert::kWarningStyle);
    alerts->setDelegate(this);
}

QMarginsF MZRBaseCollectionViewController::mzr_proposedViewContentInsets()
{
    // Only the bottom of these is used; the top comes from topBarHeight().
    const QMarginsF bars = MZRUtils::viewInsetsForViewController(this);
    const double top = topBarHeight();
    double alerts = 0;
    if (GVKFloatingAlertsViewController* floatingAlerts = m_floatingAlertsViewController) {
        View* strip = floatingAlerts->view();
        const double width = view()->bounds().width();
        // The stack's height depends on its width: measured at the width it gets.
        strip->setFrame(QRectF(0, strip->frame().y(), width, strip->frame().height()));
        strip->layoutIfNeeded();
        // Read after the layout pass, which settles the height for this width. With a top of 64
        // and a stack 50 high, the strip goes to y -50 and ends at 0, where the content starts,
        // and the top inset becomes 64 + 50 = 114.
        alerts = strip->bounds().height();
        strip->setFrame(QRectF(0, -alerts, width, alerts));
    }
    return QMarginsF(0, top + alerts, 0, bars.bottom());
}

double MZRBaseCollectionViewController::topBarHeight()
{
    platform::ui::NavigationController* navigation = navigationController();
    if (!navigation || !navigation->navigationBar()->isTranslucent())
        return 0;
    if (!mzr_isPresented(this))
        return 0;
    double bar = navigation->navigationBar()->frame().height();
    double statusBar = MZRUtils::statusBarHeight();
    // With a bar of 44 and a status bar of 20, a phone gets 64, a tablet form sheet 44 and a
    // tablet full-screen presentation 0. The style is the navigation controller's, not this
    // screen's own.
    if (MZRUtils::isDeviceiPad()) {
        statusBar = 0;
        using Style = platform::ui::ViewController::ModalPresentationStyle;
        const Style style = navigation->modalPresentationStyle();
        if (style == Style::FullScreen || style == Style::OverFullScreen)
            bar = 0;
    }
    return bar + statusBar;
}

void MZRBaseCollectionViewController::applyContentInsets()
{
    // The leading :: is needed, because inside the class the member of the same name hides the
    // free function.
    const QMarginsF proposed = ::mzr_proposedViewContentInsets(this);
    // The base does not implement the hook, so the cast succeeds only for a subclass that does.
    if (auto* hook = dynamic_cast<MZRContentInsetsHook*>(this))
        hook->setViewContentInsetWithProposedInsets(proposed);
    else
        collectionView()->setContentInset(proposed);
}

void MZRBaseCollectionViewController::applyContentInsetsLater()
{
    // The screen may be destroyed before the queued call runs; the QPointer is null then and
    // nothing happens. Several alerts in one turn queue several calls, each working the insets out
    // afresh.
    platform::dispatchMainAsync([self = QPointer(this)] {
        if (self)
            self->applyContentInsets();
    });
}

void MZRBaseCollectionViewController::viewWillAppear(bool animated)
{
    CollectionViewController::viewWillAppear(animated);
    applyContentInsets();
    loadUnloadedData();
}

void MZRBaseCollectionViewController::viewWillTransitionToSize(const QSizeF& size,
                                                               platform::ui::TransitionCoordinator& coordinator)
{
    CollectionViewController::viewWillTransitionToSize(size, coordinator);
    coordinator.animateAlongsideTransition([self = QPointer(this)] {
        if (self)
            self->applyContentInsets();
    });
}

void MZRBaseCollectionViewController::reloadData()
{
    collectionView()->reloadData();
    // Told after the collection view has been asked to reload. The pointer is not owned, so a
    // delegate that goes away first must be cleared by its owner.
    if (m_controllerDelegate)
        m_controllerDelegate->collectionViewControllerDidReloadData(*this);
}

void MZRBaseCollectionViewController::loadUnloadedData() { reloadData(); }

void MZRBaseCollectionViewController::didAddFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert&)
{
    applyContentInsetsLater();
}

void MZRBaseCollectionViewController::didRemoveFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert*)
{
    applyContentInsetsLater();
}

GVKFloatingAlertsViewController* MZRBaseCollectionViewController::floatingAlertsViewController() const
{
    // Null until setupFloatingAlerts() has run, and again once the controller is destroyed.
    return m_floatingAlertsViewController;
}
