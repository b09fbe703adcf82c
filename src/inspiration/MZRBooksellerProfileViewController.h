#pragma once

#include "MZRBooksellerProfileReviewsCollectionViewController.h"
#include "MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate.h"
#include "MZRNavigationBarItems.h"
#include "MZRShopArticleDisplayViewController.h"

#include "foundation/Error.h"

#include <QPointer>
#include <QString>

#include <memory>

class MZRBooksellerProfileReviewsCollectionViewDataSource;
class MZRReviewer;

namespace platform::ui {
class NavigationController;
}

// A bookseller's profile: the header with portrait, name and store, and below it the
// articles the bookseller reviewed, newest first, as covers or review excerpts. Opened
// with the reviewer, or with its id, which is fetched on the first appearance: a
// bookseller the backend does not know gets an alert that closes the screen, a failed
// fetch the offline alert whose retry fetches again, as does the next appearance.
class MZRBooksellerProfileViewController : public MZRShopArticleDisplayViewController,
                                           public MZRNavigationBarItemsFavoriteSupport,
                                           public MZRNavigationBarItemsMask,
                                           public MZRBooksellerProfileReviewsCollectionViewControllerDelegate,
                                           public MZRBooksellerProfileReviewsCollectionViewDataSourceDelegate {
    Q_OBJECT

public:
    static constexpr MZRShopType kShopType = MZRShopType(1);

    explicit MZRBooksellerProfileViewController(std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource> dataSource,
                                                QObject* parent = nullptr);
    ~MZRBooksellerProfileViewController() override;

    // Push the profile (on the tablet in its search-field wrapper, with the modal
    // search's buttons inside the modal search). No reviewer, or an id that is not a
    // plain decimal number, pushes nothing.
    static void showBooksellerProfileForBookseller(const std::shared_ptr<MZRReviewer>& reviewer,
                                                   platform::ui::NavigationController& navigationController);
    static void showBooksellerProfileForBooksellerWithId(const QString& booksellerId,
                                                         platform::ui::NavigationController& navigationController);
    // Lets the app URLs and every screen that shows a bookseller open this profile.
    static void installHooks();

    const std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource>& reviewsDataSource() const { return m_reviewsDataSource; }
    MZRBooksellerProfileReviewsCollectionViewController* reviewsCollectionViewController();

    // 0 grid, 1 list; kept in the user setting every profile opens with.
    quint64 layoutMode() const { return m_layoutMode; }
    void setLayoutMode(quint64 mode);
    const QString& booksellerId() const { return m_booksellerId; }
    void setBooksellerId(const QString& booksellerId) { m_booksellerId = booksellerId; }
    // False only while the reviewer of the id is being fetched.
    bool didFetchReviewer() const { return m_didFetchReviewer; }

    // The bookseller as a favourite; none until the reviewer is known.
    std::shared_ptr<MZRFavorite> favoriteItem() const override;
    quint32 mzr_navigationBarItems() const override;

    void showBooksellerDoesNotExistError();
    void fetchReviewer();

    // Every page: the reviews title and the toggle only with reviews, the toggle
    // selected for the list, never the count.
    void collectionDataLoaded(MZRBooksellerProfileReviewsCollectionViewController& controller) override;
    // A shortened excerpt opens the review's sheet; the header's toggle sets the layout.
    void booksellerProfileReviewsCollectionViewDataSourceShowFullReview(
        MZRBooksellerProfileReviewsCollectionViewDataSource& dataSource, const std::shared_ptr<MZRArticleReview>& review) override;
    void booksellerProfileReviewsCollectionViewDataSourceLayoutChanged(MZRBooksellerProfileReviewsCollectionViewDataSource& dataSource,
                                                                       quint64 layoutMode) override;
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

protected:
    MZRShopArticleCollectionViewController* makeArticleCollectionViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void didReceiveReviewer(const std::shared_ptr<MZRReviewer>& reviewer);
    void offerReviewerRetry();
    // The screen whose bar shows the heart and the back title: the tablet wrapper, if any.
    platform::ui::ViewController& barOwner();
    void updateFavoriteItem();

    std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource> m_reviewsDataSource;
    QPointer<MZRBooksellerProfileReviewsCollectionViewController> m_reviewsCollectionViewController;
    quint64 m_layoutMode = 0;
    QString m_booksellerId;
    bool m_didFetchReviewer = true;
    // Why the last fetch failed, when it did not say the bookseller is unknown.
    platform::Error m_reviewerFetchError;
};
