/*
 * Keeps a search bar together with a results screen and lays that screen over the context while
 * the search is active. setActive() moves the results controller between two parents, the context
 * while active and this object otherwise. A frame set while inactive is stored and used at the
 * next activation.
 */
#include "ui/SearchController.h"

#include "ui/SearchBar.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace platform::ui {

SearchController::SearchController(ViewController* searchResultsController, ViewController* context)
    : QObject(context), m_searchResultsController(searchResultsController), m_context(context),
      m_searchBar(new SearchBar(QRectF(0, 0, 320, 44)))
{
    if (searchResultsController)
        searchResultsController->setParent(this);
}

SearchController::~SearchController()
{
    // A field nobody showed is still ours.
    if (m_searchBar && !m_searchBar->superview())
        delete m_searchBar.data();
}

void SearchController::setActive(bool active)
{
    if (active == m_active || !m_searchResultsController || !m_context)
        return;
    m_active = active;
    ViewController* results = m_searchResultsController;
    // Read once, so that the begin and end of the appearance transition stay paired even if the
    // context's state changes in between.
    const bool shown = m_context->isAppearing();
    if (active) {
        m_context->addChildViewController(results);
        View* view = results->view();
        view->setFrame(m_resultsFrame);
        if (shown)
            results->beginAppearanceTransition(true, false);
        m_context->view()->addSubview(view);
        if (shown)
            results->endAppearanceTransition();
        return;
    }
    if (shown)
        results->beginAppearanceTransition(false, false);
    results->removeFromParentViewController();
    // Takes ownership back, as in the constructor.
    results->setParent(this);
    if (shown)
        results->endAppearanceTransition();
}

void SearchController::setResultsFrame(const QRectF& frame)
{
    m_resultsFrame = frame;
    if (m_active && m_searchResultsController && m_searchResultsController->isViewLoaded())
        m_searchResultsController->view()->setFrame(frame);
}

} // namespace platform::ui
