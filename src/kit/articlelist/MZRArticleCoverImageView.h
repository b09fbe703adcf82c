#pragma once

#include "MZRArticleCoverImageViewDelegate.h"

#include "ui/View.h"

#include <QtGlobal>

#include <memory>

class MZRPlaceholderImageView;
class MZRShopArticle;

namespace platform::ui {
class Image;
class ImageView;
}

// An article's picture: a slightly turned placeholder with its title and authors at once,
// then its cover once the shared image loader brings it for the article still shown.
// An answer for an article that is no longer shown (a reused cell) is dropped, and the
// load of an article left behind is withdrawn from the loader.
class MZRArticleCoverImageView : public platform::ui::View {
    Q_OBJECT

public:
    // The placeholder's turn: 3 degrees counter-clockwise.
    static constexpr double kPlaceholderRotation = -3.14159265358979323846 / 60;
    static constexpr double kPlaceholderInset = 5.0;

    explicit MZRArticleCoverImageView(const QRectF& frame = QRectF());
    MZRArticleCoverImageView(const QRectF& frame, std::shared_ptr<MZRShopArticle> shopArticle);
    ~MZRArticleCoverImageView() override;

    const std::shared_ptr<MZRShopArticle>& article() const { return m_article; }
    // A different object (identity, not equality) starts over from the placeholder.
    void setArticle(std::shared_ptr<MZRShopArticle> article);

    MZRArticleCoverImageViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRArticleCoverImageViewDelegate* delegate) { m_delegate = delegate; }

    // Takes effect at the next article change.
    bool shouldLoadCoverFromNetwork() const { return m_shouldLoadCoverFromNetwork; }
    void setShouldLoadCoverFromNetwork(bool load) { m_shouldLoadCoverFromNetwork = load; }
    // The placeholder's own flag.
    bool useArticleDataInPlaceholder() const;
    void setUseArticleDataInPlaceholder(bool use);

    platform::ui::View* placeholderBackgroundView() const { return m_placeholderBackgroundView; }
    MZRPlaceholderImageView* placeholderView() const { return m_placeholderView; }
    // Takes the new placeholder (deleting the old one) and puts it just above the backdrop;
    // it gets the article at the next updateSubviews().
    void setPlaceholderView(MZRPlaceholderImageView* placeholderView);
    platform::ui::ImageView* coverImageView() const { return m_coverImageView; }

    virtual void updateSubviews();
    void resetSubviews();
    // Where the cover sits, in the view's coordinates: the bounds here.
    virtual QRectF coverImageFrame() const;
    // The box in device pixels the cover is drawn within (the bounds): the cover is asked
    // for at that size, not as decoded. Empty before the view has a size.
    QSize coverPixelBox() const;

protected:
    void layoutSubviews() override;

private:
    void coverLoaded(const platform::ui::Image& image);
    void withdrawLoad();
    void loadCover();

    std::shared_ptr<MZRShopArticle> m_article;
    MZRArticleCoverImageViewDelegate* m_delegate = nullptr;
    bool m_shouldLoadCoverFromNetwork = true;
    platform::ui::View* m_placeholderBackgroundView = nullptr;
    MZRPlaceholderImageView* m_placeholderView = nullptr;
    platform::ui::ImageView* m_coverImageView = nullptr;
    quint64 m_loadTicket = 0;
    // The box the cover shown or on its way was asked for.
    QSize m_coverBox;
};
