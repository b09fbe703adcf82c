#pragma once

#include "MZRReviewTableDataSource.h"
#include "MZRReviewTableViewCell.h"

#include "ui/IndexPath.h"
#include "ui/TableViewController.h"

#include <QHash>
#include <QPair>

#include <memory>

class MZRArticleDetailReviewTableViewController;
class MZRShopArticle;

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

// The article page, told of the list's steps so that it can keep its place.
class MZRArticleDetailReviewTableViewControllerDelegate {
public:
    virtual ~MZRArticleDetailReviewTableViewControllerDelegate() = default;
    virtual void willLoadMoreReviewsInArticleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list) = 0;
    virtual void didLoadMoreReviewsInArticleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list) = 0;
    // The tapped review's row, and the row that was open before (empty when none was).
    virtual void articleDetailReviewTableViewController(MZRArticleDetailReviewTableViewController& list,
                                                        const platform::ui::IndexPath& indexPath,
                                                        const platform::ui::IndexPath& oldIndexPath) = 0;
};

// One review list of the article page (the customers'; the booksellers' list derives from
// it): a few reviews, more with the button in its footer, one text open at a time. Rows
// measure themselves once per width; the list tells its content height after each change,
// and the page makes its container that high.
class MZRArticleDetailReviewTableViewController : public platform::ui::TableViewController,
                                                  public MZRReviewTableViewCellDelegate {
    Q_OBJECT

public:
    static inline const QString kCustomerReviewsKeyPath = QStringLiteral("customerReviews");
    static inline const QString kBooksellerReviewsKeyPath = QStringLiteral("booksellerReviews");

    explicit MZRArticleDetailReviewTableViewController(QObject* parent = nullptr);
    ~MZRArticleDetailReviewTableViewController() override;

    MZRArticleDetailReviewTableViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRArticleDetailReviewTableViewControllerDelegate* delegate) { m_delegate = delegate; }
    MZRReviewTableDataSource& dataSource() { return m_dataSource; }

    // Which reviews of the article the list shows: "customerReviews" or "booksellerReviews".
    QString reviewsKeyPath() const { return m_reviewsKeyPath; }
    void setReviewsKeyPath(const QString& keyPath) { m_reviewsKeyPath = keyPath; }
    // Both set before the view loads.
    unsigned initialNumberOfReviews() const { return m_initialNumberOfReviews; }
    void setInitialNumberOfReviews(unsigned number) { m_initialNumberOfReviews = number; }
    unsigned numberOfReviewsToLoad() const { return m_numberOfReviewsToLoad; }
    void setNumberOfReviewsToLoad(unsigned number) { m_numberOfReviewsToLoad = number; }

    platform::ui::Button* loadMoreButton() const { return m_loadMoreButton; }
    // The real footer and header while they are hidden; null while they show.
    platform::ui::View* footerView() const { return m_footerView; }
    platform::ui::View* headerView() const { return m_headerView; }
    // The heading the data source writes; none in a list without one.
    platform::ui::Label* headerLabel() const { return m_dataSource.headerLabel(); }

    // Fills the list from the article: its reviews of this list, none when it has none,
    // the first rows again and no text open.
    void setupWithArticle(const std::shared_ptr<MZRShopArticle>& article);
    void loadMore();
    void updateTableViewCells();
    void setFooterHidden(bool hidden);
    void setHeaderHidden(bool hidden);
    // Header, rows and footer as the table lays them out now.
    double contentHeight();
    // How often a row was measured (each review once per width and open state).
    int rowMeasurementCount() const { return m_rowMeasurementCount; }

    void reviewTextTappedInCell(MZRReviewTableViewCell& cell) override;
    void profileImageTappedInCell(MZRReviewTableViewCell& cell) override;

    std::optional<double> heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                                  const platform::ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    std::optional<double> heightForFooterInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         const platform::ui::IndexPath& indexPath) override;

Q_SIGNALS:
    // After each change of the rows, and when a new width changed the rows' heights.
    void contentHeightChanged(double height);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Header and footer of the list; the heading label, if any, goes to the data source.
    virtual platform::ui::View* makeHeaderView();
    virtual platform::ui::View* makeFooterView();
    virtual QString loadMoreTitleKey() const { return QStringLiteral("article_detail_load_more_reviews"); }

private:
    // Lays the rows out and tells the height when it changed.
    void announceContentHeight();
    // What the rows were last made from: the reviews (by their shared data), how many show
    // and which is open.
    struct ShownRows {
        const void* reviews = nullptr;
        qsizetype count = -1;
        unsigned rows = 0;
        const MZRArticleReview* expanded = nullptr;
        bool operator==(const ShownRows&) const = default;
    };
    ShownRows shownRows() const;

    MZRArticleDetailReviewTableViewControllerDelegate* m_delegate = nullptr;
    MZRReviewTableDataSource m_dataSource;
    QString m_reviewsKeyPath;
    unsigned m_initialNumberOfReviews = 0;
    unsigned m_numberOfReviewsToLoad = 0;
    platform::ui::Button* m_loadMoreButton = nullptr;
    // Owned while hidden; the table owns them while they show.
    platform::ui::View* m_footerView = nullptr;
    platform::ui::View* m_headerView = nullptr;
    MZRReviewTableViewCell* m_measuringCell = nullptr;
    // By review, and width times two plus the open state.
    QHash<QPair<const MZRArticleReview*, int>, double> m_rowHeights;
    int m_rowMeasurementCount = 0;
    double m_announcedHeight = -1;
    ShownRows m_shownRows;
};
