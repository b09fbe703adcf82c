#pragma once

#include "MZRCodeScannerResultsCollectionViewCell.h"
#include "MZRCodeScannerResultsDataSource.h"
#include "MZRCodeScannerResultsCollectionViewController.h"
#include "MZRGenericCodeScannerViewController.h"
#include "MZRScanResultsContainerView.h"

#include "MZRFirstLoadReporting.h"
#include "MZRShopArticleCollectionViewController.h"

#include "foundation/MainQueue.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

// Posted when a refresh has stored its result, so a screen showing the list shows it too:
// its next change would otherwise write the list it showed before back.
inline const QString MZRScanResultsRefreshedNotification = QStringLiteral("MZRScanResultsRefreshedNotification");

class MZRCodeScannerResultsCollectionViewController;
class MZRCodeScannerResultsPagingDataSource;
class MZRScanResultsContainerView;
class MZRShopArticle;

// The code scanner tab's screen: the camera in one half (top in portrait, left in
// landscape) and the scan results in the other, or the results alone in fullscreen. A
// code read is looked up by its EAN; an article found alone goes to the front of the
// list, and the camera takes the next code a second after the answer. The camera runs
// only while the screen is shown and not in fullscreen; a screen presented over it stops
// the camera as a disappearance would, and the camera comes back when that screen goes.
class MZRCodeScannerComponentViewController : public MZRGenericCodeScannerViewController,
                                              public MZRShopArticleCollectionViewControllerDelegate,
                                              public MZRCodeScannerResultsDataSourceDelegate,
                                              public MZRCodeScannerResultsCollectionViewCellDelegate,
                                              public MZRFirstLoadReporting {
    Q_OBJECT

public:
    static constexpr double kRestartDelay = 1.0;
    static constexpr double kFullscreenAnimationDuration = 0.3;

    explicit MZRCodeScannerComponentViewController(QObject* parent = nullptr);
    ~MZRCodeScannerComponentViewController() override;

    MZRScanResultsContainerView* resultsContainerView() const { return m_resultsContainerView; }
    const std::shared_ptr<MZRCodeScannerResultsDataSource>& resultsDataSource() const { return m_resultsDataSource; }
    // Made on first use.
    const std::shared_ptr<MZRCodeScannerResultsPagingDataSource>& detailPagesDataSource();
    MZRCodeScannerResultsCollectionViewController* resultsCollectionViewController();
    quint64 layoutToggleButtonState() const { return m_layoutToggleButtonState; }
    bool isOpeningArticle() const { return m_isOpeningArticle; }
    // The veil over the camera during a lookup; made on first use.
    platform::ui::View* activityIndicatorContainerView() const { return m_activityIndicatorContainerView; }
    quint64 clickedButtonType() const { return m_clickedButtonType; }
    // The camera's restart after a lookup is due.
    bool isRestartPending() const { return m_restartTimer.isActive(); }
    // Until the camera check has answered and, with a camera, its first frame was read and
    // a code taken from it looked up (what a picture of the screen waits for).
    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }

    // --- hooks of the base -----------------------------------------------------------------
    void didReadCode(const QString& code) override;
    void didFinishRequestingAccess(bool granted) override;
    void layout() override;
    // Only while the screen is shown on top and the results are not fullscreen.
    void startScanning() override;

    // --- the road of a read code -----------------------------------------------------------
    void startSearchWithEAN(const QString& code);
    // Codes of 8, 12 or 13 digits; anything else is not looked up.
    static bool isLookupCode(const QString& trimmedCode);

    void updateResultsView();
    QRectF resultsRectForCurrentState() const;
    void toggleFullscreen();
    void updateFullscreenButton();
    // Back to the split view (animated) when the results are fullscreen.
    void resetViewState();
    void setLayoutToggleButtonState(quint64 state);
    void toggleLayout();
    void showActivityIndicator();
    void hideActivityIndicator();
    void showNotFoundMessage();
    void pulseReadingAndTrailerButton();

    // --- the shown list ----------------------------------------------------------------------
    void loadPersistedArticles();
    void addArticleToResults(const std::shared_ptr<MZRShopArticle>& article);
    void removeArticleAtIndex(qsizetype index);
    void removeAllArticles();
    std::shared_ptr<MZRShopArticle> articleWithId(const QVariant& articleId) const;

    // --- the stored list ---------------------------------------------------------------------
    // Each article once (the first place kept); empty removes the stored list.
    static void persistArticles(const std::vector<std::shared_ptr<MZRShopArticle>>& articles);
    static std::vector<std::shared_ptr<MZRShopArticle>> storedArticles();
    // An hour or more between the last refresh and now, either way; never without one.
    static bool needsArticleUpdate();
    // Asks the backend for the stored entries (in batches of kRefreshBatchSize ids) and
    // marks those it no longer answers deprecated. The answer is applied by id to the
    // list stored when it arrives, so entries added, moved or removed meanwhile keep
    // their state. Only a full answer (a 404 counts as "no articles") changes the list
    // and stores the date; a failure changes nothing, a lost connection shows the
    // offline toast. A stored result is announced (MZRScanResultsRefreshedNotification)
    // before the completion, which runs last; an empty list sends nothing and never
    // completes.
    static void updateScannedArticlesWithCompletion(std::function<void()> completion = {});

    static constexpr int kRefreshBatchSize = 100;
    static constexpr double kRefreshInterval = 3600.0;

    // --- delegates -----------------------------------------------------------------------------
    void didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController& controller, const QVariant& article,
                                     const platform::ui::IndexPath& indexPath) override;
    void codeScannerResultsDataSourceDidPressDeleteButton(MZRCodeScannerResultsDataSource& dataSource) override;
    void codeScannerResultsDataSourceDeleteArticleAtIndex(MZRCodeScannerResultsDataSource& dataSource,
                                                          qsizetype index) override;
    void buttonClickedOnCell(MZRCodeScannerResultsCollectionViewCell& cell, quint64 buttonType) override;

    // --- card actions ------------------------------------------------------------------------
    void addArticleToWishlistOrShoppingCart(const std::shared_ptr<MZRShopArticle>& article);
    void addArticleToWishlist(const std::shared_ptr<MZRShopArticle>& article);
    void addArticleToShoppingCart(const std::shared_ptr<MZRShopArticle>& article);
    // Without download formats for the shopping cart.
    void showLinkedArticleSelectorForArticle(const std::shared_ptr<MZRShopArticle>& article);

protected:
    // The first content is there; tells whoever waits for it.
    virtual void firstContentDidLoad();
    // The results grid, which lays its cards out and takes its insets when it appears.
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size, platform::ui::TransitionCoordinator& coordinator) override;

private:
    // `results` is the stored results' generation when the lookup began.
    void finishLookup(const QString& code, const std::vector<std::shared_ptr<MZRShopArticle>>& articles,
                      const platform::Error& error, quint64 results);
    void showReadingSample(const std::shared_ptr<MZRShopArticle>& article);
    platform::ui::View* cameraArea() const;

    QPointer<MZRScanResultsContainerView> m_resultsContainerView;
    std::shared_ptr<MZRCodeScannerResultsDataSource> m_resultsDataSource;
    std::shared_ptr<MZRCodeScannerResultsPagingDataSource> m_detailPagesDataSource;
    QPointer<MZRCodeScannerResultsCollectionViewController> m_resultsCollectionViewController;
    quint64 m_layoutToggleButtonState = 0;
    bool m_isOpeningArticle = false;
    QPointer<platform::ui::View> m_activityIndicatorContainerView;
    quint64 m_clickedButtonType = 0;
    // The camera's restart after a lookup: stopped when the screen goes.
    platform::Timer m_restartTimer;
    bool m_loadingFirstContent = true;
    // Lookups out: a frame may hold several codes, each looked up; the veil and the
    // camera's rest last until the last answer.
    int m_lookupsInFlight = 0;
    // Looks whether the first frame has been read.
    platform::Timer m_firstContentTimer;
};
