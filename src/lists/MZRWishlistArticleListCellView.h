#pragma once

#include "MZRShopArticleListCellView.h"

class MZRStoreAvailabilityStateView;
class MZRWishlistArticleListCellViewDelegate;

// The wish list's row: the list row of the article list kit and under it a bar with the
// article's availability in the user's store (books only, while a store is chosen) and
// the remove button and, for articles that can be bought, the move-to-cart button.
class MZRWishlistArticleListCellView : public MZRShopArticleListCellView {
    Q_OBJECT

public:
    static constexpr double kButtonHeight = 32.0;

    explicit MZRWishlistArticleListCellView(const QRectF& frame = QRectF());
    ~MZRWishlistArticleListCellView() override;

    // A new row of the list cell's size; the caller owns it.
    static MZRWishlistArticleListCellView* shopArticleListCellView();

    MZRWishlistArticleListCellViewDelegate* wishlistCellDelegate() const { return m_wishlistCellDelegate; }
    void setWishlistCellDelegate(MZRWishlistArticleListCellViewDelegate* delegate) { m_wishlistCellDelegate = delegate; }

    platform::ui::Button* deleteButton() const { return m_deleteButton; }
    platform::ui::Button* addToShoppingCartButton() const { return m_addToShoppingCartButton; }
    platform::ui::View* buttonSeparator() const { return m_buttonSeparator; }
    platform::ui::View* storeAvailabilityContainer() const { return m_storeAvailabilityContainer; }
    MZRStoreAvailabilityStateView* storeAvailabilityView() const { return m_storeAvailabilityView; }
    // The spacings that depend on the device: horizontal 20 on the tablet and 10 on the
    // phone, vertical 23 and 12.
    double horizontalDynamicLayoutConstraints() const { return m_horizontalDynamicLayoutConstraints; }
    double verticlaDynamicLayoutConstraints() const { return m_verticlaDynamicLayoutConstraints; }

    // The availability row shows only for a book while a store is selected (a temporary
    // store or the main store).
    void updateAvailability();
    // The state and text of the availability row.
    uint availability() const;
    void setAvailability(uint availability);
    void setAvailabilityText(const QString& text);
    // Move-to-cart button and its separator only for an article that can be bought.
    void toggleShoppingButtonVisibility();

    void deleteButtonPressed(platform::ui::Button* sender);
    void addToShoppingCartButtonPressed(platform::ui::Button* sender);

    void updateConstraints() override;

protected:
    void layoutSubviews() override;
    double bottomAreaHeight() const override;

private:
    // The bar under the row's content: as high as the buttons or the availability row.
    double bottomBarHeight() const;
    double buttonsWidth() const;
    double availabilityRowWidth() const;
    double availabilityRowHeight() const;

    MZRWishlistArticleListCellViewDelegate* m_wishlistCellDelegate = nullptr;
    platform::ui::Button* m_deleteButton = nullptr;
    platform::ui::Button* m_addToShoppingCartButton = nullptr;
    platform::ui::View* m_buttonSeparator = nullptr;
    platform::ui::View* m_storeAvailabilityContainer = nullptr;
    MZRStoreAvailabilityStateView* m_storeAvailabilityView = nullptr;
    double m_horizontalDynamicLayoutConstraints = 10;
    double m_verticlaDynamicLayoutConstraints = 12;
};
