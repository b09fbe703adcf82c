#pragma once

#include "MZRArticleFeatureHooks.h"
#include "MZRBaseViewController.h"

#include <memory>

namespace platform::ui {
class Label;
}

// Stands in for the article feature's pager until it is in the build: one page that
// names the article at the selected index of the list ("Artikel 4 von 20") and a
// "Weiter" button to the next one, telling its delegate each article it shows, as the
// pager does when the user swipes.
class MZRArticlePagerStandIn : public MZRBaseViewController, public MZRArticlePager {
    Q_OBJECT

public:
    explicit MZRArticlePagerStandIn(std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource,
                                    QObject* parent = nullptr);

    QString className() const override { return QStringLiteral("MZRArticleDetailPageSlideViewController"); }

    qsizetype selectedArticleIndex() const { return m_selectedArticleIndex; }
    // Shown at once while on screen, else when the pager appears. An index past the
    // list's articles shows no page and tells nobody.
    void setSelectedArticleIndex(qsizetype index, bool animated) override;
    void setPagerDelegate(MZRArticleDetailPageSlideViewControllerDelegate* delegate) override { m_delegate = delegate; }
    MZRArticleDetailPageSlideViewControllerDelegate* pagerDelegate() const { return m_delegate; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void showSelectedArticle();

    std::weak_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_dataSource;
    MZRArticleDetailPageSlideViewControllerDelegate* m_delegate = nullptr;
    qsizetype m_selectedArticleIndex = 0;
    platform::ui::Label* m_label = nullptr;
};
