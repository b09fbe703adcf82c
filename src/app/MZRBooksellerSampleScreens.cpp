/*
 * Registers two sample screens by name and implements the second, which hosts the bookseller tips.
 * Its viewDidLoad() creates a paged source, listens for the first page and embeds either the
 * tablet container or the plain list as a child filling the view. The first finished load ends the
 * loading state and is reported once.
 */
#include "MZRBooksellerSampleScreens.h"

#include "MZRBooksellerEditBookViewController.h"
#include "MZRBooksellerReviewsContainerViewController_iPad.h"
#include "MZRBooksellerReviewsViewController.h"
#include "MZRTestDebugSettings.h"
#include "MZRSampleScreenRegistry.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/View.h"

#include <memory>

void MZRBooksellerSampleScreens::registerScreens()
{
    // What is registered is a factory: a screen is built only when the function is called, and
    // each call builds a new one.
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRBooksellerEditBookViewController"),
                                            []() { return new MZRBooksellerEditBookViewController; });
    MZRSampleScreenRegistry::registerScreen(QStringLiteral("MZRInspirationSampleTips"),
                                            []() { return new MZRInspirationSampleTips; });
}

MZRInspirationSampleTips::MZRInspirationSampleTips(QObject* parent) : MZRBaseViewController(parent)
{
    setTitle(platform::localizedString(QStringLiteral("inspiration_bookseller_tips")));
}

// The load observer captures a bare `this`, so it is removed here in case no page ever came.
MZRInspirationSampleTips::~MZRInspirationSampleTips() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void MZRInspirationSampleTips::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    // The local backend's module of bookseller and customer reviews, paged.
    auto dataSource = std::make_shared<MZRBooksellerReviewsCollectionViewDataSource>();
    dataSource->setReviewsURL(QUrl(QStringLiteral("http://127.0.0.1:%1/rest/reviews/tips")
                                       .arg(MZRTestDebugSettings::sharedInstance().localBackendPort())));
    // Subscribed before the child controller exists, so a load started by the child cannot finish
    // unheard. The sender is matched by address; with several base classes a base part can lie at
    // another address than the whole object, hence the cast to the list's base type.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification,
        [this](const platform::Notification&) {
            platform::NotificationCenter::defaultCenter().removeObserver(this, MZRLoadMoreFinishedNotification);
            m_loading = false;
            firstLoadDidFinish();
        },
        static_cast<const void*>(static_cast<MZRFetchMoreArrayCollectionViewDataSource*>(dataSource.get())));
    // A second, typed pointer beside `m_tips`, which knows only the general controller type; it
    // stays null off the tablet and so also decides whether there is a panel to pin.
    MZRBooksellerReviewsContainerViewController_iPad* container = nullptr;
    if (MZRUtils::isDeviceiPad())
        m_tips = container = new MZRBooksellerReviewsContainerViewController_iPad(dataSource);
    else
        m_tips = new MZRBooksellerReviewsViewController(dataSource);
    addChildViewController(m_tips);
    platform::ui::View* tipsView = m_tips->view();
    tipsView->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    // The frame fills the view as it is now; the flexible mask keeps it filled when the size
    // changes later.
    tipsView->setFrame(view()->bounds());
    view()->addSubview(tipsView);
    // The side panel slides in on demand; pinned, as a user leaves it, it shows at once.
    if (container)
        container->pinButtonPressed(container->topBooksellersTableViewController()->pinButton());
}

QList<platform::ui::ViewController*> MZRInspirationSampleTips::shownChildViewControllers() const
{
    // `m_tips` turns null when the child is deleted, and a child that has moved to another parent
    // no longer counts as shown here.
    if (m_tips && m_tips->parentViewController() == this)
        return {m_tips.data()};
    return {};
}
