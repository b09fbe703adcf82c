/*
 * Builds a row of four buttons and shows those that apply to the article. Buttons, height
 * constraints and visibility flags are matched by position, so the same order must be kept in each
 * array here and in the header's getters. setupWithArticle sets the flags and heights;
 * sizeThatFits then reads the heights, and layoutSubviews divides the width among the buttons not
 * hidden.
 */
#include "MZRArticleDetailUserButtonsComponentView.h"

#include "MZRArticleList.h"
#include "MZRShopArticle.h"
#include "MZRViewAdditions.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"

#include <algorithm>

using platform::ui::Button;
using platform::ui::LayoutConstraint;

MZRArticleDetailUserButtonsComponentView::MZRArticleDetailUserButtonsComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
{
    setAccessibilityIdentifier(QStringLiteral("userButtonsComponentView"));
    struct Made {
        // Points at the member to fill, so that one loop can create the buttons and still store
        // each in its named field.
        Button** button;
        const char* identifier;
        const char* titleKey;
        const char* image;
    };
    // The position here fixes the index in m_heights: 0 reading sample, 1 audio sample, 2 trailer,
    // 3 wish list.
    const Made made[] = {
        {&m_readingSampleButton, "readingSampleButton", "article_detail_button_reading_sample", "ic_leseprobe"},
        {&m_audioSampleButton, "audioSampleButton", "article_detail_button_audio_samples", "ic_hoerprobe"},
        {&m_trailerButton, "trailerButton", "article_detail_button_trailer", "ic_trailer"},
        {&m_wishlistButton, "wishlistButton", "article_detail_button_wishlist", "ic_merkzettel"},
    };
    int index = 0;
    for (const Made& entry : made) {
        auto* button = new Button(Button::ButtonType::System);
        button->setAccessibilityIdentifier(QString::fromLatin1(entry.identifier));
        button->setTitle(platform::localizedString(QString::fromLatin1(entry.titleKey)));
        button->setImage(platform::ui::Image::imageNamed(QString::fromLatin1(entry.image)));
        button->titleLabel()->setFont(platform::ui::Font::systemFontOfSize(11));
        addSubview(button);
        *entry.button = button;
        m_heights[index++] = new LayoutConstraint(QString::fromLatin1(entry.identifier) + QStringLiteral("HeightConstraint"),
                                                  kShownButtonHeight, this);
    }
}

void MZRArticleDetailUserButtonsComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    if (!article) {
        return;
    }
    const MZRShopType type = article->shopType();
    // Compares by the numeric order of MZRShopType: types after MZRShopTypeEBooks get no button
    // even if they have samples. A new or moved enum value can change this rule.
    const bool readingSample = article->hasReadingSamples() && type <= MZRShopTypeEBooks;
    // The trailer button is hidden for every article set here, and the wish-list button is always
    // shown.
    const bool shown[] = {readingSample, article->hasAudioSamples(), false, true};
    updateWishlistButtonState();
    const std::array<Button*, 4> buttons{m_readingSampleButton, m_audioSampleButton, m_trailerButton, m_wishlistButton};
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Flag and height must change together: the flag decides the share of the width, while
        // sizeThatFits looks only at the heights.
        buttons[i]->setHidden(!shown[i]);
        m_heights[i]->setConstant(shown[i] ? kShownButtonHeight : 0);
    }
    setNeedsLayout();
    // Forces the layout now, so that the buttons have their frames for this article before they
    // are centred below.
    layoutIfNeeded();
    for (Button* button : buttons) {
        centerVertically(*button);
    }
}

void MZRArticleDetailUserButtonsComponentView::updateWishlistButtonState()
{
    // Without an article the list is not asked, and the plain icon is used.
    const bool onList = article() && MZRArticleList::defaultWishlist().containsArticle(article());
    m_wishlistButton->setImage(
        platform::ui::Image::imageNamed(onList ? QStringLiteral("ic_merkzettel_select") : QStringLiteral("ic_merkzettel")));
}

QSizeF MZRArticleDetailUserButtonsComponentView::sizeThatFits(const QSizeF& size) const
{
    double height = 0;
    for (const LayoutConstraint* constraint : m_heights) {
        // The row is as high as its tallest button: 62 as soon as one is shown, 0 when all are
        // collapsed.
        height = std::max(height, constraint->value());
    }
    return QSizeF(size.width(), height);
}

void MZRArticleDetailUserButtonsComponentView::layoutSubviews()
{
    // The shown buttons share the row equally.
    const std::array<Button*, 4> buttons{m_readingSampleButton, m_audioSampleButton, m_trailerButton, m_wishlistButton};
    const auto shownCount = std::count_if(buttons.begin(), buttons.end(), [](Button* b) { return !b->isHidden(); });
    // With 360 and two shown buttons each gets 180, at x 0 and 180. The test avoids a division by
    // zero when all are hidden.
    const double width = shownCount > 0 ? bounds().width() / double(shownCount) : 0;
    double x = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const double height = m_heights[i]->value();
        if (buttons[i]->isHidden()) {
            // Gets no width and leaves x alone, so the next shown button closes up without a hole.
            buttons[i]->setFrame(QRectF(x, 0, 0, height));
            continue;
        }
        buttons[i]->setFrame(QRectF(x, 0, width, height));
        x += width;
    }
}
