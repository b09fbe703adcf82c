/*
 * Keeps an overlay in step with the article's deprecated state. setArticle() stores a new object
 * and calls updateSubviews(), which has setupDeprecatedArticleViews() build the overlay at first
 * need and then attaches or detaches it; layoutSubviews() sizes it to the view. Detaching does not
 * delete the overlay, so the destructor has to look at whether it is still attached.
 */
#include "MZRShopArticleAbstractCellView.h"

#include "GVKTheming.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Image;
using platform::ui::Label;
using platform::ui::View;

MZRShopArticleAbstractCellView::MZRShopArticleAbstractCellView(const QRectF& frame)
    : View(frame)
{
    // Made of subviews: a cell's view paints at every scroll step.
    setDrawsOwnContent(false);
}

MZRShopArticleAbstractCellView::~MZRShopArticleAbstractCellView()
{
    // While taken off, the notice has no parent to delete it.
    if (m_deprecatedArticleOverlayContainer && m_deprecatedArticleOverlayContainer->superview() != this)
        delete m_deprecatedArticleOverlayContainer;
}

void MZRShopArticleAbstractCellView::setArticle(std::shared_ptr<MZRShopArticle> article)
{
    // Pointers are compared: an article changed in place is not noticed here and needs a call of
    // updateSubviews().
    if (article == m_article)
        return;
    m_article = std::move(article);
    updateSubviews();
}

void MZRShopArticleAbstractCellView::updateSubviews()
{
    if (m_article && m_article->deprecated()) {
        setupDeprecatedArticleViews();
        // Adding is skipped when the notice is already up, as on a change from one deprecated
        // article to another.
        if (m_deprecatedArticleOverlayContainer->superview() != this)
            addSubview(m_deprecatedArticleOverlayContainer);
        setNeedsLayout();
    } else if (m_deprecatedArticleOverlayContainer && m_deprecatedArticleOverlayContainer->superview() == this) {
        m_deprecatedArticleOverlayContainer->removeFromSuperview();
    }
}

void MZRShopArticleAbstractCellView::setupDeprecatedArticleViews()
{
    // Container, label and button are made together, so the container alone tells whether all
    // three exist; layoutSubviews() relies on that too.
    if (m_deprecatedArticleOverlayContainer)
        return;
    m_deprecatedInfoLabel = new Label;
    m_deprecatedInfoLabel->setFont(gvk_fontWithName(QStringLiteral("FCt")));
    m_deprecatedInfoLabel->setBackgroundColor(Color::clearColor());
    m_deprecatedInfoLabel->setTextColor(Color::fromWhite(0.7f, 1.0f));
    m_deprecatedInfoLabel->setLineBreakMode(Label::LineBreakMode::WordWrap);
    m_deprecatedInfoLabel->setNumberOfLines(0);
    m_deprecatedInfoLabel->setTextAlignment(Label::TextAlignment::Center);
    m_deprecatedInfoLabel->setText(platform::localizedString(QStringLiteral("code_scanner_deprecated_article")));

    m_removeDeprecatedArticleButton = new Button(Button::ButtonType::Custom);
    m_removeDeprecatedArticleButton->setImage(Image::imageNamed(QStringLiteral("icn_floatingalert_close")));

    m_deprecatedArticleOverlayContainer = new View;
    m_deprecatedArticleOverlayContainer->setBackgroundColor(Color::fromWhite(1.0f, 0.96f));
    m_deprecatedArticleOverlayContainer->addSubview(m_deprecatedInfoLabel);
    // Added after the label, which fills the container, so that the button lies on top of it.
    m_deprecatedArticleOverlayContainer->addSubview(m_removeDeprecatedArticleButton);
}

void MZRShopArticleAbstractCellView::layoutSubviews()
{
    View::layoutSubviews();
    if (!m_deprecatedArticleOverlayContainer)
        return;
    m_deprecatedArticleOverlayContainer->setFrame(bounds());
    m_deprecatedInfoLabel->setFrame(m_deprecatedArticleOverlayContainer->bounds());
    const QSizeF label = m_deprecatedInfoLabel->bounds().size();
    // The button sits in the bottom right corner: in a view of 160 x 200 its frame is (130, 170,
    // 30, 30).
    m_removeDeprecatedArticleButton->setFrame(QRectF(label.width() - kRemoveDeprecatedArticleButtonSize,
                                                     label.height() - kRemoveDeprecatedArticleButtonSize,
                                                     kRemoveDeprecatedArticleButtonSize,
                                                     kRemoveDeprecatedArticleButtonSize));
}
