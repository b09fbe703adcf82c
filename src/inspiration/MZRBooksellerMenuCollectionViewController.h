#pragma once

#include "MZRShopArticleDisplayViewController.h"

#include <memory>

// One of the bookseller's lists of books, one book per row whatever the user's layout
// setting; a tapped book opens its edit page instead of the article page.
class MZRBooksellerMenuCollectionViewController : public MZRShopArticleDisplayViewController {
    Q_OBJECT

public:
    explicit MZRBooksellerMenuCollectionViewController(std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource,
                                                       QObject* parent = nullptr);
    ~MZRBooksellerMenuCollectionViewController() override;

    // A list screen of books over the data source.
    static MZRBooksellerMenuCollectionViewController*
    controllerWithDataSource(std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource);

    const std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource>& listDataSource() const { return m_listDataSource; }

    // Pushes the edit page of the tapped book on the screen's stack.
    void didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController& controller, const QVariant& article,
                                     const platform::ui::IndexPath& indexPath) override;
    // Where a tapped book's edit page goes.
    virtual platform::ui::NavigationController* editPageNavigationController() const;

protected:
    void viewDidLoad() override;
    void setListDataSource(std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource);

private:
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_listDataSource;
};
