/*
 * Shows the main categories as wrapped lines of names and keeps one chosen. The view is both data
 * source and delegate of its own collection view. New categories reload it, settle the selection
 * and force a layout, which fits the view to its content and reports a changed size. Taps and
 * choices made in code meet in setSelectedCategory, so the delegate hears both alike.
 */
#include "MZRWebShopMainCategoryTableHeaderView.h"

#include "MZRShopCategory.h"
#include "MZRUtils.h"
#include "MZRWebShopMainCategoryCollectionViewCell.h"
#include "MZRWebShopMainCategoryCollectionViewLayout.h"
#include "MZRWebShopMainCategoryTableHeaderViewDelegate.h"

#include "GVKTheming.h"

#include "ui/CollectionView.h"
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

using platform::ui::CollectionView;
using platform::ui::Color;
using platform::ui::IndexPath;

namespace {

// Lines of cells 27 high start 31 apart.
constexpr double kLineSpacing = 4;
// Left, top, right and bottom, in that order: only the bottom is 5.
const QMarginsF kContentInset(10, 10, 10, 5);

} // namespace

MZRWebShopMainCategoryTableHeaderView::MZRWebShopMainCategoryTableHeaderView(const QRectF& frame) : View(frame)
{
    setBackgroundColor(Color::whiteColor());
    addSubview(mainCategoryCollectionView());
}

MZRWebShopMainCategoryTableHeaderView::~MZRWebShopMainCategoryTableHeaderView()
{
    // The collection view holds this object as data source and delegate; clearing both keeps it
    // from calling into a destroyed header.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

CollectionView* MZRWebShopMainCategoryTableHeaderView::mainCategoryCollectionView()
{
    // Created on first request, which the constructor makes; later calls return the same view.
    if (!m_collectionView) {
        auto layout = std::make_shared<MZRWebShopMainCategoryCollectionViewLayout>();
        layout->setMinimumLineSpacing(kLineSpacing);
        auto* view = new CollectionView(bounds(), layout);
        view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        view->setBackgroundColor(Color::whiteColor());
        view->setScrollsToTop(false);
        view->setContentInset(kContentInset);
        view->registerCellClass<MZRWebShopMainCategoryCollectionViewCell>(
            MZRWebShopMainCategoryCollectionViewCell::defaultReuseIdentifier());
        view->setDataSource(this);
        view->setDelegate(this);
        m_collectionView = view;
    }
    return m_collectionView;
}

void MZRWebShopMainCategoryTableHeaderView::setDataSource(const std::vector<CategoryPtr>& categories,
                                                          const CategoryPtr& preferred)
{
    // The list and the reload belong together: the item callbacks index the list with at(), which
    // throws for an item that is no longer there.
    m_dataSource = categories;
    mainCategoryCollectionView()->reloadData();
    // Compares pointers, so a category rebuilt as a new object does not count as listed.
    const auto listed = [this](const CategoryPtr& category) {
        return category && std::find(m_dataSource.cbegin(), m_dataSource.cend(), category) != m_dataSource.cend();
    };
    // With A, B and C listed and no preferred one, an earlier choice of B is kept, while an
    // earlier D gives way to A. The delegate is told even when the choice stays the same. An empty
    // list selects nothing and leaves the remembered category, which a later list can bring back.
    if (listed(preferred))
        setSelectedCategory(preferred);
    else if (listed(m_selectedCategory))
        setSelectedCategory(m_selectedCategory);
    else if (!m_dataSource.empty())
        setSelectedCategory(m_dataSource.front());
    // Marking the layout as needed makes the next call run it at once, so the header has its new
    // size on return.
    setNeedsLayout();
    layoutIfNeeded();
}

void MZRWebShopMainCategoryTableHeaderView::setSelectedCategory(const CategoryPtr& category)
{
    // A null or unlisted category changes nothing. One listed twice is found at its first place.
    const auto found = std::find(m_dataSource.cbegin(), m_dataSource.cend(), category);
    if (!category || found == m_dataSource.cend())
        return;
    // Stored before the delegate is told, so a callback that asks for the selection gets the new
    // one.
    m_selectedCategory = category;
    selectIndexPath(IndexPath::forItem(found - m_dataSource.cbegin(), 0));
}

void MZRWebShopMainCategoryTableHeaderView::selectIndexPath(const IndexPath& indexPath)
{
    mainCategoryCollectionView()->selectItemAtIndexPath(indexPath, false, CollectionView::ScrollPositionNone);
    // The bound keeps at() from throwing on an item beyond the list.
    if (m_delegate && indexPath.item() < qsizetype(m_dataSource.size()))
        m_delegate->didSelectCategory(*this, m_dataSource.at(std::size_t(indexPath.item())));
}

QSizeF MZRWebShopMainCategoryTableHeaderView::contentSize()
{
    CollectionView* view = mainCategoryCollectionView();
    // Asking for an item prepares the layout for the current width.
    view->layoutAttributesForItemAtIndexPath(IndexPath::forItem(0, 0));
    // Without the insets; sizeThatFits adds them.
    return view->collectionViewLayout()->collectionViewContentSize();
}

QSizeF MZRWebShopMainCategoryTableHeaderView::sizeThatFits(const QSizeF&) const
{
    // The cast is needed because the collection view is created on demand. After this call it
    // exists, so its inset can be read unchecked. Two lines give 27 + 4 + 27 = 58, and with insets
    // of 10 and 5 a height of 73. The offered size is ignored.
    const QSizeF content = const_cast<MZRWebShopMainCategoryTableHeaderView*>(this)->contentSize();
    const QMarginsF inset = m_collectionView->contentInset();
    return QSizeF(content.width() + inset.left() + inset.right(), content.height() + inset.top() + inset.bottom());
}

void MZRWebShopMainCategoryTableHeaderView::layoutSubviews()
{
    View::layoutSubviews();
    const QSizeF before = frame().size();
    // The order matters: the collection view takes the current width first, so its lines wrap for
    // it; sizeToFit then measures them, and the second setFrame follows the size that results.
    mainCategoryCollectionView()->setFrame(bounds());
    sizeToFit();
    mainCategoryCollectionView()->setFrame(bounds());
    // The whole content shows, so it rests with its insets around it.
    mainCategoryCollectionView()->setContentOffset(QPointF(-kContentInset.left(), -kContentInset.top()));
    // Only a change is news: the table answers by placing the header again.
    if (m_delegate && frame().size() != before)
        m_delegate->webShopMainCategoryTableHeaderViewSizeDidChange(*this);
}

qsizetype MZRWebShopMainCategoryTableHeaderView::numberOfItemsInSection(CollectionView&, qsizetype)
{
    return qsizetype(m_dataSource.size());
}

platform::ui::CollectionViewCell* MZRWebShopMainCategoryTableHeaderView::cellForItemAtIndexPath(
    CollectionView& collectionView, const IndexPath& indexPath)
{
    auto* cell = static_cast<MZRWebShopMainCategoryCollectionViewCell*>(collectionView.dequeueReusableCellWithReuseIdentifier(
        MZRWebShopMainCategoryCollectionViewCell::defaultReuseIdentifier(), indexPath));
    const CategoryPtr& category = m_dataSource.at(std::size_t(indexPath.item()));
    // A null entry keeps its place with an empty name.
    cell->categoryNameLabel()->setText(category ? category->name() : QString());
    return cell;
}

void MZRWebShopMainCategoryTableHeaderView::didSelectItemAtIndexPath(CollectionView&, const IndexPath& indexPath)
{
    // Takes the same path as a choice made in code, which also stores the category and tells the
    // delegate.
    if (indexPath.item() < qsizetype(m_dataSource.size()))
        setSelectedCategory(m_dataSource.at(std::size_t(indexPath.item())));
}

std::optional<QSizeF> MZRWebShopMainCategoryTableHeaderView::sizeForItemAtIndexPath(CollectionView&,
                                                                                    platform::ui::CollectionViewLayout&,
                                                                                    const IndexPath& indexPath)
{
    const double height = MZRWebShopMainCategoryCollectionViewCell::defaultCellHeight();
    const CategoryPtr& category = m_dataSource.at(std::size_t(indexPath.item()));
    // Measured in the same font as the cell's label, which has to change along with it, and within
    // the header's width.
    const QSizeF text = MZRUtils::sizeForText(category ? category->name() : QString(), gvk_fontWithName(QStringLiteral("FB4")),
                                              QSizeF(bounds().width(), height));
    // Rounded up so the name fits: 63.2 becomes 64.
    return QSizeF(std::ceil(text.width()), height);
}
