#include "MZRBaseInspirationCategoryDetailViewController_iPad.h"

#include "MZRBaseInspirationCategoryDetailViewController.h"
#include "MZRSideMenuContainerViewController_iPad.h"

#include "ui/Button.h"

MZRBaseInspirationCategoryDetailViewController_iPad::MZRBaseInspirationCategoryDetailViewController_iPad(
    MZRBaseInspirationCategoryDetailViewController* detailViewController, QObject* parent)
    : MZRBaseSearchViewController_iPad(new MZRSideMenuContainerViewController_iPad, parent)
    , m_detailViewController(detailViewController)
{
}

MZRBaseInspirationCategoryDetailViewController_iPad::~MZRBaseInspirationCategoryDetailViewController_iPad()
{
    // A frame whose view never loaded did not take the list as its child.
    if (m_detailViewController && !m_detailViewController->parentViewController())
        delete m_detailViewController.data();
}

MZRSideMenuContainerViewController_iPad* MZRBaseInspirationCategoryDetailViewController_iPad::sideMenuContainerController() const
{
    return static_cast<MZRSideMenuContainerViewController_iPad*>(contentController());
}

void MZRBaseInspirationCategoryDetailViewController_iPad::viewDidLoad()
{
    // The wrapper embeds the container as its child, filling the view.
    MZRBaseSearchViewController_iPad::viewDidLoad();
    if (m_detailViewController)
        setTitle(m_detailViewController->title());
    MZRSideMenuContainerViewController_iPad* container = sideMenuContainerController();
    container->setContentViewController(m_detailViewController);
    container->setSideMenuPinned(pinsSideMenuAtFirst());
    setupSideMenu();
}

void MZRBaseInspirationCategoryDetailViewController_iPad::pinButonAction(platform::ui::Button* sender)
{
    if (!sender)
        return;
    // A panel sliding out refuses a pin: the button shows the panel as it is.
    MZRSideMenuContainerViewController_iPad* container = sideMenuContainerController();
    container->setSideMenuPinned(!sender->isSelected());
    sender->setSelected(container->isSideMenuPinned());
}
