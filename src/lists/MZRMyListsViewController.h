#pragma once

#include "GVKPagingTabBar.h"
#include "GVKPagingTabViewController.h"
#include "MZRBaseViewController.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>

// The My lists tab on the phone: the history and the wish list under a paging tab bar.
// The wish list's button shows how many articles it holds. Another screen opens a page
// through the tab bar's go-to, which sets `initialTab` on this screen: "wishlist" selects
// the wish list at the next appearance, any other value the history.
class MZRMyListsViewController : public MZRBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString initialTab READ initialTab WRITE setInitialTab)

public:
    static inline const QString kWishlistTab = QStringLiteral("wishlist");
    static constexpr unsigned kHistoryPage = 0;
    static constexpr unsigned kWishlistPage = 1;

    explicit MZRMyListsViewController(QObject* parent = nullptr);
    ~MZRMyListsViewController() override;

    // Both idioms' tab screens, for the root tab bar.
    static void registerTabScreens();

    // A null string keeps the page shown; read and cleared at the next appearance, or at
    // once on a screen already shown (the go-to pops to it before it sets the value).
    QString initialTab() const { return m_initialTab; }
    void setInitialTab(const QString& initialTab);

    // Made with the view.
    GVKPagingTabViewController* pagingTabViewController() const { return m_pagingTabViewController; }
    platform::ui::ViewController* historyViewController() const { return m_historyViewController; }
    platform::ui::ViewController* wishlistViewController() const { return m_wishlistViewController; }

    // The wish list's button: its title, then " (n)" in "FB5" when n > 0.
    void updateWishlistTabTitleWithNumber(qint64 number);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    // The selected page's title in "FB4", the other's in the bar's "FB3": the titles,
    // not only the faint line under them, say which page is shown.
    void updateTabTitles();

    void selectInitialTab();
    QString m_initialTab;
    QPointer<GVKPagingTabViewController> m_pagingTabViewController;
    QPointer<platform::ui::ViewController> m_historyViewController;
    QPointer<platform::ui::ViewController> m_wishlistViewController;
    // The wish list's count, heard while the screen is shown.
    QMetaObject::Connection m_wishlistCount;
    qint64 m_wishlistNumber = 0;
};
