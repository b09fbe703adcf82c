/*
 * Drives a table screen that recomputes its insets on every layout pass, so that bars, alert strip
 * and extra offsets stay clear of the rows. Two routes set them: viewDidLayoutSubviews() works out
 * the full values, while setViewContentInsetWithProposedInsets() puts interim ones in place and
 * asks for a layout pass. Appearances, size changes and alert notices take the second route, the
 * last of these one main-queue turn later. Both routes read the strip's height, but only the
 * layout pass moves the strip and counts the offsets.
 */
#include "MZRBaseTableViewController.h"

#include "GVKFloatingAlert.h"
#include "GVKFloatingAlertsViewController.h"
#include "GVKTheming.h"
#include "MZRFloatingAlertLayout.h"
#include "MZRNavigationBarItems.h"
#include "MZRTableViewDataSource.h"
#include "MZRUtils.h"
#include "MZRViewAdditions.h"

#include "foundation/MainQueue.h"
#include "ui/Color.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"

using platform::ui::Color;
using platform::ui::View;

MZRBaseTableViewController::MZRBaseTableViewController(platform::ui::TableView::Style style, QObject* parent)
    : TableViewController(style, parent)
{
}

// Asked once, from viewDidLoad(); this class does not pick up a different answer given later.
MZRTableViewDataSource* MZRBaseTableViewController::tableDataSource() { return nullptr; }

QString MZRBaseTableViewController::viewControllerIdentifier() const
{
    return QString::fromLatin1(metaObject()->className());
}

void MZRBaseTableViewController::setInsetOffsets(const QMarginsF& offsets)
{
    m_insetOffsets = offsets;
    // The offsets take effect only in the layout pass, which adds them to bars and strip. Before
    // the view is loaded it is enough to store them, since the first pass reads them.
    if (isViewLoaded())
        tableView()->setNeedsLayout();
}

void MZRBaseTableViewController::viewDidLoad()
{
    TableViewController::viewDidLoad();
    platform::ui::TableView* table = tableView();
    table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    table->setAlwaysBounceVertical(false);
    table->setDelegate(this);
    table->setScrollsToTop(true);
    setClearsSelectionOnViewWillAppear(false);
    if (MZRTableViewDataSource* dataSource = tableDataSource())
        table->setDataSource(dataSource);
    table->setBackgroundColor(Color::whiteColor());
    table->setTintColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
    table->setSectionHeaderHeight(44);
    // No empty rows with separators below the last one.
    table->setTableFooterView(new View);
    // Insets are set by this screen alone, from its layout pass.
    mzr_setupNavigationBarItems(*this);
    // Virtual: a subclass that overrides it without calling the base leaves
    // m_floatingAlertsViewController null, and the inset methods then count the strip as 0 high.
    setupFloatingAlerts();
}

void MZRBaseTableViewController::setupFloatingAlerts()
{
    auto* alerts = new GVKFloatingAlertsViewController;
    m_floatingAlertsViewController = alerts;
    addChildViewController(alerts);
    View* strip = alerts->view();
    // Placed by frame on every layout pass, above the first row.
    strip->setFrame(QRectF(0, 0, tableView()->bounds().width(), 0));
    tableView()->addSubview(strip);
    strip->setBackgroundColor(Color::whiteColor());
    alerts->setLayoutForFloatingAlertState(MZRFloatingAlertLayout::defaultLayout(), GVKFloatingAlert::kDefaultStyle);
    alerts->setLayoutForFloatingAlertState(MZRFloatingAlertLayout::warningLayout(), GVKFloatingAlert::kWarningStyle);
    alerts->setDelegate(this);
}

void MZRBaseTableViewController::viewDidLayoutSubviews()
{
    TableViewController::viewDidLayoutSubviews();
    platform::ui::TableView* table = tableView();
    const QMarginsF bars = MZRUtils::viewInsetsForViewController(this);
    const double top = topBarHeight();

    double alerts = 0;
    GVKFloatingAlertsViewController* floatingAlerts = m_floatingAlertsViewController;
    // A strip whose controller has been taken out of its parent gets no room.
    if (floatingAlerts && floatingAlerts->parentViewController()) {
        View* strip = floatingAlerts->view();
        const double width = table->bounds().width();
        // The stack's height depends on its width: measured at the width it gets.
        if (strip->frame().width() != width) {
            // Done only when the width has changed, which spares the strip a forced layout on each
            // pass of the table.
            strip->setFrame(QRectF(0, strip->frame().y(), width, strip->frame().height()));
            strip->layoutIfNeeded();
        }
        alerts = strip->bounds().height();
        strip->setFrame(QRectF(0, -alerts, width, alerts));
    }

    const QMarginsF& offsets = m_insetOffsets;
    // With top 64, a strip of 50, offsets of 10 at the top and 216 at the bottom and a tab bar of
    // 49, the content inset is 124 at the top and 265 at the bottom. The indicator gets 74 and
    // 265, as it leaves out the strip.
    table->setContentInset(
        QMarginsF(offsets.left(), top + offsets.top() + alerts, offsets.right(), bars.bottom() + offsets.bottom()));
    // The indicator also runs beside the strip.
    table->setScrollIndicatorInsets(
        QMarginsF(offsets.left(), top + offsets.top(), offsets.right(), bars.bottom() + offsets.bottom()));
}

void MZRBaseTableViewController::setViewContentInsetWithProposedInsets(const QMarginsF& insets)
{
    Q_UNUSED(insets);
    double alerts = 0;
    if (GVKFloatingAlertsViewController* floatingAlerts = m_floatingAlertsViewController) {
        floatingAlerts->view()->layoutIfNeeded();
        alerts = floatingAlerts->view()->bounds().height();
    }
    platform::ui::TableView* table = tableView();
    // Interim values without the offsets: top 64 and a strip of 50 give 114 at the top and 50 at
    // the bottom. The layout requested next replaces them; without that request they would stay,
    // and the offsets would be missing.
    table->setContentInset(QMarginsF(0, topBarHeight() + alerts, 0, alerts));
    table->setNeedsLayout();
}

double MZRBaseTableViewController::topBarHeight()
{
    platform::ui::NavigationController* navigation = navigationController();
    if (!navigation || !navigation->navigationBar()->isTranslucent())
        return 0;
    // Also true for a screen inside a container that is shown modally, as the check climbs through
    // the parents.
    if (!mzr_isPresented(this))
        return 0;
    return navigation->navigationBar()->frame().height() + MZRUtils::statusBarHeight();
}

void MZRBaseTableViewController::applyContentInsets()
{
    // The hook is virtual. This class drops the proposal, but a subclass that overrides the hook
    // receives it and may use it.
    setViewContentInsetWithProposedInsets(mzr_proposedViewContentInsets(this));
}

void MZRBaseTableViewController::applyContentInsetsLater()
{
    // A strip's new height is not there yet when the notice arrives, so the work waits a turn. The
    // QPointer turns the call into nothing if the screen is destroyed meanwhile.
    platform::dispatchMainAsync([self = QPointer(this)] {
        if (self)
            self->applyContentInsets();
    });
}

void MZRBaseTableViewController::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    applyContentInsets();
}

void MZRBaseTableViewController::viewWillTransitionToSize(const QSizeF& size,
                                                          platform::ui::TransitionCoordinator& coordinator)
{
    TableViewController::viewWillTransitionToSize(size, coordinator);
    // Runs at once rather than alongside the transition; the layout pass it requests measures the
    // strip again if the table's width has changed.
    applyContentInsets();
}

void MZRBaseTableViewController::reloadData()
{
    tableView()->reloadData();
    if (m_controllerDelegate)
        m_controllerDelegate->tableViewControllerDidReloadData(*this);
}

void MZRBaseTableViewController::willDisplayCell(platform::ui::TableView&, platform::ui::TableViewCell& cell,
                                                 const platform::ui::IndexPath&)
{
    // Set before each display, because table cells are reused and may carry other values. Cell and
    // content view are both cleared so that the table's white background shows through.
    mzr_setInsets(cell, QMarginsF());
    cell.setBackgroundColor(Color::clearColor());
    cell.contentView()->setBackgroundColor(Color::clearColor());
}

void MZRBaseTableViewController::didAddFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert&)
{
    applyContentInsetsLater();
}

void MZRBaseTableViewController::didRemoveFloatingAlert(GVKFloatingAlertsViewController&, const GVKFloatingAlert*)
{
    applyContentInsetsLater();
}

GVKFloatingAlertsViewController* MZRBaseTableViewController::floatingAlertsViewController() const
{
    return m_floatingAlertsViewController;
}
