#pragma once

#include "GVKPagingTabBarDelegate.h"

#include "ui/PageViewController.h"
#include "ui/ViewController.h"

#include <QList>
#include <QPointer>

class GVKPagingTabBar;

// Child screens (its pages) side by side under a 44-point paging tab bar: a tap on a
// button shows its page, a swipe to a page selects its button.
//
// The container owns its pages: setting new pages deletes the old ones that are not among
// them.
class GVKPagingTabViewController : public platform::ui::ViewController,
                                   public platform::ui::PageViewControllerDataSource,
                                   public platform::ui::PageViewControllerDelegate,
                                   public GVKPagingTabBarDelegate {
    Q_OBJECT

public:
    static constexpr double kTabBarHeight = 44.0;

    explicit GVKPagingTabViewController(QObject* parent = nullptr);
    ~GVKPagingTabViewController() override;

    QList<platform::ui::ViewController*> viewControllers() const;
    // Shows the first page and selects its button, also when pages were set before.
    void setViewControllers(const QList<platform::ui::ViewController*>& viewControllers);
    unsigned selectedIndex() const { return m_selectedIndex; }
    // Shows that page at once; an index past the last page does nothing.
    void setSelectedIndex(unsigned index);
    // A controller that is not one of the pages does nothing.
    void setSelectedViewController(platform::ui::ViewController* viewController);

    GVKPagingTabBar* tabBar() const { return m_tabBar; }
    platform::ui::PageViewController* pageViewController() const { return m_pageViewController; }

Q_SIGNALS:
    // Another page is shown: by a tap, a swipe, a call, or new pages.
    void selectedIndexChanged(unsigned index);

public:
    platform::ui::ViewController* viewControllerBeforeViewController(platform::ui::PageViewController& pageViewController,
                                                                     platform::ui::ViewController* viewController) override;
    platform::ui::ViewController* viewControllerAfterViewController(platform::ui::PageViewController& pageViewController,
                                                                    platform::ui::ViewController* viewController) override;
    void didFinishAnimating(platform::ui::PageViewController& pageViewController, bool finished,
                            const QList<platform::ui::ViewController*>& previousViewControllers,
                            bool transitionCompleted) override;
    void didSelectButtonAtIndex(GVKPagingTabBar& tabBar, unsigned index) override;

protected:
    void viewDidLoad() override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    void setSelectedIndexValue(unsigned index);

    QList<QPointer<platform::ui::ViewController>> m_viewControllers;
    unsigned m_selectedIndex = 0;
    QPointer<GVKPagingTabBar> m_tabBar;
    platform::ui::PageViewController* m_pageViewController = nullptr;
};
