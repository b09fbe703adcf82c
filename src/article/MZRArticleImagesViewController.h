#pragma once

#include "MZRBaseViewController.h"

#include "ui/PageViewController.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QUrl>

class MZRArticleImageViewController;

// The article's pictures full screen, one page per image address, swiped sideways; the
// bar's cross closes it. No zoom, no page indicator.
class MZRArticleImagesViewController : public MZRBaseViewController,
                                       public platform::ui::PageViewControllerDataSource,
                                       public platform::ui::PageViewControllerDelegate {
    Q_OBJECT

public:
    static constexpr double kInterPageSpacing = 20.0;

    MZRArticleImagesViewController(const QList<QUrl>& urls, const QSizeF& minimumImageSize, QObject* parent = nullptr);
    ~MZRArticleImagesViewController() override;

    const QList<QUrl>& urls() const { return m_urls; }
    qsizetype selectedIndex() const { return m_selectedIndex; }
    const QSizeF& minimumImageSize() const { return m_minimumImageSize; }
    platform::ui::PageViewController* pageViewController() const { return m_pageViewController; }

    void close();
    // A new page for the address at that place.
    MZRArticleImageViewController* articleImageViewControllerWithURL(const QUrl& url, qsizetype index);

    platform::ui::ViewController* viewControllerBeforeViewController(platform::ui::PageViewController& pageViewController,
                                                                     platform::ui::ViewController* viewController) override;
    platform::ui::ViewController* viewControllerAfterViewController(platform::ui::PageViewController& pageViewController,
                                                                    platform::ui::ViewController* viewController) override;
    void didFinishAnimating(platform::ui::PageViewController& pageViewController, bool finished,
                            const QList<platform::ui::ViewController*>& previousViewControllers, bool transitionCompleted) override;

protected:
    void viewDidLoad() override;
    QList<platform::ui::ViewController*> shownChildViewControllers() const override;

private:
    // The pages no longer shown or waiting beside the shown one go.
    void releaseUnusedPages();

    QList<QUrl> m_urls;
    qsizetype m_selectedIndex = 0;
    QSizeF m_minimumImageSize;
    platform::ui::PageViewController* m_pageViewController = nullptr;
    // Every page made; the page view controller only shows them.
    QList<QPointer<MZRArticleImageViewController>> m_pages;
    QPointer<MZRArticleImageViewController> m_before;
    QPointer<MZRArticleImageViewController> m_after;
};
