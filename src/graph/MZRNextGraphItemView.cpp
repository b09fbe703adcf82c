#include "MZRNextGraphItemView.h"

#include "MZRArticleCoverImageView.h"
#include "MZRShopArticle.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

namespace {

// The frame around the cover: it takes no touches, yet stays in the way of the window
// system's clicks, so the button inside it still receives them.
class MZRNextGraphItemContentView : public platform::ui::View {
public:
    platform::ui::View* hitTest(const QPointF&) override { return nullptr; }
};

} // namespace

MZRNextGraphItemView::MZRNextGraphItemView(std::shared_ptr<MZRShopArticle> article)
    : m_article(std::move(article))
{
    m_shadowView = new platform::ui::View;
    m_shadowView->setUserInteractionEnabled(false);
    addSubview(m_shadowView);

    m_contentView = new MZRNextGraphItemContentView;
    m_contentView->setBackgroundColor(platform::ui::Color::whiteColor());
    addSubview(m_contentView);

    m_coverImageView = new MZRArticleCoverImageView(QRectF(), nullptr);
    m_coverImageView->setUserInteractionEnabled(false);
    m_coverImageView->setDelegate(this);
    m_contentView->addSubview(m_coverImageView);
    m_coverImageView->setArticle(m_article);

    m_readingSampleButton = new platform::ui::Button(platform::ui::Button::ButtonType::Custom);
    m_readingSampleButton->setImage(platform::ui::Image::imageNamed(QStringLiteral("zq_leseprobe")));
    m_contentView->addSubview(m_readingSampleButton);
}

void MZRNextGraphItemView::setCoverInsets(const QMarginsF& insets)
{
    m_coverInsets = insets;
    setNeedsLayout();
}

void MZRNextGraphItemView::setShadowColor(const platform::ui::Color& color)
{
    m_shadowColor = color;
    m_shadowView->setBackgroundColor(color);
}

void MZRNextGraphItemView::setShadowOffset(const QSizeF& offset)
{
    m_shadowOffset = offset;
    setNeedsLayout();
}

platform::ui::View* MZRNextGraphItemView::hitTest(const QPointF& point)
{
    if (platform::ui::View* hit = m_readingSampleButton->hitTest(convertPointToView(point, m_readingSampleButton)))
        return hit;
    return GVKNetworkGraphItemView::hitTest(point);
}

QRectF MZRNextGraphItemView::contentFrameForSize(const QSizeF& size) const
{
    const QMarginsF& insets = m_coverInsets;
    const double roomWidth = size.width() - (insets.left() + insets.right() + m_shadowOffset.width());
    const double roomHeight = size.height() - (insets.top() + insets.bottom() + m_shadowOffset.height());

    // A landscape cover fills the width, any other the height. A cover without a stored
    // size has no proportions of its own and fills the room. Once the picture is there its
    // own proportions count: a stored size that does not match would leave it small in a
    // frame of another shape.
    const platform::ui::Image& picture = m_coverImageView->coverImageView()->image();
    const QSizeF proportions = !picture.isNull() && !picture.size().isEmpty() ? picture.size() : m_article->coverbildSize();
    QSizeF cover(roomWidth, roomHeight);
    if (proportions.width() > 0 && proportions.height() > 0) {
        const double scale = proportions.width() > proportions.height() ? roomWidth / proportions.width()
                                                                        : roomHeight / proportions.height();
        cover = proportions * scale;
    }
    const QSizeF content(cover.width() + insets.left() + insets.right(), cover.height() + insets.top() + insets.bottom());
    return QRectF(QPointF((size.width() - content.width()) / 2, 0), content);
}

void MZRNextGraphItemView::coverImageViewDidFinishLoading(MZRArticleCoverImageView&, bool didFinishLoading)
{
    if (!didFinishLoading)
        return;
    setNeedsLayout();
    drawnRectDidChange();
}

QRectF MZRNextGraphItemView::drawnRectForSize(const QSizeF& size) const
{
    if (!m_article)
        return QRectF(QPointF(size.width() / 2, size.height() / 2), QSizeF());
    // The shadow is a veil over what lies below: a line runs on under it to the frame.
    return contentFrameForSize(size);
}

void MZRNextGraphItemView::layoutSubviews()
{
    GVKNetworkGraphItemView::layoutSubviews();
    if (!m_article)
        return;
    const QMarginsF& insets = m_coverInsets;
    const QRectF contentFrame = contentFrameForSize(bounds().size());
    const QSizeF content = contentFrame.size();
    m_contentView->setFrame(contentFrame);
    m_shadowView->setFrame(contentFrame.translated(m_shadowOffset.width(), m_shadowOffset.height()));
    m_coverImageView->setFrame(QRectF(insets.left(), insets.top(), content.width() - insets.left() - insets.right(),
                                      content.height() - insets.top() - insets.bottom()));

    m_readingSampleButton->sizeToFit();
    const QSizeF button = m_readingSampleButton->frame().size();
    m_readingSampleButton->setFrame(
        QRectF(QPointF(content.width() - button.width() - insets.right() + kReadingSampleButtonOverhang,
                       content.height() - insets.bottom() - kReadingSampleButtonRise),
               button));
}
