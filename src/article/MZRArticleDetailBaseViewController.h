#pragma once

#include "GVKFloatingAlertsViewControllerDelegate.h"
#include "MZRArticleDetailAudioBookDownloadComponentView.h"
#include "MZRArticleDetailComponentView.h"
#include "MZRArticleDetailDescriptionComponentView.h"
#include "MZRArticleDetailFormatComponentView.h"
#include "MZRArticleDetailImagesComponentView.h"
#include "MZRArticleDetailMetaDataComponentView.h"
#include "MZRArticleDetailOnlineAvailabilityComponentView.h"
#include "MZRArticleDetailPayBackComponentView.h"
#include "MZRArticleDetailPriceComponentView.h"
#include "MZRArticleDetailRatingComponentView.h"
#include "MZRArticleDetailShoppingCartButtonComponentView.h"
#include "MZRArticleDetailStoreAvailabilityComponentView.h"
#include "MZRArticleDetailTitleRowView.h"
#include "MZRArticleDetailUserButtonsComponentView.h"
#include "MZRArticleDetailView.h"
#include "MZRArticleDetailViewControllerHelper.h"
#include "MZRArticleDetailViewControllerProtocol.h"
#include "MZRAttributedTextLabel.h"
#include "MZRBorderedButton.h"
#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"
#include "MZRNavigationBarItems.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>

class MZRArticleDetailAudioSamplesTableViewController;
class MZRArticleDetailReviewTableViewController;
class MZRFetchMoreArrayCollectionViewDataSource;
class MZRArticleDetailRecommendationsDisplayViewControllerProtocol;

namespace platform::ui {
class NavigationController;
}

// The article page: the column of components that it fills once the article's full
// record has loaded, the rules that collapse components by the article, and the actions
// of its buttons (most handed to its helper). Phone and tablet pages derive from it.
class MZRArticleDetailBaseViewController : public MZRBaseViewController,
                                           public MZRArticleDetailViewControllerProtocol,
                                           public GVKFloatingAlertsViewControllerDelegate,
                                           public MZRFirstLoadReporting,
                                           public MZRNavigationBarItemsBooksellerSupport {
    Q_OBJECT

public:
    // Spacings of the sections when they have content.
    static constexpr double kSectionSpacing = 25.0;
    static constexpr double kGraphButtonSpacing = 10.0;
    static constexpr double kFlashDelay = 0.5;
    // Reviews shown at first, and added by each load-more step.
    static constexpr unsigned kInitialBooksellerReviews = 1;
    static constexpr unsigned kInitialCustomerReviews = 2;
    static constexpr unsigned kReviewsPerStep = 3;
    // The user-info key of MZRMainStoreChangeNotification with the new store.
    static inline const QString kStoreInfoKey = QStringLiteral("storeInfo");

    // A new page for the article, the tablet's on the tablet; its view is not loaded yet.
    static MZRArticleDetailBaseViewController* articleDetailViewControllerWithArticle(
        const std::shared_ptr<MZRShopArticle>& article, qsizetype pageIndex);
    // Pushes the page of the id, animated. The id is read as the integer it starts with:
    // text from another program or a web page never reaches a request path as text.
    static MZRArticleDetailBaseViewController* showArticleDetailViewForArticleID(
        const QVariant& articleId, platform::ui::NavigationController& navigationController);
    // App URLs and article lists open the article page from here on. With an action
    // name, each page opened so sends itself that action once its record has loaded.
    // Installs the reading-sample reader and the format picker for the lower layers as well.
    static void installAppURLTarget(const QString& actionAfterLoad = QString());

    explicit MZRArticleDetailBaseViewController(QObject* parent = nullptr);
    ~MZRArticleDetailBaseViewController() override;

    QString className() const override { return QStringLiteral("MZRArticleDetailViewController"); }

    // --- the page protocol
    void successfullyLoadedFullMetaData() override;
    void selectedStoreChanged(const std::shared_ptr<MZRStoreInfo>& store) override;
    void didDisplay() override;
    void hideContent(bool hide) override;
    void updateWishlistAndShopingCartButtonIfNeeded() override;
    void prepareForReuse() override;
    void reloadArticle() override;
    std::shared_ptr<MZRShopArticle> article() const override { return m_article; }
    // The same object again changes nothing; another one (or none) starts over without
    // full record and moves the linked-works observation to it.
    void setArticle(const std::shared_ptr<MZRShopArticle>& article) override;
    platform::ui::Button* writeReviewButton() const override { return m_writeReviewButton; }
    qsizetype pageIndex() const override { return m_pageIndex; }
    void setPageIndex(qsizetype pageIndex) override { m_pageIndex = pageIndex; }
    GVKFloatingAlertsViewController* floatingAlertsViewController() const override
    {
        return m_floatingAlertsViewController;
    }
    platform::ui::ViewController& pageViewController() override { return *this; }

    std::shared_ptr<MZRShopArticle> booksellerArticle() const override { return m_article; }

    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    // The list also reaches the helper, so a pager page past the loaded part of its list
    // gets its article when the list loads that far.
    void setDataSource(const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& dataSource) override;
    MZRArticleDetailViewControllerHelper* helper() const { return m_helper; }

    // --- visibility rules, texts, set-up
    // Collapses and shows components by the article; nothing before its full record.
    virtual void updateViewVisibilities();
    void updateGraphButtonVisibility();
    virtual void updateAudioBookSection();
    void updateWriteReviewButtonTitle();
    void updateVatInfo();
    static QString vatInfoKeyForShopType(MZRShopType shopType);
    virtual void updateContainerHeights();
    // The review containers as high as their lists' content.
    void updateReviewContainerHeights();
    // Loads the recommendations when their list is empty (a page shown again after a failure).
    virtual void reloadRecommendations();
    // The "recommendations" child: the phone's component or the tablet's panel.
    MZRArticleDetailRecommendationsDisplayViewControllerProtocol* recommendationViewController() const;
    // The data source of the list inside it.
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> recommendationsDataSource() const;
    // Pulses the graph, reading-sample and audio-sample buttons that show 0.5 s later.
    void flashButtons();
    // The next pushed screen's back button names the article (the stack's top item).
    void titleNextBackButton();
    void selectedMainStoreChanged(const platform::Notification& notification);
    void didBecomeActive();
    // Whether the bookseller reviews list can load more.
    virtual bool booksellerReviewsCanLoadMore() const;

    // --- actions of the buttons, by the names the page is sent them under
    void showFullScreenImages();
    void showReadingSample();
    void showTrailer();
    void showFormatSelector();
    void storeAvailabilityActionButtonPressed();
    void addToWishlist(platform::ui::Button* sender);
    void addArticleToShoppingCart(platform::ui::Button* sender);
    void writeReview();
    void searchForAuthors(platform::ui::Button* sender);
    void openNextGraph();
    // The names of the actions performAction() knows.
    virtual QStringList actionNames() const;
    // Sends the page the action by its name; false for a name it does not know.
    virtual bool performAction(const QString& name);

    // --- the page's views and lengths
    MZRArticleDetailView* contentView() const { return m_contentView; }
    platform::ui::ColumnView* leftContentView() const { return m_contentView ? m_contentView->leftContentView() : nullptr; }
    // The components in the column's order (the title out of its row).
    virtual QList<MZRArticleDetailComponentView*> componentViews() const;

    MZRArticleDetailImagesComponentView* coverImageComponentView() const { return m_coverImageComponentView; }
    MZRArticleDetailTitleComponentView* titleComponentView() const;
    MZRArticleDetailRatingComponentView* ratingComponentView() const { return m_ratingComponentView; }
    MZRArticleDetailPriceComponentView* priceComponentView() const { return m_priceComponentView; }
    MZRArticleDetailFormatComponentView* formatComponentView() const { return m_formatComponentView; }
    MZRArticleDetailShoppingCartButtonComponentView* shoppingCartButtonComponentView() const
    {
        return m_shoppingCartButtonComponentView;
    }
    MZRArticleDetailPayBackComponentView* paybackComponentView() const { return m_paybackComponentView; }
    MZRArticleDetailOnlineAvailabilityComponentView* onlineAvailabilityComponentView() const { return m_onlineAvailabilityComponentView; }
    MZRArticleDetailStoreAvailabilityComponentView* storeAvailabilityComponentView() const { return m_storeAvailabilityComponentView; }
    MZRArticleDetailAudioBookDownloadComponentView* audioBookDownloadComponentView() const { return m_audioBookDownloadComponentView; }
    // The online availability line inside the audio-book download block.
    MZRArticleDetailComponentView* audioBookDownloadAvailabilityComponentView() const
    {
        return m_audioBookDownloadAvailabilityComponentView;
    }
    MZRArticleDetailUserButtonsComponentView* userButtonsComponentView() const { return m_userButtonsComponentView; }
    MZRArticleDetailDescriptionComponentView* descriptionComponentView() const { return m_descriptionComponentView; }
    MZRArticleDetailMetaDataComponentView* metaDataComponentView() const { return m_metaDataComponentView; }
    platform::ui::View* audioSamplesComponentView() const { return m_audioSamplesComponentView; }
    platform::ui::View* audioSamplesSeparatorView() const { return m_audioSamplesSeparatorView; }
    platform::ui::View* booksellerReviewsView() const { return m_booksellerReviewsView; }
    platform::ui::View* customerReviewsSeparatorView() const { return m_customerReviewsSeparatorView; }
    platform::ui::Label* customerReviewsTitleLabel() const { return m_customerReviewsTitleLabel; }
    platform::ui::View* customerReviewsView() const { return m_customerReviewsView; }
    platform::ui::View* recommendationsView() const { return m_recommendationsView; }
    platform::ui::Label* vatInfoLabel() const { return m_vatInfoLabel; }
    platform::ui::Button* nextGraphButton() const { return m_titleRowView ? m_titleRowView->nextGraphButton() : nullptr; }
    platform::ui::LayoutConstraint* nextGraphButtonHorizontalSpacing() const
    {
        return m_titleRowView ? m_titleRowView->nextGraphButtonHorizontalSpacing() : nullptr;
    }
    platform::ui::LayoutConstraint* audioSamplesHeightConstraint() const { return m_audioSamplesHeightConstraint; }
    platform::ui::LayoutConstraint* audioSamplesTopSpaceConstraint() const { return m_audioSamplesTopSpaceConstraint; }
    platform::ui::LayoutConstraint* audioSamplesBottomSpaceConstraint() const { return m_audioSamplesBottomSpaceConstraint; }
    platform::ui::LayoutConstraint* booksellerReviewsHeightConstraint() const { return m_booksellerReviewsHeightConstraint; }
    platform::ui::LayoutConstraint* booksellerReviewsBottomSpaceConstraint() const
    {
        return m_booksellerReviewsBottomSpaceConstraint;
    }
    platform::ui::LayoutConstraint* customerReviewsHeightConstraint() const { return m_customerReviewsHeightConstraint; }
    platform::ui::LayoutConstraint* customerReviewsVerticalSpaceConstraint() const
    {
        return m_customerReviewsVerticalSpaceConstraint;
    }

    // The child screens by their identifiers ("recommendations", "booksellerReviews",
    // "customerReviews", "audioSamples").
    platform::ui::ViewController* childForIdentifier(const QString& identifier) const;
    MZRArticleDetailAudioSamplesTableViewController* audioSamplesTableViewController() const;
    MZRArticleDetailReviewTableViewController* booksellerReviewTableViewController() const;
    MZRArticleDetailReviewTableViewController* customerReviewTableViewController() const;

    // Until the first load of the record has ended (with the record or not).
    bool isLoadingFirstContent() const override { return !m_firstLoadEnded; }

Q_SIGNALS:
    // After each load of the full record, whatever it gave.
    void fullMetaDataLoadEnded();

protected:
    // The embedded lists sit in the column, on screen with the page.
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The page's root view (the tablet's has a second column and the panel).
    virtual MZRArticleDetailView* makeContentView();
    // Where the description and everything below it go: the same column on the phone.
    virtual platform::ui::ColumnView* secondColumnView() const { return leftContentView(); }
    // The one place where the page's components are made (the column places them).
    virtual void createComponentViews();
    // The column in its order; the phone's order is in docs/article-page.md.
    virtual void buildColumn();
    // The recommendations child: the phone's component unless the page has its own.
    virtual platform::ui::ViewController* makeRecommendationsScreen();
    // Keeps an embedded child screen under its identifier.
    virtual void prepareForSegue(const QString& identifier, platform::ui::ViewController* destination);

    // What the helper calls when a load ends; the page passes it on.
    void noteFullMetaDataLoadEnded();
    // The buttons' taps to the page's actions.
    virtual void connectActions();

    bool isOnScreen() const { return m_onScreen; }

    std::shared_ptr<MZRShopArticle> m_article;
    std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_dataSource;
    qsizetype m_pageIndex = 0;
    MZRArticleDetailViewControllerHelper* m_helper = nullptr;
    GVKFloatingAlertsViewController* m_floatingAlertsViewController = nullptr;

    MZRArticleDetailView* m_contentView = nullptr;
    MZRArticleDetailImagesComponentView* m_coverImageComponentView = nullptr;
    MZRArticleDetailTitleRowView* m_titleRowView = nullptr;
    MZRArticleDetailRatingComponentView* m_ratingComponentView = nullptr;
    MZRArticleDetailPriceComponentView* m_priceComponentView = nullptr;
    MZRArticleDetailFormatComponentView* m_formatComponentView = nullptr;
    MZRArticleDetailShoppingCartButtonComponentView* m_shoppingCartButtonComponentView = nullptr;
    MZRArticleDetailPayBackComponentView* m_paybackComponentView = nullptr;
    MZRArticleDetailOnlineAvailabilityComponentView* m_onlineAvailabilityComponentView = nullptr;
    MZRArticleDetailStoreAvailabilityComponentView* m_storeAvailabilityComponentView = nullptr;
    MZRArticleDetailAudioBookDownloadComponentView* m_audioBookDownloadComponentView = nullptr;
    MZRArticleDetailComponentView* m_audioBookDownloadAvailabilityComponentView = nullptr;
    MZRArticleDetailUserButtonsComponentView* m_userButtonsComponentView = nullptr;
    MZRArticleDetailDescriptionComponentView* m_descriptionComponentView = nullptr;
    MZRArticleDetailMetaDataComponentView* m_metaDataComponentView = nullptr;
    // Where the price component shows the subscription price and its note; none until
    // the price component has its labels.
    QPointer<platform::ui::Label> m_subscriptionPriceLabel;
    QPointer<MZRAttributedTextLabel> m_subscriptionNoteLabel;

    platform::ui::View* m_audioSamplesComponentView = nullptr;
    platform::ui::View* m_audioSamplesSeparatorView = nullptr;
    platform::ui::View* m_booksellerReviewsView = nullptr;
    platform::ui::View* m_customerReviewsSeparatorView = nullptr;
    platform::ui::Label* m_customerReviewsTitleLabel = nullptr;
    platform::ui::View* m_customerReviewsView = nullptr;
    platform::ui::Button* m_writeReviewButton = nullptr;
    platform::ui::View* m_recommendationsView = nullptr;
    platform::ui::Label* m_vatInfoLabel = nullptr;

    platform::ui::LayoutConstraint* m_audioSamplesHeightConstraint = nullptr;
    platform::ui::LayoutConstraint* m_audioSamplesTopSpaceConstraint = nullptr;
    platform::ui::LayoutConstraint* m_audioSamplesBottomSpaceConstraint = nullptr;
    platform::ui::LayoutConstraint* m_booksellerReviewsHeightConstraint = nullptr;
    platform::ui::LayoutConstraint* m_booksellerReviewsBottomSpaceConstraint = nullptr;
    platform::ui::LayoutConstraint* m_customerReviewsHeightConstraint = nullptr;
    platform::ui::LayoutConstraint* m_customerReviewsVerticalSpaceConstraint = nullptr;

private:
    void makeChildScreens();

    QHash<QString, QPointer<platform::ui::ViewController>> m_children;
    QMetaObject::Connection m_activeConnection;
    bool m_onScreen = false;
    bool m_firstLoadEnded = false;
};
