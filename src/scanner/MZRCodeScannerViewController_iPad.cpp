/*
 * Puts the scanner content into the tablet's search wrapper and adds an activity indicator to the
 * navigation bar. The content is made at construction, before the view loads, while the indicator
 * exists only from viewDidLoad on. Tab selections and first-load queries go straight to the
 * content, whose first-load handler reports back here.
 */
#include "MZRCodeScannerViewController_iPad.h"

#include "MZRCodeScannerComponentViewController.h"

#include "MZRAppearance.h"

#include "ui/ActivityIndicatorView.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"

// The wrapper embeds its content screen, filling it, and shows it with itself.
MZRCodeScannerViewController_iPad::MZRCodeScannerViewController_iPad(QObject* parent)
    : MZRCodeScannerViewController_iPad(new MZRCodeScannerComponentViewController, parent)
{
}

// Exists so that one new content screen can reach both the base constructor and the member; the
// public constructor delegates here with it.
MZRCodeScannerViewController_iPad::MZRCodeScannerViewController_iPad(MZRCodeScannerComponentViewController* content,
                                                                     QObject* parent)
    : MZRBaseSearchViewController_iPad(content, parent), m_contentViewController(content)
{
    content->setFirstLoadFinishedHandler([this] { firstLoadDidFinish(); });
}

MZRCodeScannerViewController_iPad::~MZRCodeScannerViewController_iPad()
{
    // The handler holds a bare this, which content living longer than the wrapper must not call.
    if (m_contentViewController)
        m_contentViewController->setFirstLoadFinishedHandler({});
}

void MZRCodeScannerViewController_iPad::viewDidLoad()
{
    MZRBaseSearchViewController_iPad::viewDidLoad();

    m_navigationBarActivityIndicator = new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::White);
    m_navigationBarActivityIndicator->setColor(MZRAppearance::sharedInstance().globalTintColor());
    navigationItem()->setLeftBarButtonItem(new platform::ui::BarButtonItem(m_navigationBarActivityIndicator, this));
}

void MZRCodeScannerViewController_iPad::setNavigationBarActivityIndicatorAnimating(bool animating)
{
    // Before viewDidLoad there is no indicator, and a request made then is dropped rather than
    // remembered.
    if (!m_navigationBarActivityIndicator)
        return;
    if (animating)
        m_navigationBarActivityIndicator->startAnimating();
    else
        m_navigationBarActivityIndicator->stopAnimating();
}

void MZRCodeScannerViewController_iPad::didSelectViewControllerWithPreviousViewController(platform::ui::TabBarController&,
                                                                                          platform::ui::ViewController*)
{
    if (m_contentViewController)
        m_contentViewController->resetViewState();
}

bool MZRCodeScannerViewController_iPad::isLoadingFirstContent() const
{
    return m_contentViewController && m_contentViewController->isLoadingFirstContent();
}
