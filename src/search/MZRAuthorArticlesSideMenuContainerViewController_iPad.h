#pragma once

#include "MZRAuthorArticlesDisplayViewController.h"
#include "MZRAuthorArticlesSideMenuTableViewController_iPad.h"
#include "MZRSideMenuContainerViewController_iPad.h"
#include "MZRWebShopSideMenuTableViewControllerDelegate.h"

#include <QPointer>

namespace platform {
struct Notification;
}

// An author's or performer's list on the tablet: the list screen as content, its side
// menu (sort, layout, pin, hits) in the panel. The menu learns hits and sorts after every
// page; the pinned state is the search's side-panel setting.
class MZRAuthorArticlesSideMenuContainerViewController_iPad : public MZRSideMenuContainerViewController_iPad,
                                                              public MZRWebShopSideMenuTableViewControllerDelegate,
                                                              public MZRContentInsetsHook {
    Q_OBJECT

public:
    MZRAuthorArticlesSideMenuContainerViewController_iPad(const QString& authorName, quint64 searchType,
                                                          QObject* parent = nullptr);
    ~MZRAuthorArticlesSideMenuContainerViewController_iPad() override;

    MZRAuthorArticlesDisplayViewController* articlesController() const { return m_articlesController; }
    MZRAuthorArticlesSideMenuTableViewController_iPad* sideMenuTableViewController() const { return m_sideMenu; }

    void loadMoreFinished(const platform::Notification& notification);

    // The hits, the active sort and the sorts offered, from the list.
    void updateSideMenu();

    void didChangeSortOption(MZRSideMenuTableViewController_iPad& controller, const QString& sortOption) override;
    void pinnedStateChanged(MZRSideMenuTableViewController_iPad& controller, bool pinned) override;
    void layoutButtonModeDidChange(MZRSideMenuTableViewController_iPad& controller, uint state) override;
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QPointer<MZRAuthorArticlesDisplayViewController> m_articlesController;
    QPointer<MZRAuthorArticlesSideMenuTableViewController_iPad> m_sideMenu;
};
