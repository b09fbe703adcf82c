/*
 * Builds, compares and archives one entry of an article list. Encoding writes amount, article and
 * date under three keys and decoding reads the same three, so changing a key makes stored entries
 * lose that value. Equality and hash rest on the article alone.
 */
#include "MZRArticleListItem.h"

#include "MZRDisplayDateFormat.h"
#include "MZRShopArticle.h"

namespace {

const QString kArticleKey = QStringLiteral("article");
const QString kDateAddedKey = QStringLiteral("dateAdded");
const QString kAmountKey = QStringLiteral("amount");

} // namespace

std::shared_ptr<MZRArticleListItem> MZRArticleListItem::initWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    auto item = std::make_shared<MZRArticleListItem>();
    item->m_article = article;
    return item;
}

bool MZRArticleListItem::isEqualToShoppingCartItem(const MZRArticleListItem* other) const
{
    // An entry without an article equals nothing, not even itself.
    return other && m_article && m_article->isEqualToShopArticle(other->m_article);
}

qint64 MZRArticleListItem::hash() const { return m_article ? m_article->hash() : 0; }

QString MZRArticleListItem::historyListSectionHeader() const { return mzr_verboseDateString(m_dateAdded); }

void MZRArticleListItem::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeNumber(kAmountKey, QVariant::fromValue(qint64(m_amount)));
    coder.encodeObject(kArticleKey, m_article);
    coder.encodeDate(kDateAddedKey, m_dateAdded);
}

std::shared_ptr<MZRArticleListItem> MZRArticleListItem::decode(platform::KeyedUnarchiver& coder)
{
    auto article = coder.decodeObjectOfClass<MZRShopArticle>(kArticleKey);
    if (!article)
        return nullptr;
    auto item = initWithArticle(article);
    // Set directly rather than through the setters, so a decoded entry starts at revision 0.
    item->m_dateAdded = coder.decodeDate(kDateAddedKey);
    const qint64 amount = mzr_number::integerValue(coder.decodeNumber(kAmountKey));
    // Compared while still signed: a stored -2 becomes 1 here, where a plain cast would make it a
    // huge amount.
    item->m_amount = amount < 1 ? 1 : quint64(amount);
    return item;
}
