/*
 * Shows an article's format in one of two shapes. With several formats, a bordered button carries
 * the article's own format and the label below names the others; with one, the button and its gap
 * collapse and the label carries the format itself. Two layout constraints hold the button's
 * height and the gap: setFormatButtonHidden writes them, while sizeThatFits and layoutSubviews
 * read them, which keeps measuring and placing in step.
 */
#include "MZRArticleDetailFormatComponentView.h"

#include "GVKTheming.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"

#include <QStringList>

#include <cmath>

using platform::ui::AttributedString;
using platform::ui::Button;
using platform::ui::LayoutConstraint;

MZRArticleDetailFormatComponentView::MZRArticleDetailFormatComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
{
    setAccessibilityIdentifier(QStringLiteral("formatComponentView"));
    m_formatButton = new MZRBorderedButton(Button::ButtonType::System);
    m_formatButton->setAccessibilityIdentifier(QStringLiteral("formatButton"));
    addSubview(m_formatButton);
    m_formatsLabel = new MZRAttributedTextLabel;
    m_formatsLabel->setNumberOfLines(0);
    addSubview(m_formatsLabel);
    // Added after the label so that it lies on top and receives the taps, with a clear background
    // so that the text stays readable.
    m_formatButton2 = new Button(Button::ButtonType::Custom);
    m_formatButton2->setAccessibilityIdentifier(QStringLiteral("formatButton2"));
    m_formatButton2->setBackgroundColor(platform::ui::Color::clearColor());
    addSubview(m_formatButton2);
    m_buttonHeightConstraint = new LayoutConstraint(QStringLiteral("buttonHeightConstraint"), kOriginalButtonHeight, this);
    m_spacingConstraint = new LayoutConstraint(QStringLiteral("spacingConstraint"), kOriginalSpacing, this);

    // What the interface file's constants were.
    m_originalSpacing = m_spacingConstraint->constant();
    // Kept because hiding the button overwrites both constants with 0, and showing it again needs
    // the values to go back to.
    m_originalButtonHeight = m_buttonHeightConstraint->constant();
    m_formatButton->updateBorderWithColor(m_formatButton->titleColorForState(Button::Normal));
}

std::optional<AttributedString> MZRArticleDetailFormatComponentView::multipleFormatsString() const
{
    if (!article()) {
        return std::nullopt;
    }
    QStringList formats;
    for (const auto& other : article()->otherLinkedArticles()) {
        // A null entry counts as an empty format and is skipped. Repeats are dropped and the order
        // of the linked articles is kept: "Hardcover", "eBook", "Hardcover" gives "Hardcover,
        // eBook".
        const QString format = other ? other->formatDisplayString() : QString();
        if (!format.isEmpty() && !formats.contains(format)) {
            formats.append(format);
        }
    }
    if (formats.isEmpty()) {
        return std::nullopt;
    }
    AttributedString text =
        gvk_attributedStringWithFontName(platform::localizedString(QStringLiteral("article_other_formats_prefix")),
                                         QStringLiteral("FCt"));
    // The leading space parts the list from the prefix, since the two runs are joined directly.
    text.append(gvk_attributedStringWithFontName(QLatin1Char(' ') + formats.join(QStringLiteral(", ")),
                                                 QStringLiteral("FEm")));
    return text;
}

void MZRArticleDetailFormatComponentView::setFormatButtonHidden(bool hidden)
{
    m_formatButton->setHidden(hidden);
    // Height and gap change together, so the label moves up to fill the room: its top is 36 + 8 =
    // 44 with the button and 0 without it.
    m_buttonHeightConstraint->setConstant(hidden ? 0 : m_originalButtonHeight);
    m_spacingConstraint->setConstant(hidden ? 0 : m_originalSpacing);
}

void MZRArticleDetailFormatComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    if (componentViewHidden() || !article) {
        return;
    }
    if (article->hasMultipleFormats()) {
        setFormatButtonHidden(false);
        m_formatButton2->setEnabled(true);
        m_formatButton->setTitle(article->formatDisplayString());
        if (const auto formats = multipleFormatsString()) {
            m_formatsLabel->setAttributedText(*formats);
        } else {
            // Clears the formats of an earlier article, which the label would otherwise go on
            // showing.
            m_formatsLabel->setText(QString());
        }
    } else {
        setFormatButtonHidden(true);
        // The clear button still covers the label here, so it is disabled to keep a tap on a
        // single format from opening anything.
        m_formatButton2->setEnabled(false);
        m_formatsLabel->setAttributedText(
            gvk_attributedStringWithFontName(article->formatDisplayString(), QStringLiteral("FEm")));
    }
}

QSizeF MZRArticleDetailFormatComponentView::sizeThatFits(const QSizeF& size) const
{
    const double label = m_formatsLabel->sizeThatFits(QSizeF(size.width(), 0)).height();
    // For a label 20.4 high this gives 36 + 8 + 20.4 = 64.4, rounded up to 65; with the button
    // hidden it gives 21.
    return QSizeF(size.width(), std::ceil(m_buttonHeightConstraint->value() + m_spacingConstraint->value() + label));
}

void MZRArticleDetailFormatComponentView::layoutSubviews()
{
    const double width = bounds().width();
    const double buttonHeight = m_buttonHeightConstraint->value();
    m_formatButton->setFrame(QRectF(0, 0, std::min(width, 200.0), buttonHeight));
    const double top = buttonHeight + m_spacingConstraint->value();
    const double label = m_formatsLabel->sizeThatFits(QSizeF(width, 0)).height();
    m_formatsLabel->setFrame(QRectF(0, top, width, label));
    // Copies the label's frame, so it has to come after that frame is set.
    m_formatButton2->setFrame(m_formatsLabel->frame());
}
