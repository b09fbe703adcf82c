#pragma once

#include "MZRShopArticleCollectionViewController.h"

#include <QString>

#include <memory>

class MZRBooksellerProfileReviewsCollectionViewDataSource;
class MZRBooksellerProfileReviewsCollectionViewController;

inline const QString kMZRBooksellerProfileFavoriteFloatingAlert = QStringLiteral("kMZRBooksellerProfileFavoriteFloatingAlert");

class MZRBooksellerProfileReviewsCollectionViewControllerDelegate {
public:
    virtual ~MZRBooksellerProfileReviewsCollectionViewControllerDelegate() = default;
    // After every page load, the empty and failed ones included.
    virtual void collectionDataLoaded(MZRBooksellerProfileReviewsCollectionViewController& controller) = 0;
};

// The reviewed articles of a bookseller's profile under the profile header, as covers
// (0) or review excerpts (1). After every page it shows the favourite hint, until the
// user closes it once; a failed first page shows the offline alert instead, without the
// header.
class MZRBooksellerProfileReviewsCollectionViewController : public MZRShopArticleCollectionViewController {
    Q_OBJECT

public:
    MZRBooksellerProfileReviewsCollectionViewController(std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource> dataSource,
                                                        MZRShopType shopType, QObject* parent = nullptr);
    ~MZRBooksellerProfileReviewsCollectionViewController() override;

    static MZRShopArticleCellClass profileCellClassForLayoutMode(quint64 mode);
    MZRShopArticleCellClass cellClassForLayoutMode(quint64 mode) const override;

    // Not owned.
    MZRBooksellerProfileReviewsCollectionViewControllerDelegate* profileReviewsCollectionViewControllerDelegate() const
    {
        return m_profileDelegate;
    }
    void setProfileReviewsCollectionViewControllerDelegate(MZRBooksellerProfileReviewsCollectionViewControllerDelegate* delegate)
    {
        m_profileDelegate = delegate;
    }

    void registerCollectionViewCells() override;
    void loadMoreFinished(const platform::Notification& notification) override;
    QList<GVKFloatingAlert> prepareFloatingAlertsWithDataLoadingState(qulonglong state) override;
    void didCloseFloatingAlert(GVKFloatingAlertsViewController& controller, const GVKFloatingAlert* alert) override;
    // The profile header's height at the list's width; 300 until the header is there.
    std::optional<QSizeF> referenceSizeForHeaderInSection(platform::ui::CollectionView& collectionView,
                                                          platform::ui::CollectionViewLayout& layout,
                                                          qsizetype section) override;

private:
    std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource> m_reviewsDataSource;
    MZRBooksellerProfileReviewsCollectionViewControllerDelegate* m_profileDelegate = nullptr;
};
