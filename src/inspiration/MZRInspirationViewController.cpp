/*
 * Embeds the inspiration page at full size in the phone's root and keeps the navigation bar's logo
 * in step with the tenant. Loading the view makes the page, ties its settled signal to the
 * first-load report, styles the list of further tabs and subscribes to tenant changes. Until then
 * the page pointer is null, which the queries treat as still loading and as no child shown.
 */
#include "MZRInspirationViewController.h"

#include "GVKTheming.h"
#include "MZRBackendService.h"
#include "MZRInspirationCollectionViewController.h"
#include "MZRMandant.h"

#include "foundation/NotificationCenter.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

// Walks the view tree depth first, because the table may sit at any depth below the given view.
// Just the cells visible at the moment of the call get the font.
void styleVisibleCells(platform::ui::View* view)
{
    if (auto* table = qobject_cast<platform::ui::TableView*>(view)) {
        for (platform::ui::TableViewCell* cell : table->visibleCells())
            if (cell->textLabel())
                setFontClass(*cell->textLabel(), QStringLiteral("FTab"));
    }
    for (platform::ui::View* subview : view->subviews())
        styleVisibleCells(subview);
}

} // namespace

MZRInspirationViewController::MZRInspirationViewController(QObject* parent) : MZRBaseViewController(parent) {}

MZRInspirationViewController::~MZRInspirationViewController()
{
    // The observer's block captures this object by its bare pointer, so the subscription must end
    // with the object.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QList<platform::ui::ViewController*> MZRInspirationViewController::shownChildViewControllers() const
{
    // Before the view loads, or once the page has been destroyed, callers get an empty list rather
    // than one holding a null.
    if (!m_inspirationViewController)
        return {};
    return {m_inspirationViewController.data()};
}

bool MZRInspirationViewController::isLoadingFirstContent() const
{
    return !m_inspirationViewController || !m_inspirationViewController->isSettled();
}

void MZRInspirationViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    m_inspirationViewController = MZRInspirationCollectionViewController::collectionViewControllerWithInspirationLayout();
    addChildViewController(m_inspirationViewController);
    platform::ui::View* page = m_inspirationViewController->view();
    page->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(page);
    page->setFrame(view()->bounds());
    connect(m_inspirationViewController, &MZRInspirationCollectionViewController::loadingSettled, this,
            [this] { firstLoadDidFinish(); });

    styleMoreList(tabBarController());

    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRApplicationMandantChangedNotification, [this](const platform::Notification& notification) {
            updateNavigationItemWithMandant(notification.userInfo.value(QStringLiteral("mandant")).value<std::shared_ptr<MZRMandant>>());
        });
    // The notification tells of later changes only. Without this first update the title would stay
    // empty until the tenant next changed.
    if (const auto mandant = MZRMandant::applicationMandant())
        updateNavigationItemWithMandant(mandant);
}

void MZRInspirationViewController::styleMoreList(platform::ui::TabBarController* tabBarController)
{
    if (!tabBarController)
        return;
    platform::ui::ViewController* list = tabBarController->moreNavigationController()->topViewController();
    if (!list)
        return;
    platform::ui::View* listView = list->view();
    listView->setTintColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
    if (!listView->subviews().isEmpty())
        styleVisibleCells(listView);
}

void MZRInspirationViewController::updateNavigationItemWithMandant(const std::shared_ptr<MZRMandant>& mandant)
{
    // No tenant and a tenant without a logo end the same way: the title view is cleared, so the
    // former tenant's logo does not linger.
    const QString logo = mandant ? mandant->navigationBarImageName() : QString();
    if (logo.isEmpty()) {
        navigationItem()->setTitleView(nullptr);
        return;
    }
    navigationItem()->setTitleView(new platform::ui::ImageView(platform::ui::Image::imageNamed(logo)));
}
