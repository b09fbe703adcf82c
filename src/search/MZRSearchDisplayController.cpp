/*
 * Mounts a search display inside a host controller's view and switches it on and off. The
 * constructor makes the display, sizes its view to the host's bounds and registers this object as
 * its delegate. From then on the display's events arrive here and are passed to this object's own
 * delegate, if one is set, with this controller as the sender.
 */
#include "MZRSearchDisplayController.h"

MZRSearchDisplayController::MZRSearchDisplayController(platform::ui::SearchBar* searchBar,
                                                       platform::ui::ViewController* contentsController)
    : m_searchBar(searchBar), m_contentsController(contentsController)
{
    m_searchDisplayViewController = new MZRSearchDisplayViewController(searchBar);
    contentsController->addChildViewController(m_searchDisplayViewController);
    platform::ui::View* view = m_searchDisplayViewController->view();
    view->setFrame(contentsController->view()->bounds());
    contentsController->view()->addSubview(view);
    // Done last, so events reach this object only once the display's view is in place.
    m_searchDisplayViewController->setDelegate(this);
}

MZRSearchDisplayController::~MZRSearchDisplayController()
{
    // The display may already be gone, which leaves the guarded pointer null, or may have been
    // given another delegate, which must stay.
    if (m_searchDisplayViewController && m_searchDisplayViewController->delegate() == this)
        m_searchDisplayViewController->setDelegate(nullptr);
}

void MZRSearchDisplayController::showSearchController(bool show)
{
    platform::ui::View* view = m_searchDisplayViewController->view();
    // Visible is the opposite of hidden, so equal show and isHidden() values mean a change is
    // needed. A repeated call returns here and doesn't activate or deactivate the display again.
    if (show != view->isHidden())
        return;
    if (!show) {
        view->setHidden(true);
        m_searchDisplayViewController->setIsActive(false, true);
        return;
    }
    view->setHidden(false);
    // The host may have added views since the display was mounted, and these would otherwise cover
    // it.
    if (m_contentsController)
        m_contentsController->view()->bringSubviewToFront(view);
    m_searchDisplayViewController->setIsActive(true, true);
}

void MZRSearchDisplayController::searchDisplayViewControllerDidSelectBarcodeButton(MZRSearchDisplayViewController&)
{
    if (m_delegate)
        m_delegate->searchDisplayControllerDidSelectBarcodeButton(*this);
}

void MZRSearchDisplayController::searchDisplayViewControllerDidBeginSearch(MZRSearchDisplayViewController&)
{
    if (m_delegate)
        m_delegate->searchDisplayControllerDidBeginSearch(*this);
}

void MZRSearchDisplayController::searchDisplayViewControllerDidEndSearch(MZRSearchDisplayViewController&)
{
    if (m_delegate)
        m_delegate->searchDisplayControllerDidEndSearch(*this);
}

void MZRSearchDisplayController::searchDisplayViewControllerDidShowHistory(MZRSearchDisplayViewController&)
{
    if (m_delegate)
        m_delegate->searchDisplayControllerDidShowHistory(*this);
}
