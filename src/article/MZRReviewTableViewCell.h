#pragma once

#include "MZRBaseTableViewCell.h"
#include "MZRBooksellerIconView.h"
#include "MZRExpandableLabelDelegate.h"

#include <memory>

class MZRArticleReview;
class MZRExpandableLabel;
class MZRRatingBar;
class MZRReviewTableViewCell;

namespace platform::ui {
class Label;
}

class MZRReviewTableViewCellDelegate {
public:
    virtual ~MZRReviewTableViewCellDelegate() = default;
    // After the cell opened or closed its text.
    virtual void reviewTextTappedInCell(MZRReviewTableViewCell& cell) = 0;
    virtual void profileImageTappedInCell(MZRReviewTableViewCell& cell) = 0;
};

// One review: title, stars, reviewer line, a second line (the helpfulness of a customer's
// review, the store of a bookseller), the text cut after 180 units when longer than 230,
// and its origin. A bookseller's review has the bookseller's portrait at its left.
class MZRReviewTableViewCell : public MZRBaseTableViewCell,
                               public MZRExpandableLabelDelegate,
                               public MZRBooksellerIconViewDelegate {
    Q_OBJECT

public:
    static constexpr unsigned kMaxAllowedLength = 230;
    static constexpr unsigned kTruncatedLength = 180;
    static constexpr double kAvatarSize = 44.0;
    static constexpr double kMargin = 12.0;
    static inline const QString kReuseIdentifier = QStringLiteral("MZRReviewTableViewCell");

    explicit MZRReviewTableViewCell(Style style = Style::Default, const QString& reuseIdentifier = kReuseIdentifier);
    ~MZRReviewTableViewCell() override;

    // Not owned; the list clears it when it goes first.
    MZRReviewTableViewCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRReviewTableViewCellDelegate* delegate) { m_delegate = delegate; }
    const std::shared_ptr<MZRArticleReview>& review() const { return m_review; }

    platform::ui::Label* titleLabel() const { return m_titleLabel; }
    MZRExpandableLabel* reviewTextLabel() const { return m_reviewTextLabel; }
    MZRRatingBar* ratingBar() const { return m_ratingBar; }
    platform::ui::Label* reviewerInfoLabel() const { return m_reviewerInfoLabel; }
    platform::ui::Label* reviewerInfoLabel2() const { return m_reviewerInfoLabel2; }
    platform::ui::Label* reviewSourceLabel() const { return m_reviewSourceLabel; }
    platform::ui::View* avatarImageViewContainer() const { return m_avatarImageViewContainer; }
    MZRBooksellerIconView* avatarImageView() const { return m_avatarImageView; }

    // Only a review is shown; anything else leaves the cell as it is.
    void prepareWithObject(const QVariant& object) override;
    void prepareForReuse() override;
    // A cell that only measures does not load portraits.
    void setLoadsPictures(bool loads) { m_loadsPictures = loads; }

    // The height of the shown review at that width.
    double heightThatFits(double width) const;
    QSizeF sizeThatFits(const QSizeF& size) const override;

    void didReceiveTapOnExpandableLabel(MZRExpandableLabel& label) override;
    void booksellerIconView(MZRBooksellerIconView& iconView, platform::ui::Button* button) override;

protected:
    void layoutSubviews() override;

private:
    bool showsAvatar() const;
    double layoutForWidth(double width, bool apply) const;

    MZRReviewTableViewCellDelegate* m_delegate = nullptr;
    std::shared_ptr<MZRArticleReview> m_review;
    platform::ui::Label* m_titleLabel = nullptr;
    MZRExpandableLabel* m_reviewTextLabel = nullptr;
    MZRRatingBar* m_ratingBar = nullptr;
    platform::ui::Label* m_reviewerInfoLabel = nullptr;
    platform::ui::Label* m_reviewerInfoLabel2 = nullptr;
    platform::ui::Label* m_reviewSourceLabel = nullptr;
    platform::ui::View* m_avatarImageViewContainer = nullptr;
    MZRBooksellerIconView* m_avatarImageView = nullptr;
    bool m_loadsPictures = true;
};
