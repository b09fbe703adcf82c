#include "MZRNextGraphItemView.h"

#include "MZRArticleCoverImageView.h"
#include "MZRShopArticle.h"

#include "ui/Button.h"
#include "ui/Image.h"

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

void MZRNextGraphItemView::layoutSubviews()
{
    GVKNetworkGraphItemView::layoutSubviews();
    if (!m_article)
        return;
    const QSizeF bounds = this->bounds().size();
    const QMarginsF& insets = m_coverInsets;
    const double roomWidth = bounds.width() - (insets.left() + insets.right() + m_shadowOffset.width());
    const double roomHeight = bounds.height() - (insets.top() + insets.bottom() + m_shadowOffset.height());

    // A landscape cover fills the width, any other the height. A cover without a stored
    // size has no proportions of its own and fills the room.
    const QSizeF stored = m_article->coverbildSize();
    QSizeF cover(roomWidth, roomHeight);
    if (stored.width() > 0 && stored.height() > 0) {
        const double scale = stored.width() > stored.height() ? roomWidth / stored.width() : roomHeight / stored.height();
        cover = stored * scale;
    }

    const QSizeF content(cover.width() + insets.left() + insets.right(), cover.height() + insets.top() + insets.bottom());
    const QRectF contentFrame(QPointF((bounds.width() - content.width()) / 2, 0), content);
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
