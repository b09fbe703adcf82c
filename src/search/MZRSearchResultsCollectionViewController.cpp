/*
 * Shows the outcome of a search as an article list or, when there is nothing to list, as a centred
 * label. displayResultsForSearchTerm brings the list back and queues an operation that is handed
 * the list's collection controller and the data source. The data source's notification then leads
 * to loadMoreFinished, which picks list, label or neither from what the data source holds and from
 * the error. The activity indicator is shown when a search starts and hidden when the queue runs
 * empty. List controller and label are built on first access.
 */
#include "MZRSearchResultsCollectionViewController.h"

#include "GVKTheming.h"
#include "MZRBackendNotifications.h"
#include "MZRErrorTypes.h"
#include "MZRIncrementalSearchOperation.h"
#include "MZRSearchArticleCollectionViewDataSource.h"
#include "MZRShopArticleDisplayViewController.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "net/OperationQueue.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Label.h"
#include "ui/TransitionCoordinator.h"
#include "ui/View.h"

#include <algorithm>

using platform::ui::View;

namespace {

// The results' list, which leaves the room its screen asks for below its last row (the
// tablet's modal search keeps its tab bar there), on every pass over its insets.
class MZRSearchResultsArticleDisplayViewController : public MZRShopArticleDisplayViewController {
public:
    using MZRShopArticleDisplayViewController::MZRShopArticleDisplayViewController;
    double additionalBottomInset = 0;

    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override
    {
        // Relies on the base call setting both offsets afresh in each pass. Added to offsets left
        // from the pass before, the room would grow: 50 would be 100 after the second layout.
        MZRShopArticleDisplayViewController::setViewContentInsetWithProposedInsets(insets);
        MZRShopArticleCollectionViewController* list = articleCollectionViewController();
        QMarginsF content = list->collectionViewContentInsetOffset();
        content.setBottom(content.bottom() + additionalBottomInset);
        list->setCollectionViewContentInsetOffset(content);
        QMarginsF indicator = list->scrollViewIndicatorInsetOffset();
        indicator.setBottom(indicator.bottom() + additionalBottomInset);
        list->setScrollViewIndicatorInsetOffset(indicator);
    }
};
} // namespace

void MZRSearchResultsCollectionViewController::setAdditionalBottomInset(double bottom)
{
    // The cast holds because articleDisplayViewController() is the one place that creates the
    // controller, and it creates this subclass.
    auto* display = static_cast<MZRSearchResultsArticleDisplayViewController*>(articleDisplayViewController());
    if (display->additionalBottomInset == bottom)
        return;
    display->additionalBottomInset = bottom;
    // Asking for view() could load it early. Before loading, the stored value is enough, as the
    // first inset pass reads it.
    if (display->isViewLoaded())
        display->view()->setNeedsLayout();
}

MZRSearchResultsCollectionViewController::MZRSearchResultsCollectionViewController(QObject* parent)
    : MZRBaseViewController(parent),
      m_searchDataSource(std::make_shared<MZRSearchArticleCollectionViewDataSource>()),
      m_searchTaskQueue(new platform::net::OperationQueue(1, this))
{
    // Tied to an empty queue rather than to the end of each search, so a search still waiting
    // keeps the indicator on screen.
    connect(m_searchTaskQueue, &platform::net::OperationQueue::operationCountChanged, this, [this](std::size_t count) {
        if (count == 0)
            mzr_hideActivityIndicator(indicatorHost());
    });
}

MZRSearchResultsCollectionViewController::~MZRSearchResultsCollectionViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The queue is a QObject child and outlives this class's members. A count change signalled
    // during that time would call indicatorHost() on a half-destroyed screen.
    disconnect(m_searchTaskQueue, nullptr, this, nullptr);
}

bool MZRSearchResultsCollectionViewController::isValidSearchTerm(const QString& term) const
{
    // With the default of 3, "ab" fails and "abc" passes. A minimum of 0 is raised to 1, so an
    // empty term is never valid. Length is in UTF-16 units, so one emoji may count as 2.
    return quint64(term.size()) >= std::max<quint64>(m_minSearchTextLength, 1);
}

MZRShopArticleDisplayViewController* MZRSearchResultsCollectionViewController::articleDisplayViewController()
{
    // The QPointer turns null if the controller is deleted, and the next access then builds
    // another. Adding it to the screen is left to viewDidLoad.
    if (!m_articleDisplayViewController) {
        m_articleDisplayViewController = new MZRSearchResultsArticleDisplayViewController(MZRShopTypeToys);
        m_articleDisplayViewController->setDataSource(m_searchDataSource);
        m_articleDisplayViewController->setDelegate(this);
        // Made now, while this screen holds the data source.
        m_articleDisplayViewController->articleCollectionViewController();
    }
    return m_articleDisplayViewController;
}

platform::ui::Label* MZRSearchResultsCollectionViewController::emptyLabel()
{
    if (!m_emptyLabel) {
        m_emptyLabel = new platform::ui::Label;
        m_emptyLabel->setText(platform::localizedString(QStringLiteral("search_no_articles_found")));
        setFontClass(*m_emptyLabel, QStringLiteral("FCt"));
        m_emptyLabel->sizeToFit();
        m_emptyLabel->setHidden(true);
        view()->addSubview(m_emptyLabel);
        centreEmptyLabel();
    }
    return m_emptyLabel;
}

void MZRSearchResultsCollectionViewController::centreEmptyLabel()
{
    // Does not create the label: a size change before the first use has nothing to centre.
    if (m_emptyLabel)
        m_emptyLabel->setCenter(view()->bounds().center());
}

void MZRSearchResultsCollectionViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    MZRShopArticleDisplayViewController* display = articleDisplayViewController();
    addChildViewController(display);
    View* listView = display->view();
    listView->setFrame(view()->bounds());
    listView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view()->addSubview(listView);
    // Registered for this data source alone, so page loads of other lists do not arrive here. The
    // cast decides which address is passed, since a base part can lie at another address than the
    // whole object.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRLoadMoreFinishedNotification,
        [this](const platform::Notification& notification) { loadMoreFinished(notification); },
        static_cast<const MZRFetchMoreArrayCollectionViewDataSource*>(m_searchDataSource.get()));
}

QList<platform::ui::ViewController*> MZRSearchResultsCollectionViewController::shownChildViewControllers() const
{
    // The controller can exist before viewDidLoad adds it, through its accessor or
    // setAdditionalBottomInset; until then it does not count as shown.
    if (m_articleDisplayViewController && m_articleDisplayViewController->parentViewController() == this)
        return {m_articleDisplayViewController.data()};
    return {};
}

void MZRSearchResultsCollectionViewController::viewWillTransitionToSize(const QSizeF& size,
                                                                       platform::ui::TransitionCoordinator& coordinator)
{
    MZRBaseViewController::viewWillTransitionToSize(size, coordinator);
    // Centring reads the view's bounds, not the size passed in, so it waits for the transition's
    // block. The guarded pointer covers a screen deleted before the block runs.
    coordinator.animateAlongsideTransition([self = QPointer(this)] {
        if (self)
            self->centreEmptyLabel();
    });
}

platform::ui::ViewController& MZRSearchResultsCollectionViewController::indicatorHost()
{
    if (auto* parent = parentViewController())
        return *parent;
    return *this;
}

void MZRSearchResultsCollectionViewController::displayResultsForSearchTerm(const std::optional<QString>& term,
                                                                          const QVariantMap& options)
{
    articleDisplayViewController()->view()->setHidden(false);
    emptyLabel()->setHidden(true);
    mzr_showActivityIndicator(indicatorHost());
    // Must come before addOperation, or the new search would be cancelled with the old ones.
    m_searchTaskQueue->cancelAllOperations();

    auto operation = std::make_shared<MZRIncrementalSearchOperation>(term, options);
    operation->setArticleCollectionViewController(articleDisplayViewController()->articleCollectionViewController());
    operation->setDataSource(m_searchDataSource);
    // The new search also waits for a cancelled predecessor that is still finishing. The pointer
    // is weak, so once that operation is freed there is nothing to wait for.
    if (m_lastOperation.lock())
        operation->addDependency(m_lastOperation.lock());
    m_lastOperation = operation;
    m_searchTaskQueue->addOperation(operation);
}

void MZRSearchResultsCollectionViewController::loadMoreFinished(const platform::Notification& notification)
{
    // A newer search waits: the list shown now is about to be replaced.
    if (m_searchTaskQueue->operationCount() >= 2)
        return;
    const platform::Error error = notification.userInfo.value(MZRNotificationErrorKey).value<platform::Error>();
    View* listView = articleDisplayViewController()->view();
    platform::ui::Label* label = emptyLabel();
    // Decided by what the list shows, not by the last page: a further page that fails or
    // comes empty leaves the articles shown before it (a failure gets the grid's toast).
    if (!m_searchDataSource->displayData().isEmpty()) {
        listView->setHidden(false);
        label->setHidden(true);
        view()->bringSubviewToFront(listView);
        return;
    }
    listView->setHidden(true);
    // A search without a term leaves both list and label hidden, so no text claims that nothing
    // was found.
    if (error && error.code() == kMZRNoSearchTermErrorCode) {
        label->setHidden(true);
        return;
    }
    // A server or data fault is no lost connection: it says the service failed.
    QString text = QStringLiteral("search_no_articles_found");
    // No error, or the empty-term error, keeps the "no articles" text; a connection failure and
    // any other error each get their own title.
    if (error && error.code() != kMZREmptySearchTermErrorCode)
        text = mzr_isConnectionFailure(error) ? QStringLiteral("offline_no_connection_title") : QStringLiteral("offline_no_service_title");
    label->setText(platform::localizedString(text));
    // Within the screen's width, not within the width of the text shown before.
    label->setFrame(QRectF(label->frame().topLeft(), label->sizeThatFits(QSizeF(view()->bounds().width(), 0))));
    // Needed after the resize, which keeps the top left corner: a label growing from 100 to 200
    // wide would have its middle 50 too far right.
    centreEmptyLabel();
    label->setHidden(false);
    view()->bringSubviewToFront(label);
}
