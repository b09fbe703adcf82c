#include "MZRPlaceholderImageView.h"

#include "GVKTheming.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Label.h"

#include <algorithm>

using platform::ui::Label;

namespace {

Label* makeLabel()
{
    auto* label = new Label;
    label->setNumberOfLines(0);
    label->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    setFontClass(*label, QStringLiteral("FPtA"));
    label->setTextAlignment(Label::TextAlignment::Center);
    return label;
}

} // namespace

MZRPlaceholderImageView::MZRPlaceholderImageView(const QRectF& frame)
    : View(frame)
    , m_titleLabel(makeLabel())
    , m_authorLabel(makeLabel())
{
    setBackgroundColorName(*this, QStringLiteral("CBg2"));
    addSubview(m_titleLabel);
    addSubview(m_authorLabel);
}

void MZRPlaceholderImageView::updateSubviewsWithArticle(const MZRShopArticle* article)
{
    if (!article) {
        m_titleLabel->setText(QString());
        m_authorLabel->setText(QString());
    } else if (m_useArticleData) {
        m_titleLabel->setText(article->titel());
        m_authorLabel->setHidden(false);
        m_authorLabel->setText(article->autorInterpret().join(QStringLiteral(", ")));
    } else {
        m_authorLabel->setHidden(true);
        m_titleLabel->setText(platform::localizedString(QStringLiteral("list_view_no_image")));
    }
    setNeedsLayout();
}

void MZRPlaceholderImageView::layoutSubviews()
{
    View::layoutSubviews();
    const double width = bounds().width();
    const double height = bounds().height();
    const QSizeF maxSize(width, (height - kLabelGap) / 2);
    // A title or author list longer than its half of the card ends with "…" inside it:
    // measured without a limit it started above the card, or ran past it, cut off there.
    const auto keepToHalf = [&maxSize](Label& label) {
        const double line = label.font().lineHeight();
        label.setNumberOfLines(line > 0 ? std::max(1, int(maxSize.height() / line)) : 0);
    };
    // The labels measure themselves (their wrapping is that of a measured text): the
    // layout made here at the full width is the one they draw, not made a second time.
    // Both labels span the full width so that their centred text is centred here.
    if (m_useArticleData) {
        keepToHalf(*m_titleLabel);
        const QSizeF title = m_titleLabel->sizeThatFits(maxSize);
        m_titleLabel->setFrame(QRectF(0, height / 2 - title.height() - kLabelGap / 2, std::max(title.width(), width),
                                      title.height()));
    } else {
        m_titleLabel->setNumberOfLines(0);
        m_titleLabel->setFrame(QRectF(kNoImageTextInset, kNoImageTextInset, width - 2 * kNoImageTextInset,
                                      height - 2 * kNoImageTextInset));
    }
    keepToHalf(*m_authorLabel);
    const QSizeF author = m_authorLabel->sizeThatFits(maxSize);
    m_authorLabel->setFrame(QRectF(0, height / 2 + kLabelGap / 2, std::max(author.width(), width), author.height()));
}
