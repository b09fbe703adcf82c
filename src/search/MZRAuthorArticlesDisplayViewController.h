#pragma once

#include "MZRShopArticleDisplayViewController.h"

#include <QPointer>

#include <memory>

class MZRAuthorArticlesCollectionViewDataSource;
class MZRSortOption;

inline const QString kMZRAuthorScopeSorting = QStringLiteral("sorting");

// The articles of one author (search type 0) or performer (1), titled with the name. On
// the phone a scope bar offers the sort and the grid/list layout; on the tablet the side
// menu of MZRAuthorArticlesSideMenuContainerViewController_iPad does. The sort starts at
// "BestesErgebnis_desc" and is not stored.
class MZRAuthorArticlesDisplayViewController : public MZRShopArticleDisplayViewController {
    Q_OBJECT

public:
    static constexpr MZRShopType kShopType = MZRShopType(6);
    static inline const QString kFirstSortOption = QStringLiteral("BestesErgebnis_desc");

    MZRAuthorArticlesDisplayViewController(const QString& authorName, quint64 searchType, QObject* parent = nullptr);
    ~MZRAuthorArticlesDisplayViewController() override;

    // What the article page pushes for the person: this list on the phone; on the tablet
    // the list with its side menu in the search-field wrapper. The search type is 1
    // (performer) for music (shop type 9), else 0. Pushed from a screen inside the
    // modal search, the wrapper shows the modal search's close and new-search buttons.
    static platform::ui::ViewController* authorArticlesScreen(const QString& authorName, quint64 searchType,
                                                              const platform::ui::ViewController* pushingScreen = nullptr);
    static quint64 searchTypeForShopType(MZRShopType shopType) { return int(shopType) == 9 ? 1 : 0; }

    const QString& authorName() const { return m_authorName; }
    quint64 searchType() const { return m_searchType; }
    const std::shared_ptr<MZRAuthorArticlesCollectionViewDataSource>& authorArticlesDataSource() const
    {
        return m_authorArticlesDataSource;
    }

    // 0 grid, 1 list.
    quint64 collectionViewLayoutMode();
    void setCollectionViewLayoutMode(quint64 mode);
    void toggleContentLayoutAction();
    // The bootstrap's sort option of the data source's sort; none when it lacks it.
    std::shared_ptr<MZRSortOption> activeSortOption() const;
    // Another sort empties the list and loads page 1 with it; the active one again does nothing.
    void setSortOption(const QString& parameterValue);

    void updateScopes();
    void updateLayoutButton();
    void showSortOptions();

    void didSelectScope(MZRScopeBar& scopeBar, const QString& identifier) override;
    void webShopCategoryCollectionViewControllerDidLoadArticles(MZRShopArticleCollectionViewController& controller) override;
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

protected:
    void viewWillAppear(bool animated) override;

private:
    void setup();

    QString m_authorName;
    quint64 m_searchType = 0;
    std::shared_ptr<MZRAuthorArticlesCollectionViewDataSource> m_authorArticlesDataSource;
};
