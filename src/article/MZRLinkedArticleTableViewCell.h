#pragma once

#include "ui/TableViewCell.h"

namespace platform::ui {
class Button;
class Label;
} // namespace platform::ui

class MZRAttributedTextLabel;
class MZRLinkedArticleTableViewCell;

// The format picker, told of its rows' button taps; it adds the row's article itself.
class MZRLinkedArticleTableViewCellDelegate {
public:
    virtual ~MZRLinkedArticleTableViewCellDelegate() = default;
    virtual void linkedArticleCellDidTapWishlistButton(MZRLinkedArticleTableViewCell& cell) = 0;
    virtual void linkedArticleCellDidTapShoppingCartButton(MZRLinkedArticleTableViewCell& cell) = 0;
};

// One format or edition in the picker: format, price with the struck old price and the
// online availability at the left, the wish-list and cart buttons at the right. The
// buttons only report; their icons change when the picker selects them.
class MZRLinkedArticleTableViewCell : public platform::ui::TableViewCell {
    Q_OBJECT

public:
    explicit MZRLinkedArticleTableViewCell(const QString& reuseIdentifier = QString());

    platform::ui::Label* formatLabel() const { return m_formatLabel; }
    platform::ui::Label* priceLabel() const { return m_priceLabel; }
    // Struck-through old price with its lead-in and the footnote mark.
    MZRAttributedTextLabel* oldPriceLabel() const { return m_oldPriceLabel; }
    platform::ui::Label* availabilityLabel() const { return m_availabilityLabel; }
    platform::ui::Button* wishlistButton() const { return m_wishlistButton; }
    platform::ui::Button* shoppingCartButton() const { return m_shoppingCartButton; }

    // The picker owns the table and so outlives its cells.
    MZRLinkedArticleTableViewCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(MZRLinkedArticleTableViewCellDelegate* delegate) { m_delegate = delegate; }

    void selectWishlistButton(bool selected);
    void selectShoppingCartButton(bool selected);

    void layoutSubviews() override;

private:
    void wishlistButtonAction();
    void shoppingCartButtonAction();

    platform::ui::Label* m_formatLabel = nullptr;
    platform::ui::Label* m_priceLabel = nullptr;
    MZRAttributedTextLabel* m_oldPriceLabel = nullptr;
    platform::ui::Label* m_availabilityLabel = nullptr;
    platform::ui::Button* m_wishlistButton = nullptr;
    platform::ui::Button* m_shoppingCartButton = nullptr;
    MZRLinkedArticleTableViewCellDelegate* m_delegate = nullptr;
};
