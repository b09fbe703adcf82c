#pragma once

#include "MZRArticleDetailPageSlideViewController.h"
#include "MZRFirstLoadReporting.h"

#include <memory>

// The swipe screen over the local backend's category of 200 articles at its third
// article ("3 / 200"), for a look; finished once that page has its full record.
class MZRArticleSamplePager : public MZRArticleDetailPageSlideViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    static constexpr qsizetype kStartIndex = 2;

    explicit MZRArticleSamplePager(QObject* parent = nullptr);
    ~MZRArticleSamplePager() override;

    QString className() const override { return QStringLiteral("MZRArticleSamplePager"); }
    bool isLoadingFirstContent() const override { return m_loadingFirstContent; }

    // The screen to open: on the tablet inside the search wrapper, which then has the title.
    static platform::ui::ViewController* makeScreen();

protected:
    void viewDidLoad() override;

private:
    void listLoaded();
    void finishFirstLoad();

    // The screen holds its list only weakly.
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> m_articles;
    bool m_loadingFirstContent = true;
};
