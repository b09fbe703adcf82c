/*
 * Wraps one list view in a collection cell and passes articles through to it. The other
 * constructors end in the one that takes a view, which installs it in the content view; after that
 * the cell only swaps the view's article and keeps its frame in step.
 */
#include "MZRShopArticleListCollectionViewCell.h"

#include "GVKTheming.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleListCellView.h"
#include "MZRUtils.h"

MZRShopArticleListCollectionViewCell::MZRShopArticleListCollectionViewCell(const QRectF& frame)
    : MZRShopArticleListCollectionViewCell(MZRShopArticleListCellView::shopArticleListCellView(), frame)
{
}

MZRShopArticleListCollectionViewCell::MZRShopArticleListCollectionViewCell(MZRShopType shopType, const QRectF& frame)
    : MZRShopArticleListCollectionViewCell(frame)
{
    (void)shopType;
}

// The view must not be null, as the body uses it at once.
MZRShopArticleListCollectionViewCell::MZRShopArticleListCollectionViewCell(MZRShopArticleListCellView* articleView,
                                                                           const QRectF& frame)
    : MZRShopArticleCollectionViewCell(frame)
    , m_articleView(articleView)
{
    setOutlineColor(gvk_colorWithName(QStringLiteral("CL2")));
    m_articleView->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    m_articleView->setFrame(bounds());
    contentView()->addSubview(m_articleView);
}

QSizeF MZRShopArticleListCollectionViewCell::defaultCellSize(MZRShopType shopType)
{
    (void)shopType;
    return MZRUtils::isDeviceiPad() ? QSizeF(384, 160) : QSizeF(320, 155);
}

void MZRShopArticleListCollectionViewCell::prepareWithObject(const QVariant& object)
{
    // The variant must hold exactly this shared pointer type. A null pointer of that type passes
    // the test and clears the view, as prepareForReuse() does.
    if (object.metaType() != QMetaType::fromType<std::shared_ptr<MZRShopArticle>>())
        return;
    m_articleView->setArticle(object.value<std::shared_ptr<MZRShopArticle>>());
}

void MZRShopArticleListCollectionViewCell::prepareForReuse()
{
    MZRShopArticleCollectionViewCell::prepareForReuse();
    m_articleView->setArticle(nullptr);
}

void MZRShopArticleListCollectionViewCell::layoutSubviews()
{
    MZRShopArticleCollectionViewCell::layoutSubviews();
    // Read after the base class's pass, so that a change it makes to the content view's bounds is
    // picked up here.
    m_articleView->setFrame(contentView()->bounds());
}
