/*
 * Wraps the phone's root in the tablet's search screen and leaves making and filling the page to
 * that root. Loading this view loads the embedded root's view, which in turn makes the page; the
 * first-load report travels back the other way, from the page through the phone root to this
 * controller. Tenant changes reach this controller by its own subscription, because its logo sits
 * in its own bar.
 */
#include "MZRInspirationViewController_iPad.h"

#include "MZRBackendService.h"
#include "MZRInspirationViewController.h"
#include "MZRMandant.h"

#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"

MZRInspirationViewController_iPad::MZRInspirationViewController_iPad(QObject* parent)
    : MZRBaseSearchViewController_iPad(parent)
{
}

MZRInspirationViewController_iPad::~MZRInspirationViewController_iPad()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

QList<platform::ui::ViewController*> MZRInspirationViewController_iPad::shownChildViewControllers() const
{
    QList<platform::ui::ViewController*> shown = MZRBaseSearchViewController_iPad::shownChildViewControllers();
    // The embedded root is also a child controller, so the base class may already have listed it;
    // the check keeps it from appearing twice.
    if (m_inspirationViewController && !shown.contains(m_inspirationViewController.data()))
        shown.append(m_inspirationViewController.data());
    return shown;
}

bool MZRInspirationViewController_iPad::isLoadingFirstContent() const
{
    return !m_inspirationViewController || m_inspirationViewController->isLoadingFirstContent();
}

void MZRInspirationViewController_iPad::viewDidLoad()
{
    MZRBaseSearchViewController_iPad::viewDidLoad();
    m_inspirationViewController = new MZRInspirationViewController;
    addChildViewController(m_inspirationViewController);
    // Asking for the view runs the embedded root's viewDidLoad, so its page exists from this line
    // on.
    platform::ui::View* root = m_inspirationViewController->view();
    root->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(root);
    root->setFrame(view()->bounds());
    // The embedded root holds this handler, so it captures a guarded pointer and does nothing once
    // this controller is gone.
    m_inspirationViewController->setFirstLoadFinishedHandler([self = QPointer(this)] {
        if (self)
            self->firstLoadDidFinish();
    });

    MZRInspirationViewController::styleMoreList(tabBarController());

    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRApplicationMandantChangedNotification, [this](const platform::Notification& notification) {
            updateNavigationItemWithMandant(notification.userInfo.value(QStringLiteral("mandant")).value<std::shared_ptr<MZRMandant>>());
        });
    if (const auto mandant = MZRMandant::applicationMandant())
        updateNavigationItemWithMandant(mandant);
}

void MZRInspirationViewController_iPad::updateNavigationItemWithMandant(const std::shared_ptr<MZRMandant>& mandant)
{
    const QString logo = mandant ? mandant->navigationBarImageName() : QString();
    if (logo.isEmpty()) {
        navigationItem()->setLeftBarButtonItem(nullptr);
        return;
    }
    navigationItem()->setLeftBarButtonItem(
        new platform::ui::BarButtonItem(new platform::ui::ImageView(platform::ui::Image::imageNamed(logo))));
}
