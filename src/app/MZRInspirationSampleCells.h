#pragma once

#include "MZRBaseViewController.h"
#include "MZRFirstLoadReporting.h"

#include <memory>
#include <vector>

class MZRBooksellerCollectionViewCell;
class MZRShopArticle;

namespace platform::ui {
class ScrollView;
}

// Developer builds: the inspiration page's building blocks for a look (`--screen NAME`):
// `MZRInspirationSampleBooksellerCells` (bookseller review cells over covers of the local
// backend: 0 to 5 stars, a long name, an article without review, portraits from the local
// backend), `MZRInspirationSampleHeaders` (the section header in every look and the
// bookseller header's variants) and `MZRInspirationSampleTeaser` (the linked-works teaser
// collapsed and expanded).
class MZRInspirationSampleCells : public MZRBaseViewController, public MZRFirstLoadReporting {
    Q_OBJECT

public:
    enum class Kind { BooksellerCells, Headers, Teaser };

    static void registerScreens();

    explicit MZRInspirationSampleCells(Kind kind, QObject* parent = nullptr);
    ~MZRInspirationSampleCells() override;

    bool isLoadingFirstContent() const override { return m_loading; }

protected:
    void viewDidLoad() override;

private:
    void addBooksellerCells(double& y, double width);
    void addHeaders(double& y, double width);
    void addTeasers(double& y, double width);
    void articlesArrived(const std::vector<std::shared_ptr<MZRShopArticle>>& articles);

    Kind m_kind;
    platform::ui::ScrollView* m_scrollView = nullptr;
    std::vector<MZRBooksellerCollectionViewCell*> m_cells;
    bool m_loading = false;
};
