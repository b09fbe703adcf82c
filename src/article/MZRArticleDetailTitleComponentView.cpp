/*
 * Fills and stacks the title, subtitle and creator line of an article. setupWithArticle chooses
 * the texts by shop type, decides whether the creator button shows, and asks this view and its
 * column for a new layout. The layout side reads only the labels' texts and the button's hidden
 * flag, so it must follow the setup. sizeThatFits and layoutSubviews both start from rowsForWidth
 * and must keep the same gap rule, or rows would fall outside the reported height.
 */
#include "MZRArticleDetailTitleComponentView.h"

#include "GVKTheming.h"
#include "MZRShopArticle.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ColumnView.h"
#include "ui/Font.h"

#include <cmath>

using platform::ui::Button;
using platform::ui::Label;

namespace {
// Put above a row only when that row has a height, so an absent subtitle leaves no double gap.
constexpr double kRowGap = 4;
constexpr double kCreatorHeight = 24;
} // namespace

MZRArticleDetailTitleComponentView::MZRArticleDetailTitleComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
{
    setAccessibilityIdentifier(QStringLiteral("titleComponentView"));
    m_titleLabel = new Label;
    m_titleLabel->setFont(platform::ui::Font::boldSystemFontOfSize(20));
    m_titleLabel->setNumberOfLines(0);
    addSubview(m_titleLabel);
    m_subtitleLabel = new Label;
    m_subtitleLabel->setNumberOfLines(0);
    addSubview(m_subtitleLabel);
    m_creatorButton = new Button(Button::ButtonType::System);
    m_creatorButton->setContentHorizontalAlignment(Button::ContentHorizontalAlignment::Left);
    m_creatorButton->setAccessibilityIdentifier(QStringLiteral("creatorButton"));
    // Authors and speakers on one line, cut at its end when they need more.
    m_creatorButton->titleLabel()->setFont(platform::ui::Font::systemFontOfSize(15));
    m_creatorButton->titleLabel()->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    addSubview(m_creatorButton);
}

QString MZRArticleDetailTitleComponentView::textForMultipleMainCreators(const QStringList& names)
{
    return names.join(QStringLiteral(", "));
}

QString MZRArticleDetailTitleComponentView::creatorTextForArticle(const MZRShopArticle& article) const
{
    QStringList names = article.autorInterpret();
    QString prefix;
    if (article.shopType() == MZRShopTypeMovies) {
        names = article.actors();
        prefix = platform::localizedString(QStringLiteral("generic_with")) + QLatin1Char(' ');
    }
    // Tested before the prefix is used, so a film without actors does not show the word for "with"
    // alone. With actors A and B the result is the prefix followed by "A, B".
    if (names.isEmpty()) {
        return QString();
    }
    return prefix + textForMultipleMainCreators(names);
}

void MZRArticleDetailTitleComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    // Without an article the previous texts stay as they are, and no layout is asked for.
    if (!article) {
        return;
    }
    m_titleLabel->setText(article->titel());
    // Set on every call, because a film shown earlier in the same view leaves the label with the
    // other font class.
    setFontClass(*m_subtitleLabel, QStringLiteral("FH3"));
    m_subtitleLabel->setText(article->subtitle());

    const QString creator = creatorTextForArticle(*article);
    m_creatorButton->setTitle(creator);
    // Decided by the names from creatorTextForArticle; the cases below can only add to the hiding,
    // not undo it.
    bool collapsed = creator.isEmpty();
    switch (article->shopType()) {
    case MZRShopTypeAudioBooks:
    case MZRShopTypeAudioBookDownloads:
        if (!article->speaker().isEmpty()) {
            // Appends to the title set just above, so that line has to run first. Author A with
            // speakers B and C reads "A; ", the spoken-by text, then "B, C".
            m_creatorButton->setTitle(
                m_creatorButton->titleForState(Button::Normal)
                + QStringLiteral("; %1 %2").arg(platform::localizedString(QStringLiteral("article_detail_spoken_by")),
                                                textForMultipleMainCreators(article->speaker())));
        }
        break;
    case MZRShopTypeMovies:
        setFontClass(*m_subtitleLabel, QStringLiteral("FH1+CP"));
        // Overwrites the article's own subtitle, even when there are no actors; the text is then
        // empty and the row takes no height. The button is hidden so that the names do not appear
        // twice.
        m_subtitleLabel->setText(creator);
        collapsed = true;
        break;
    case MZRShopTypeToys:
    case MZRShopTypeGames:
    case MZRShopTypeSoftware:
        // Hidden for these types even if the article has names.
        collapsed = true;
        break;
    default:
        break;
    }
    m_creatorButton->setHidden(collapsed);
    setNeedsLayout();
    // The column sets this view's height, so it has to measure again after the texts change.
    if (View* column = superview()) {
        column->setNeedsLayout();
    }
}

MZRArticleDetailTitleComponentView::Rows MZRArticleDetailTitleComponentView::rowsForWidth(double width) const
{
    Rows rows;
    rows.title = m_titleLabel->text().isEmpty() ? 0 : m_titleLabel->sizeThatFits(QSizeF(width, 0)).height();
    rows.subtitle = m_subtitleLabel->text().isEmpty() ? 0 : m_subtitleLabel->sizeThatFits(QSizeF(width, 0)).height();
    // A fixed height instead of a measured one, because the names stay on one line and are cut at
    // the end.
    rows.creator = m_creatorButton->isHidden() ? 0 : kCreatorHeight;
    return rows;
}

QSizeF MZRArticleDetailTitleComponentView::sizeThatFits(const QSizeF& size) const
{
    const Rows rows = rowsForWidth(size.width());
    // Example: rows of 24, 18 and 24 give 24 + 4 + 18 + 4 + 24 = 74; without a subtitle it is 24 +
    // 4 + 24 = 52. Only the sum is rounded up, so no fraction of the last row is lost.
    double height = rows.title;
    for (double row : {rows.subtitle, rows.creator}) {
        if (row > 0) {
            height += kRowGap + row;
        }
    }
    return QSizeF(size.width(), std::ceil(height));
}

void MZRArticleDetailTitleComponentView::layoutSubviews()
{
    const double width = bounds().width();
    const Rows rows = rowsForWidth(width);
    double y = 0;
    m_titleLabel->setFrame(QRectF(0, y, width, rows.title));
    y += rows.title;
    // The same test as in sizeThatFits. An empty row still gets a frame, of height 0, which
    // replaces the one from an earlier article.
    if (rows.subtitle > 0) {
        y += kRowGap;
    }
    m_subtitleLabel->setFrame(QRectF(0, y, width, rows.subtitle));
    y += rows.subtitle;
    if (rows.creator > 0) {
        y += kRowGap;
    }
    m_creatorButton->setFrame(QRectF(0, y, width, rows.creator));
}
