#pragma once

#include "MZRArticleDetailReviewTableViewController.h"

// The booksellers' reviews: their own heading above the rows, another separator colour.
class MZRArticleDetailBooksellerReviewTableViewController : public MZRArticleDetailReviewTableViewController {
    Q_OBJECT

public:
    static constexpr double kHeaderHeight = 36.0;

    explicit MZRArticleDetailBooksellerReviewTableViewController(QObject* parent = nullptr);

protected:
    void viewDidLoad() override;
    platform::ui::View* makeHeaderView() override;
    QString loadMoreTitleKey() const override { return QStringLiteral("article_detail_load_more_bookseller_reviews"); }
};
