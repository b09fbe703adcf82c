#pragma once

#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegateFlowLayout.h"
#include "ui/IndexPath.h"
#include "ui/View.h"

#include <QPointer>

#include <memory>
#include <vector>

class MZRShopCategory;
class MZRWebShopMainCategoryTableHeaderViewDelegate;

namespace platform::ui {
class CollectionView;
}

// The main categories above the start page's rows, laid out like words that wrap onto
// as many lines as they need, the chosen one underlined. As high as its lines: each
// layout pass sizes it to its content and tells the delegate when that changed its size.
class MZRWebShopMainCategoryTableHeaderView : public platform::ui::View,
                                              public platform::ui::CollectionViewDataSource,
                                              public platform::ui::CollectionViewDelegateFlowLayout {
    Q_OBJECT

public:
    using CategoryPtr = std::shared_ptr<MZRShopCategory>;

    explicit MZRWebShopMainCategoryTableHeaderView(const QRectF& frame = QRectF());
    ~MZRWebShopMainCategoryTableHeaderView() override;

    // Not owned.
    MZRWebShopMainCategoryTableHeaderViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRWebShopMainCategoryTableHeaderViewDelegate* delegate) { m_delegate = delegate; }

    // The main categories in display order. A new list chooses `preferred` when it is
    // listed, else keeps the chosen one while it is listed, else chooses the first; an
    // empty list chooses nothing and tells nobody.
    const std::vector<CategoryPtr>& dataSource() const { return m_dataSource; }
    void setDataSource(const std::vector<CategoryPtr>& categories, const CategoryPtr& preferred = nullptr);

    const CategoryPtr& selectedCategory() const { return m_selectedCategory; }
    // Only a listed category (the same object) is chosen; the delegate hears of it.
    void setSelectedCategory(const CategoryPtr& category);
    void selectIndexPath(const platform::ui::IndexPath& indexPath);

    platform::ui::CollectionView* mainCategoryCollectionView();

    // The collection view's content size.
    QSizeF contentSize();
    // The content with the collection view's content insets around it.
    QSizeF sizeThatFits(const QSizeF& size) const override;

    qsizetype numberOfItemsInSection(platform::ui::CollectionView& collectionView, qsizetype section) override;
    platform::ui::CollectionViewCell* cellForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                             const platform::ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                  const platform::ui::IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItemAtIndexPath(platform::ui::CollectionView& collectionView,
                                                 platform::ui::CollectionViewLayout& layout,
                                                 const platform::ui::IndexPath& indexPath) override;

protected:
    void layoutSubviews() override;

private:
    MZRWebShopMainCategoryTableHeaderViewDelegate* m_delegate = nullptr;
    std::vector<CategoryPtr> m_dataSource;
    CategoryPtr m_selectedCategory;
    QPointer<platform::ui::CollectionView> m_collectionView;
};
