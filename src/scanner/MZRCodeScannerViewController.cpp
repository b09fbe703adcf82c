/*
 * Hosts one content screen and forwards to it. contentViewController() makes the content, and both
 * viewDidLoad and a tab selection go through it, so whichever comes first creates the instance the
 * other then uses. The handler set at its creation passes the end of the content's first load on
 * to firstLoadDidFinish.
 */
#include "MZRCodeScannerViewController.h"

#include "MZRCodeScannerComponentViewController.h"

namespace {

// The content screen fills the root and grows with it.
void embed(platform::ui::ViewController& root, MZRCodeScannerComponentViewController* content)
{
    root.addChildViewController(content);
    platform::ui::View* view = content->view();
    view->setFrame(root.view()->bounds());
    view->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    root.view()->addSubview(view);
}

} // namespace

MZRCodeScannerViewController::MZRCodeScannerViewController(QObject* parent) : MZRBaseViewController(parent) {}

MZRCodeScannerViewController::~MZRCodeScannerViewController()
{
    // The handler captures a bare this, so content that outlives this screen must lose it, or a
    // late first load would call into a destroyed object.
    if (m_contentViewController)
        m_contentViewController->setFirstLoadFinishedHandler({});
}

MZRCodeScannerComponentViewController* MZRCodeScannerViewController::contentViewController()
{
    if (!m_contentViewController) {
        m_contentViewController = new MZRCodeScannerComponentViewController;
        m_contentViewController->setFirstLoadFinishedHandler([this] { firstLoadDidFinish(); });
    }
    return m_contentViewController;
}

void MZRCodeScannerViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    embed(*this, contentViewController());
}

void MZRCodeScannerViewController::didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController&,
                                                                                     platform::ui::ViewController*)
{
    contentViewController()->resetViewState();
}

QList<platform::ui::ViewController*> MZRCodeScannerViewController::shownChildViewControllers() const
{
    if (!m_contentViewController)
        return {};
    return {m_contentViewController.data()};
}

bool MZRCodeScannerViewController::isLoadingFirstContent() const
{
    // False while no content exists; asking does not create it.
    return m_contentViewController && m_contentViewController->isLoadingFirstContent();
}
