#pragma once

#include "MZRMorvinNextSearchBar.h"
#include "MZRMorvinNextSearchViewControllerDelegate.h"
#include "MZRShopArticleCollectionViewController.h"

#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/ViewControllerTransitioningDelegate.h"

#include <QPointer>
#include <QString>

#include <memory>

class MZRMorvinNextSearchCollectionviewDataSource;
class MZRMorvinNextSearchTransitionAnimator;

namespace platform::ui {
class View;
}

// The article search of the linked-works graph: a search field in the bar, a hint until
// the first search, then the catalogue's hits as a grid. It decides nothing itself:
// picks, the scanner, the hand-over to the shop search and the close are told to its
// delegate. Presented modally, with a zoom from a source view or as a form sheet.
class MZRMorvinNextSearchViewController : public MZRShopArticleCollectionViewController,
                                          public platform::ui::ViewControllerTransitioningDelegate,
                                          public platform::ui::SearchBarDelegate {
    Q_OBJECT

public:
    // A new screen on a new data source: books, the grid kept whatever the user's setting.
    static MZRMorvinNextSearchViewController* searchViewController();
    ~MZRMorvinNextSearchViewController() override;

    // Wraps the screen in its own navigation stack and presents that on `presenting`
    // (which owns it from then on). With `fromView` the search zooms out of that view,
    // else it comes as a form sheet. When it is shown: with `searchImmediately` and a
    // term that is not empty the search for it starts, else the field takes the keyboard.
    void presentOnViewController(platform::ui::ViewController& presenting, const QString& initialSearchTerm,
                                 bool searchImmediately, platform::ui::View* fromView = nullptr);

    // Not owned, held weakly when it is a QObject.
    MZRMorvinNextSearchViewControllerDelegate* morvinNextSearchDelegate() const;
    void setMorvinNextSearchDelegate(MZRMorvinNextSearchViewControllerDelegate* delegate);

    MZRMorvinNextSearchBar* searchBar() const { return m_searchBar; }
    platform::ui::Label* hintLabel() const { return m_hintLabel; }
    MZRMorvinNextSearchCollectionviewDataSource& nextSearchDataSource() const { return *m_nextSearchDataSource; }
    // Made on first use; the same one presents and dismisses.
    const std::shared_ptr<MZRMorvinNextSearchTransitionAnimator>& transitionAnimator();
    QString initialSearchTerm() const { return m_initialSearchTerm; }

    // Searches for the data source's term: the indicator shows, the hint goes for good.
    void startSearching();
    // The bar's buttons.
    void scan();
    void close();

    // Search field.
    void searchBarTextDidChange(platform::ui::SearchBar& searchBar, const QString& text) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) override;

    // Transitions.
    std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>
    animationControllerForPresentedController(platform::ui::ViewController& presented,
                                              platform::ui::ViewController& presenting,
                                              platform::ui::ViewController& source) override;
    std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(platform::ui::ViewController& dismissed) override;

    // List.
    void registerCollectionViewCells() override;
    void loadMoreFinished(const platform::Notification& notification) override;
    void didSelectItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                  const platform::ui::IndexPath& indexPath) override;
    std::optional<QSizeF> referenceSizeForFooterInSection(platform::ui::CollectionView& collectionView,
                                                          platform::ui::CollectionViewLayout& layout,
                                                          qsizetype section) override;
    std::optional<QSizeF> referenceSizeForHeaderInSection(platform::ui::CollectionView& collectionView,
                                                          platform::ui::CollectionViewLayout& layout,
                                                          qsizetype section) override;
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    explicit MZRMorvinNextSearchViewController(std::shared_ptr<MZRMorvinNextSearchCollectionviewDataSource> dataSource);
    template <typename Call>
    Call* delegateWith() const;

    std::shared_ptr<MZRMorvinNextSearchCollectionviewDataSource> m_nextSearchDataSource;
    std::shared_ptr<MZRMorvinNextSearchTransitionAnimator> m_transitionAnimator;
    MZRMorvinNextSearchViewControllerDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QPointer<MZRMorvinNextSearchBar> m_searchBar;
    QPointer<platform::ui::Label> m_hintLabel;
    QString m_initialSearchTerm;
};
