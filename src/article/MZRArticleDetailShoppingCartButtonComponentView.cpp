/*
 * Shows a single full-width button, for the cart when the article can be bought and for the
 * wishlist otherwise, with a note below it for audio book downloads and e-books. setupWithArticle
 * chooses the note and its spacing, while updateButtonState sets titles, images and visibility and
 * can be called alone when the cart or wishlist has changed. sizeThatFits and layoutSubviews both
 * build on the same spacing value and noteHeight, so a change to one has to be matched in the
 * other.
 */
#include "MZRArticleDetailShoppingCartButtonComponentView.h"

#include "MZRArticleList.h"
#include "MZRLocalizedFormat.h"
#include "MZRMandant.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Font.h"
#include "ui/Image.h"

#include <cmath>

using platform::ui::Button;
using platform::ui::LayoutConstraint;

MZRArticleDetailShoppingCartButtonComponentView::MZRArticleDetailShoppingCartButtonComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
{
    setAccessibilityIdentifier(QStringLiteral("shoppingCartButtonComponentView"));
    const auto makeButton = [this](const QString& identifier) {
        auto* button = new Button(Button::ButtonType::Custom);
        button->setAccessibilityIdentifier(identifier);
        button->setBackgroundColor(platform::ui::Color::fromQColor(QColor(0x2e, 0x7d, 0x32)));
        button->setCornerRadius(5);
        addSubview(button);
        return button;
    };
    m_shoppingCartButton = makeButton(QStringLiteral("shoppingCartButton"));
    m_wishlistButton = makeButton(QStringLiteral("wishlistButton"));
    m_digitalContentNoteLabel = new platform::ui::Label;
    m_digitalContentNoteLabel->setNumberOfLines(0);
    m_digitalContentNoteLabel->setFont(platform::ui::Font::systemFontOfSize(12));
    addSubview(m_digitalContentNoteLabel);
    // In this class the constraint serves as an adjustable number: sizeThatFits and layoutSubviews
    // read its value and set the frames themselves.
    m_digitalContentNoteLabelSpacingConstraint =
        new LayoutConstraint(QStringLiteral("digitalContentNoteLabelSpacingConstraint"), kNoteSpacing, this);
    // Kept because an article without a note sets the spacing to 0, and the next one with a note
    // needs the full distance back.
    m_digitalContentNoteLabelSpacingConstraintOriginalConstant = m_digitalContentNoteLabelSpacingConstraint->constant();
}

void MZRArticleDetailShoppingCartButtonComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    // The base class goes first because updateButtonState reads the article through article(), not
    // from the parameter.
    MZRArticleDetailComponentView::setupWithArticle(article);
    // Without an article the buttons, note and spacing set here stay as they were.
    if (!article) {
        return;
    }
    updateButtonState();
    m_digitalContentNoteLabelSpacingConstraint->setConstant(m_digitalContentNoteLabelSpacingConstraintOriginalConstant);
    QString noteKey;
    if (article->shopType() == MZRShopTypeAudioBookDownloads) {
        noteKey = QStringLiteral("article_audio_book_download_note");
    } else if (article->shopType() == MZRShopTypeEBooks) {
        noteKey = QStringLiteral("article_ebook_note");
    }
    // Text, spacing and visibility are cleared together, so the view shrinks to the height of the
    // button alone.
    if (noteKey.isEmpty()) {
        m_digitalContentNoteLabel->setText(QString());
        m_digitalContentNoteLabelSpacingConstraint->setConstant(0);
        m_digitalContentNoteLabel->setHidden(true);
    } else {
        const auto mandant = MZRMandant::applicationMandant();
        // Without a mandant the note is still shown, formatted with an empty name.
        m_digitalContentNoteLabel->setText(mzr_localizedStringWithFormat(noteKey, mandant ? mandant->name() : QString()));
        m_digitalContentNoteLabel->setHidden(false);
    }
    // The spacing and the note's height may both have changed, so the frames have to be computed
    // again.
    setNeedsLayout();
}

void MZRArticleDetailShoppingCartButtonComponentView::updateButtonState()
{
    const auto& shopArticle = article();
    if (!shopArticle) {
        return;
    }
    // Both lists are looked up although one button stays hidden, because titles and images are set
    // on both before the choice is made.
    const bool inCart = MZRArticleList::defaultShoppingCart().containsArticle(shopArticle);
    const bool inWishlist = MZRArticleList::defaultWishlist().containsArticle(shopArticle);
    m_shoppingCartButton->setTitle(platform::localizedString(inCart ? QStringLiteral("article_button_contained_in_shoppingcart")
                                                                    : QStringLiteral("article_button_add_to_shoppingcart")));
    m_shoppingCartButton->setImage(
        platform::ui::Image::imageNamed(inCart ? QStringLiteral("bt_ic_warenkorb_selected") : QStringLiteral("bt_ic_warenkorb")));
    m_wishlistButton->setTitle(platform::localizedString(inWishlist ? QStringLiteral("article_button_contained_in_wishlist")
                                                                    : QStringLiteral("article_button_add_to_wishlist")));
    m_wishlistButton->setImage(platform::ui::Image::imageNamed(inWishlist ? QStringLiteral("bt_ic_merkzettel_selected")
                                                                          : QStringLiteral("bt_ic_merkzettel")));
    const bool purchasable = shopArticle->isPurchasableable();
    // The two conditions are opposites, so exactly one button is visible; that is why
    // layoutSubviews can give both the same frame.
    m_shoppingCartButton->setHidden(!purchasable);
    m_wishlistButton->setHidden(purchasable);
    // The model's codes: V is the pre-order.
    if (shopArticle->onlineAvailabilityState() == MZRShopArticle::OnlineAvailabilityV) {
        // This has to come after the title set above, which it replaces whether or not the article
        // is in the cart; the image still shows the cart state.
        m_shoppingCartButton->setTitle(platform::localizedString(QStringLiteral("article_button_add_to_shoppingcart_preorder")));
    }
}

double MZRArticleDetailShoppingCartButtonComponentView::noteHeight(double width) const
{
    // A hidden note counts as no height, so it leaves no gap below the button.
    if (m_digitalContentNoteLabel->isHidden() || m_digitalContentNoteLabel->text().isEmpty()) {
        return 0;
    }
    return m_digitalContentNoteLabel->sizeThatFits(QSizeF(width, 0)).height();
}

QSizeF MZRArticleDetailShoppingCartButtonComponentView::sizeThatFits(const QSizeF& size) const
{
    // Rounded up so that a fractional text height is not cut off: a sum of 80.3 is reported as 81.
    return QSizeF(size.width(),
                  std::ceil(kButtonHeight + m_digitalContentNoteLabelSpacingConstraint->value() + noteHeight(size.width())));
}

void MZRArticleDetailShoppingCartButtonComponentView::layoutSubviews()
{
    const double width = bounds().width();
    m_shoppingCartButton->setFrame(QRectF(0, 0, width, kButtonHeight));
    m_wishlistButton->setFrame(QRectF(0, 0, width, kButtonHeight));
    // The same sum as in sizeThatFits, without the rounding, so the note ends within the reported
    // height.
    const double top = kButtonHeight + m_digitalContentNoteLabelSpacingConstraint->value();
    m_digitalContentNoteLabel->setFrame(QRectF(0, top, width, noteHeight(width)));
}
