/*
 * Fills the tablet tab with a single child page, made in viewDidLoad after the search base has set
 * up its own view, and passes the page's first content on as the end of the tab's first load.
 */
#include "MZRBooksellerMenuViewController_iPad.h"

#include "MZRLoadMoreFooterView.h"
#include "ui/ActivityIndicatorView.h"

#include "MZRBooksellerMenuCollectionViewController_iPad.h"

#include "ui/View.h"

MZRBooksellerMenuViewController_iPad::MZRBooksellerMenuViewController_iPad(QObject* parent)
    : MZRBaseSearchViewController_iPad(parent)
{
}

MZRBooksellerMenuViewController_iPad::~MZRBooksellerMenuViewController_iPad() = default;

void MZRBooksellerMenuViewController_iPad::viewDidLoad()
{
    MZRBaseSearchViewController_iPad::viewDidLoad();
    // The page starts without a list of its own.
    m_page = MZRBooksellerMenuCollectionViewController_iPad::controllerWithDataSource(nullptr);
    // Set before the page's view is loaded, so an early first content is heard as well.
    m_page->setFirstContentHandler([this] { firstLoadDidFinish(); });
    addChildViewController(m_page);
    platform::ui::View* pageView = m_page->view();
    pageView->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    pageView->setFrame(view()->bounds());
    view()->addSubview(pageView);
}

QList<platform::ui::ViewController*> MZRBooksellerMenuViewController_iPad::shownChildViewControllers() const
{
    if (m_page && m_page->parentViewController() == this)
        return {m_page.data()};
    return {};
}
