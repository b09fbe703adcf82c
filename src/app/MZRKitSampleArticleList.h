#pragma once

#include "MZRFirstLoadReporting.h"
#include "MZRShopArticleDisplayViewController.h"

#include "ui/Image.h"

#include <memory>

// Developer builds: the article list screen over a category of the local backend, with
// its scope bar on the phone, opened with `--screen MZRKitSampleArticleGrid` (grid) or
// `--screen MZRKitSampleArticleList` (list). Each keeps its own layout mode, whatever the
// user setting says; the bar's layout button switches it. A screenshot waits for the
// first page.
class MZRKitSampleArticleList : public MZRShopArticleDisplayViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    // Layout mode 0 grid, 1 list.
    MZRKitSampleArticleList(const QString& sampleName, quint64 layoutMode, const QString& categoryId,
                            const QString& categoryName, QObject* parent = nullptr);
    ~MZRKitSampleArticleList() override;

    // The name it was opened by.
    QString className() const override { return m_sampleName; }
    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }
    void webShopCategoryCollectionViewControllerDidLoadArticles(MZRShopArticleCollectionViewController& controller) override;
    void didSelectScope(MZRScopeBar& scopeBar, const QString& identifier) override;

protected:
    void viewDidLoad() override;

private:
    platform::ui::Image layoutButtonImage();

    QString m_sampleName;
    QString m_categoryName;
    // The screen holds its data source only weakly.
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_articles;
    bool m_loadingFirstContent = true;
};
