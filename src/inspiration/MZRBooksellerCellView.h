#pragma once

#include "MZRBooksellerIconView.h"
#include "MZRShopArticleGridCellView.h"
#include "MZRShopType.h"

#include <memory>

class MZRArticleReview;
class MZRAttributedTextLabel;
class MZRBooksellerCellView;
class MZRShopArticle;

// Told when the avatar of a bookseller's review is tapped; the owner decides what opens.
class MZRBooksellerCellViewDelegate {
public:
    virtual ~MZRBooksellerCellViewDelegate() = default;
    virtual void booksellerCellView(MZRBooksellerCellView& cellView, const std::shared_ptr<MZRShopArticle>& article,
                                    platform::ui::Button* button) = 0;
};

// One bookseller's review of an article: the cover with the bookseller's round portrait
// hanging over its lower right corner, the review's stars, the bookseller's name and the
// review date. The review is the first of the article's reviews.
class MZRBooksellerCellView : public MZRBookShopArticleView, public MZRBooksellerIconViewDelegate {
    Q_OBJECT

public:
    explicit MZRBooksellerCellView(const QRectF& frame = QRectF());
    ~MZRBooksellerCellView() override;

    // A view of the grid content size of the shop type's layout.
    static MZRBooksellerCellView* shopArticleViewForShopType(MZRShopType shopType);

    // Not owned; the owner clears it before it goes.
    MZRBooksellerCellViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRBooksellerCellViewDelegate* delegate) { m_delegate = delegate; }

    platform::ui::Label* booksellerDateLabel() const { return m_booksellerDateLabel; }
    MZRBooksellerIconView* booksellerImageView() const { return m_booksellerImageView; }
    // The portrait's side without padding: 64 on the tablet, 44 on the phone.
    double booksellerIconWidth() const { return m_booksellerIconWidth; }
    // At most two lines; on the tablet "by" before the name.
    MZRAttributedTextLabel* booksellerNameLabel() const { return m_booksellerNameLabel; }
    platform::ui::Button* booksellerButton() const;
    std::shared_ptr<MZRArticleReview> review() const;

    // Where the avatar goes in this view's coordinates: its right edge at the right inset
    // inside the cover area (6 on the tablet, 0 on the phone), its bottom 26 below it.
    QRectF booksellerImageFrame() const;
    // (width, 60): the stars, the name and the date.
    QSizeF metadataViewSize() const override;
    // The height the cover and the texts are laid out for; 0 (the default) is the view's
    // height. A cell makes the view taller than this to give a long name and the date
    // room below, which a widget's edge would cut.
    double contentHeight() const { return m_contentHeight; }
    void setContentHeight(double height);

    void updateSubviews() override;
    void booksellerIconView(MZRBooksellerIconView& iconView, platform::ui::Button* button) override;

protected:
    void layoutSubviews() override;

private:
    void loadReviewerImage();

    MZRBooksellerCellViewDelegate* m_delegate = nullptr;
    platform::ui::Label* m_booksellerDateLabel = nullptr;
    MZRBooksellerIconView* m_booksellerImageView = nullptr;
    MZRAttributedTextLabel* m_booksellerNameLabel = nullptr;
    double m_booksellerIconWidth = 0;
    double m_avatarPadding = 0;
    double m_avatarRightInset = 0;
    double m_avatarDrop = 0;
    double m_contentHeight = 0;
};
