/*
 * Lays out a table row with three lines of text and two square buttons, and passes button taps on
 * to a delegate. The constructor builds the views and gives both buttons their unselected icons.
 * The cell holds no article and no selection state: whoever fills it sets the texts and calls the
 * two select methods, again for each reuse.
 */
#include "MZRLinkedArticleTableViewCell.h"

#include "MZRAttributedTextLabel.h"

#include "GVKTheming.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Label;

namespace {
constexpr double kPadding = 10;
constexpr double kButtonSide = 44;
} // namespace

MZRLinkedArticleTableViewCell::MZRLinkedArticleTableViewCell(const QString& reuseIdentifier)
    : platform::ui::TableViewCell(Style::Default, reuseIdentifier)
{
    setLayoutMargins(QMarginsF());
    m_formatLabel = new Label;
    m_priceLabel = new Label;
    m_oldPriceLabel = new MZRAttributedTextLabel;
    m_availabilityLabel = new Label;
    setFontClass(*m_formatLabel, QStringLiteral("FB1"));
    setFontClass(*m_priceLabel, QStringLiteral("FB1"));
    setFontClass(*m_oldPriceLabel, QStringLiteral("FCt"));
    setFontClass(*m_availabilityLabel, QStringLiteral("FCt"));
    // The cast gives the braced list a single element type, which the loop needs to deduce it.
    for (Label* label : {m_formatLabel, m_priceLabel, static_cast<Label*>(m_oldPriceLabel), m_availabilityLabel})
        contentView()->addSubview(label);

    m_wishlistButton = new Button;
    m_shoppingCartButton = new Button;
    contentView()->addSubview(m_wishlistButton);
    contentView()->addSubview(m_shoppingCartButton);
    m_wishlistButton->addTarget(this, [this] { wishlistButtonAction(); });
    m_shoppingCartButton->addTarget(this, [this] { shoppingCartButtonAction(); });
    selectWishlistButton(false);
    selectShoppingCartButton(false);
}

void MZRLinkedArticleTableViewCell::selectWishlistButton(bool selected)
{
    m_wishlistButton->setImage(Image::imageNamed(selected ? QStringLiteral("ic_merkzettel_select") : QStringLiteral("ic_merkzettel")));
}

void MZRLinkedArticleTableViewCell::selectShoppingCartButton(bool selected)
{
    m_shoppingCartButton->setImage(Image::imageNamed(selected ? QStringLiteral("ic_warenkorb_select") : QStringLiteral("ic_warenkorb")));
}

void MZRLinkedArticleTableViewCell::wishlistButtonAction()
{
    // The delegate is optional; without one a tap does nothing.
    if (m_delegate)
        m_delegate->linkedArticleCellDidTapWishlistButton(*this);
}

void MZRLinkedArticleTableViewCell::shoppingCartButtonAction()
{
    if (m_delegate)
        m_delegate->linkedArticleCellDidTapShoppingCartButton(*this);
}

void MZRLinkedArticleTableViewCell::layoutSubviews()
{
    platform::ui::TableViewCell::layoutSubviews();
    const QRectF area = contentView()->bounds();
    // The buttons take the right 88 and the text gets what remains less the padding: in a row 540
    // wide the buttons start at 452 and the text is 432 wide. In a row 64 high they start at 10.
    const double buttonsLeft = area.width() - 2 * kButtonSide;
    const double buttonTop = (area.height() - kButtonSide) / 2;
    m_wishlistButton->setFrame(QRectF(buttonsLeft, buttonTop, kButtonSide, kButtonSide));
    m_shoppingCartButton->setFrame(QRectF(buttonsLeft + kButtonSide, buttonTop, kButtonSide, kButtonSide));

    // A row narrower than the buttons and padding would give a negative width, hence the floor at
    // zero.
    const double textWidth = std::max(0.0, buttonsLeft - 2 * kPadding);
    const double lineHeight = area.height() / 3;
    m_formatLabel->setFrame(QRectF(kPadding, 0, textWidth, lineHeight));
    const QSizeF price = m_priceLabel->sizeThatFits(QSizeF(textWidth, lineHeight));
    m_priceLabel->setFrame(QRectF(kPadding, lineHeight, std::min(price.width(), textWidth), lineHeight));
    // The old price follows the measured price: a price 60 wide puts it at 80, and with the
    // buttons at 452 it gets 362. A price that fills the line pushes it so far right that its
    // width becomes 0.
    const double oldLeft = kPadding + price.width() + kPadding;
    m_oldPriceLabel->setFrame(QRectF(oldLeft, lineHeight, std::max(0.0, buttonsLeft - oldLeft - kPadding), lineHeight));
    m_availabilityLabel->setFrame(QRectF(kPadding, 2 * lineHeight, textWidth, lineHeight));
}
