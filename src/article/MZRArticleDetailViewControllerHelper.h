#pragma once

#include "MZRArticleDetailViewControllerProtocol.h"
#include "MZRLinkedArticlesViewController.h"
#include "MZRStoreSelectionTableViewController.h"

#include "foundation/Error.h"
#include "foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class MZRFetchMoreArrayCollectionViewDataSource;
class MZRShopArticle;

namespace platform::ui {
class ViewController;
}

// The article page's work apart from layout: loading the full record, waiting for a
// list to reach the page's position, the offline notice with its retry, the notice that
// an article does not exist, the history entry, and the actions that leave the page.
// The page holds it; it holds page and list weakly and reaches the page only through
// them, so an answer for a page that has gone does nothing.
class MZRArticleDetailViewControllerHelper : public QObject,
                                             public MZRStoreSelectionTableViewControllerDelegate,
                                             public MZRLinkedArticlesViewControllerDelegate {
    Q_OBJECT

public:
    // Without a list the load starts at once; with one the helper waits for the list's
    // pages. `page` is a screen that adopts the page protocol.
    MZRArticleDetailViewControllerHelper(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource,
                                         platform::ui::ViewController* page);
    ~MZRArticleDetailViewControllerHelper() override;

    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource);
    MZRArticleDetailViewControllerProtocol* detailViewController() const;
    std::shared_ptr<MZRShopArticle> article() const;

    bool hasFullMetaData() const { return m_hasFullMetaData; }
    void setHasFullMetaData(bool has) { m_hasFullMetaData = has; }
    // The page shows another article, or none: the record under way is no longer its own.
    void articleDidChange();
    bool isLoadingFullMetaData() const { return m_isLoadingFullMetaData; }
    void setIsLoadingFullMetaData(bool loading) { m_isLoadingFullMetaData = loading; }

    void reloadArticle();
    void loadFullMetaDataAndUpdateView();
    void loadMoreFinished(const platform::Notification& notification);
    // A failed load's notice: the offline alert when no answer came, else the load-error alert.
    void showLoadFailureFloatingAlert(const platform::Error& error);
    void hideLoadFailureFloatingAlert();
    // The failed load's notice is up: no load runs until its retry.
    bool showsLoadFailure() const { return m_showsLoadFailure; }
    // A page out of sight (a swipe page loaded ahead) keeps the alert until it appears.
    void showArticleDoesNotExistError();
    void showArticleDoesNotExistErrorIfWaiting();
    // Adds the page's article to the history of viewed articles, once its full record has
    // loaded: a stub or an article the backend does not know never goes there.
    void saveArticleToHistory();

    // The actions that leave the page. Each that presents a screen answers whether it
    // did: a presenter that shows another screen already refuses, and nothing is left over.
    bool showFullscreenImagesWithMinimumSize(const QSizeF& size);
    bool showReadingSample();
    // The format picker; a chosen format becomes the page's article and loads, and the
    // picker's closing refreshes the page's list buttons.
    bool showFormatSelector();
    void linkedArticlesViewControllerDidSelectArticle(MZRLinkedArticlesViewController& controller,
                                                      const std::shared_ptr<MZRShopArticle>& article) override;
    void linkedArticlesViewControllerdidCancel(MZRLinkedArticlesViewController& controller) override;
    // The store picker for the page's article, in a form sheet on the page; the store
    // chosen there becomes the temporary store and the page checks it.
    void storeAvailabilityActionButtonPressed();
    void didSelectStore(MZRStoreSelectionTableViewController& controller, const std::shared_ptr<MZRStoreInfo>& store) override;
    // The shared add-to-list flow from the pressed button (the sheet for an article
    // already there); the completion runs once, after the button is usable again.
    void addToWishlistFromButton(platform::ui::Button* button, std::function<void()> completion);
    void addToShoppingCartFromButton(platform::ui::Button* button, std::function<void()> completion);
    // After login: the review form for a user with a reviewer record, else the offer to
    // create the reviewer profile (offline: the offline toast). A failed lookup is no
    // "no record": it only tells of the failure.
    void writeReview();
    // The review form on the page; a sent review reloads the article, a cancelled form
    // changes nothing.
    bool showReviewForm();
    void jumpToReviewerProfile();
    // One name searches at once; several (or none) offer a sheet of them anchored at the button.
    void searchForAuthorsFromButton(platform::ui::Button* button);
    void searchForAuthor(const QString& name);
    quint64 expertSearchTypeForCurrentArticle() const;
    void openNextGraph();

    // Tells the user that a feature is not in this version.
    static void postNotImplemented(const QString& title);

Q_SIGNALS:
    // A load of the full record has ended, whatever it gave.
    void loadEnded();

private:
    void observeDataSource();

    std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_dataSource;
    QPointer<platform::ui::ViewController> m_page;
    bool m_hasFullMetaData = false;
    bool m_articleMissingAlertWaits = false;
    bool m_isLoadingFullMetaData = false;
    bool m_showsLoadFailure = false;
    // The picker does not own its delegate: a helper that goes first unhooks itself.
    QPointer<MZRStoreSelectionTableViewController> m_storePicker;
    // Which load is the page's own; a change of article ends the one under way.
    quint64 m_loadGeneration = 0;
    QPointer<MZRLinkedArticlesViewController> m_formatPicker;
};
