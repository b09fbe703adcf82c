#pragma once

#include "MZRBaseSearchViewController_iPad.h"
#include "MZRNavigationBarItems.h"

#include <memory>

class MZRBooksellerProfileReviewsCollectionViewDataSource;
class MZRBooksellerProfileViewController;

// The tablet's bookseller profile: the phone's profile screen under the search field.
// The inner screen is made with the wrapper, so an id handed to it before the view
// loads is fetched as on the phone.
class MZRBooksellerProfileViewController_iPad : public MZRBaseSearchViewController_iPad,
                                                public MZRNavigationBarItemsFavoriteSupport {
    Q_OBJECT

public:
    explicit MZRBooksellerProfileViewController_iPad(std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource> dataSource,
                                                     QObject* parent = nullptr);
    ~MZRBooksellerProfileViewController_iPad() override;

    MZRBooksellerProfileViewController* booksellerProfileController() const;
    const std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource>& dataSource() const { return m_dataSource; }

    // The heart only; the tablet has no cart here.
    quint32 mzr_navigationBarItems() const override;
    std::shared_ptr<MZRFavorite> favoriteItem() const override;

private:
    std::shared_ptr<MZRBooksellerProfileReviewsCollectionViewDataSource> m_dataSource;
};
