#pragma once

#include "ui/ViewController.h"

#include <memory>

namespace platform::ui {
class Label;
class ScrollView;
} // namespace platform::ui

class MZRArticleReview;
class MZRAttributedTextLabel;
class MZRAutoLayoutLabel;
class MZRRatingBar;

// One bookseller review in full, as a form sheet: the title, the stars, the date and the
// whole text, which scrolls when it is long.
class MZRBooksellerReviewViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr double kMargin = 8.0;

    explicit MZRBooksellerReviewViewController(std::shared_ptr<MZRArticleReview> review, QObject* parent = nullptr);
    ~MZRBooksellerReviewViewController() override;

    static MZRBooksellerReviewViewController* booksellerReviewViewControllerWithReview(std::shared_ptr<MZRArticleReview> review);
    // In a form sheet with its close button, presented over `presenting`.
    void presentOnViewController(platform::ui::ViewController& presenting);

    const std::shared_ptr<MZRArticleReview>& review() const { return m_review; }
    MZRAutoLayoutLabel* titleLabel() const { return m_titleLabel; }
    MZRRatingBar* ratingBar() const { return m_ratingBar; }
    platform::ui::Label* dateLabel() const { return m_dateLabel; }
    MZRAttributedTextLabel* reviewTextLabel() const { return m_reviewTextLabel; }

    // The title wraps at the sheet's width less 16.
    void viewDidLayoutSubviews();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::shared_ptr<MZRArticleReview> m_review;
    platform::ui::ScrollView* m_scrollView = nullptr;
    MZRAutoLayoutLabel* m_titleLabel = nullptr;
    MZRRatingBar* m_ratingBar = nullptr;
    platform::ui::Label* m_dateLabel = nullptr;
    MZRAttributedTextLabel* m_reviewTextLabel = nullptr;
};
