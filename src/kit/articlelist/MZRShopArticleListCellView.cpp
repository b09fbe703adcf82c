/*
 * Shows an article as a list row: cover on the left, a column of text lines beside it, and prices
 * with availability along the bottom edge. Binding fills the labels, picks the cover size for the
 * shop type and, when there is an article, lays the row out at once. Layout runs from the bottom
 * up: the price row is placed first, and its top is the limit the text column has to fit above.
 * Whether the old price carries its prefix, and which text lines appear, is decided anew in each
 * layout pass from the room there is.
 */
#include "MZRShopArticleListCellView.h"

#include "GVKTheming.h"
#include "MZRArticleCollectionViewLayoutInfo.h"
#include "MZRArticleCoverImageView.h"
#include "MZRAttributedTextLabel.h"
#include "MZRLocalizedFormat.h"
#include "MZRRatingBar.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleListCellViewDelegate.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using platform::ui::Button;
using platform::ui::Label;
using platform::ui::View;

namespace {

// The margin to the row's edges, and also the gap between the cover and the text column.
constexpr double kMargin = 10.0;
constexpr double kLineGap = 2.0;
// Keeps apart neighbours on one line: price, old price and availability, and the format and the
// stars.
constexpr double kColumnGap = 8.0;
constexpr int kTitleLines = 2;
constexpr int kAuthorLines = 2;

// The line count is only a start for title and author, as layoutTextColumn sets theirs again in
// each pass.
Label* makeLabel(const QString& fontClassName, int lines = 1)
{
    auto* label = new Label;
    setFontClass(*label, fontClassName);
    label->setNumberOfLines(lines);
    // Wrapped at word boundaries, the last line ending in an ellipsis when the text goes on.
    label->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    return label;
}

// Picks the people or the company to name by shop type; an unknown type gives an empty line. Only
// movies get a prefix: if generic_with reads "with", the actors A and B give "with A, B".
QString authorLine(const MZRShopArticle& article)
{
    QString names;
    QString prefix;
    switch (article.shopType()) {
    case MZRShopTypeBooks:
    case MZRShopTypeEBooks:
    case MZRShopTypeAudioBooks:
    case MZRShopTypeAudioBookDownloads:
    case MZRShopTypeMusic:
        names = article.autorInterpret().join(QStringLiteral(", "));
        break;
    case MZRShopTypeMovies:
        names = article.actors().join(QStringLiteral(", "));
        prefix = platform::localizedString(QStringLiteral("generic_with"));
        break;
    case MZRShopTypeToys:
    case MZRShopTypeGames:
    case MZRShopTypeSoftware:
        names = article.herstellerVerlag();
        break;
    default:
        break;
    }
    // Tested before the prefix, so that a movie without actors does not show the prefix alone.
    if (names.isEmpty())
        return QString();
    if (prefix.isEmpty())
        return names;
    // Names come from the backend: they fill the format, never make it.
    return mzr_localizedStringWithFormat(QStringLiteral("%@ %@"), prefix, names);
}

// Toys, games and software are left out because authorLine already shows herstellerVerlag() for
// them, and the name would stand in the row twice.
bool showsPublisherLine(MZRShopType shopType)
{
    return shopType == MZRShopTypeBooks || shopType == MZRShopTypeEBooks || shopType == MZRShopTypeAudioBooks
        || shopType == MZRShopTypeAudioBookDownloads;
}

// On one line, no wider than the room.
QSizeF oneLineSize(const Label& label, double maxWidth)
{
    // The zero width tells layoutPriceRow that the column is absent, and it then drops the gap
    // beside it as well.
    if (label.text().isEmpty())
        return QSizeF(0, 0);
    const QSizeF natural = label.sizeThatFits(QSizeF(0, 0));
    // Rounded up so that a fraction of a point does not cut the text: 41.3 becomes 42, or 40 when
    // only 40 are free.
    return QSizeF(std::min(std::ceil(natural.width()), maxWidth), std::ceil(natural.height()));
}

} // namespace

// Cover and stars are not made here but on first use; their two containers hold the place in the
// view tree until then.
MZRShopArticleListCellView::MZRShopArticleListCellView(const QRectF& frame)
    : MZRShopArticleAbstractCellView(frame)
    , m_titleLabel(makeLabel(QStringLiteral("FFaH2"), kTitleLines))
    , m_authorLabel(makeLabel(QStringLiteral("FLa"), kAuthorLines))
    , m_formatLabel(makeLabel(QStringLiteral("FB5")))
    , m_additionalFormatsLabel(makeLabel(QStringLiteral("FRef")))
    , m_publisherLabel(makeLabel(QStringLiteral("FB5")))
    , m_priceLabel(makeLabel(QStringLiteral("FLvPr")))
    , m_oldPriceLabel(new MZRAttributedTextLabel)
    , m_availabilityLabel(makeLabel(QStringLiteral("FB5")))
    , m_additionalFormatsButton(new Button(Button::ButtonType::Custom))
    , m_ratingBarContainer(new View)
    , m_coverImageViewContainter(new View)
{
    setBackgroundColorName(*this, QStringLiteral("CBg1"));
    setFontClass(*m_oldPriceLabel, QStringLiteral("FLvSpAlt"));
    m_oldPriceLabel->setNumberOfLines(1);
    setColorName(*m_availabilityLabel, QStringLiteral("CB2"));
    // Stays disabled until updateFormatsLabel finds other formats to offer.
    m_additionalFormatsButton->setEnabled(false);
    m_additionalFormatsButton->addTarget(this, [this] { formatSelectorButtonPressed(m_additionalFormatsButton); });

    addSubview(m_coverImageViewContainter);
    addSubview(m_titleLabel);
    addSubview(m_authorLabel);
    addSubview(m_formatLabel);
    addSubview(m_ratingBarContainer);
    addSubview(m_additionalFormatsLabel);
    // Added after the label whose line it covers, so that it lies above it.
    addSubview(m_additionalFormatsButton);
    addSubview(m_publisherLabel);
    addSubview(m_priceLabel);
    addSubview(m_oldPriceLabel);
    addSubview(m_availabilityLabel);
}

MZRShopArticleListCellView::~MZRShopArticleListCellView()
{
    // Made but not yet moved into their containers, they have no parent to delete them.
    if (m_coverImageView && !m_coverImageView->superview())
        delete m_coverImageView;
    if (m_ratingBar && !m_ratingBar->superview())
        delete m_ratingBar;
}

MZRShopArticleListCellView* MZRShopArticleListCellView::shopArticleListCellView()
{
    // Only the starting size: the layout works from bounds(), so the row can be resized later.
    const QSizeF size = MZRUtils::isDeviceiPad() ? QSizeF(384, 160) : QSizeF(320, 155);
    return new MZRShopArticleListCellView(QRectF(QPointF(0, 0), size));
}

// The new view has no superview yet; updateSubviews moves it into its container, and the
// destructor deletes it if that never happened.
MZRArticleCoverImageView* MZRShopArticleListCellView::coverImageView()
{
    if (!m_coverImageView) {
        m_coverImageView = new MZRArticleCoverImageView(m_coverImageViewContainter->bounds());
        m_coverImageView->setUseArticleDataInPlaceholder(false);
    }
    return m_coverImageView;
}

MZRRatingBar* MZRShopArticleListCellView::ratingBar()
{
    if (!m_ratingBar) {
        m_ratingBar = new MZRRatingBar(kFullStarImageName, kEmptyStarImageName, kStarSpacing);
        // Sized once here. layoutTextColumn takes the bar's width and height from these bounds and
        // only moves it.
        m_ratingBar->sizeToFit();
    }
    return m_ratingBar;
}

// Fills the row from article(), and with null clears the texts and the rating, so nothing of the
// previous article stays in a reused row. Font classes and texts are set before the layout, which
// measures them.
void MZRShopArticleListCellView::updateSubviews()
{
    MZRShopArticleAbstractCellView::updateSubviews();
    // The accessor makes the view if needed, so the member can be used directly from here on. The
    // superview test keeps later bindings from adding it again.
    if (coverImageView()->superview() != m_coverImageViewContainter)
        m_coverImageViewContainter->addSubview(m_coverImageView);
    if (ratingBar()->superview() != m_ratingBarContainer)
        m_ratingBarContainer->addSubview(m_ratingBar);

    const MZRShopArticle* shopArticle = article().get();
    m_coverImageView->setArticle(article());
    m_titleLabel->setText(shopArticle ? shopArticle->titel() : QString());
    m_ratingBar->setRatingValue(shopArticle ? MZRRatingBar::wholeStars(shopArticle->rating()) : 0);
    m_formatLabel->setText(shopArticle ? shopArticle->formatDisplayString() : QString());
    updateFormatsLabel();
    m_authorLabel->setText(shopArticle ? authorLine(*shopArticle) : QString());

    if (shopArticle && shopArticle->hasDiscount()) {
        setFontClass(*m_oldPriceLabel, QStringLiteral("FLvSpAlt"));
        // Prefixed for now; the layout drops the prefix when it does not fit.
        m_oldPriceLabel->setAttributedText(shopArticle
                                               ->formattedOriginalPriceWithPrefix(platform::localizedString(
                                                   QStringLiteral("webshop_detail_original_price")))
                                               .value_or(platform::ui::AttributedString()));
        setFontClass(*m_priceLabel, QStringLiteral("FLvSp"));
    } else {
        // Clears what a discounted article may have left in a reused row.
        m_oldPriceLabel->setText(QString());
        setFontClass(*m_priceLabel, QStringLiteral("FLvPr"));
    }
    m_priceLabel->setText(shopArticle ? shopArticle->verkaufspreis() : QString());

    QString availability = shopArticle ? shopArticle->onlineAvailabilityText() : QString();
    // A download keeps its availability text only in the states V and N; other articles keep it in
    // every state. An empty text has no width in the price row, which leaves the old price the
    // room up to the right edge.
    if (shopArticle && shopArticle->isDownloadArticle()
        && shopArticle->onlineAvailabilityState() != MZRShopArticle::OnlineAvailabilityV
        && shopArticle->onlineAvailabilityState() != MZRShopArticle::OnlineAvailabilityN)
        availability = QString();
    m_availabilityLabel->setText(availability);

    // Has to run before the layout, which reads the collapsed flag set there.
    updatePublisherLabel();

    // The cover size of the new shop type applies before the row shows, in one pass. A row
    // emptied for reuse waits for its next article (or the next layout pass) instead.
    updateConstraints();
    setNeedsLayout();
    if (shopArticle)
        layoutIfNeeded();
}

// The release date only follows a publisher and does not appear alone: "P" with the date "2015"
// gives "P, 2015", and without a publisher the line collapses.
void MZRShopArticleListCellView::updatePublisherLabel()
{
    QString text;
    const MZRShopArticle* shopArticle = article().get();
    if (shopArticle && showsPublisherLine(shopArticle->shopType()) && !shopArticle->herstellerVerlag().isEmpty()) {
        text = shopArticle->herstellerVerlag();
        if (!shopArticle->releaseDate().isEmpty())
            text = QStringList{text, shopArticle->releaseDate()}.join(QStringLiteral(", "));
    }
    m_publisherLabel->setText(text);
    // Kept apart from the hidden state because layoutTextColumn may also hide the line for lack of
    // room. The flag records that there is no text, so a later pass with more room knows whether
    // to show the line again.
    m_publisherLabelCollapsed = text.isEmpty();
    m_publisherLabel->setHidden(m_publisherLabelCollapsed);
    setNeedsLayout();
}

// Collects the distinct short formats of the linked articles in their order, skipping null entries
// and empty names, and enables the button only when the line has text.
void MZRShopArticleListCellView::updateFormatsLabel()
{
    QStringList formats;
    const MZRShopArticle* shopArticle = article().get();
    if (shopArticle) {
        for (const auto& linked : shopArticle->otherLinkedArticles()) {
            const QString format = linked ? linked->shortFormatDisplayString() : QString();
            if (!format.isEmpty() && !formats.contains(format))
                formats.append(format);
        }
    }
    QString text;
    // Up to two formats are listed in full: A, B, A gives "A, B". With A, B and C the line names
    // the first linked article's format followed by the generic_others text.
    if (formats.size() > 2) {
        const auto& first = shopArticle->otherLinkedArticles().front();
        const QString firstFormat = first ? first->shortFormatDisplayString() : QString();
        if (!firstFormat.isEmpty())
            text = QStringList{firstFormat, platform::localizedString(QStringLiteral("generic_others"))}.join(
                QStringLiteral(", "));
    } else {
        text = formats.join(QStringLiteral(", "));
    }
    if (text.isEmpty()) {
        m_additionalFormatsLabel->setText(QString());
        m_additionalFormatsButton->setEnabled(false);
        return;
    }
    // The formats are outside text: they fill the format, never make it.
    m_additionalFormatsLabel->setText(mzr_localizedStringWithFormat(
        QStringLiteral("%@ %@"), platform::localizedString(QStringLiteral("article_also_as")), text));
    m_additionalFormatsButton->setEnabled(true);
}

void MZRShopArticleListCellView::updateConstraints()
{
    // An emptied row keeps its last cover size, so its geometry stays until the next article
    // comes.
    if (!article())
        return;
    m_coverImageSize
        = MZRArticleCollectionViewLayoutInfo::categorylayoutforShopType(article()->shopType())->listCellCoverImageSize();
}

void MZRShopArticleListCellView::formatSelectorButtonPressed(Button* sender)
{
    // The row only reports the tap with itself and the button; without a delegate nothing happens.
    if (m_delegate && sender)
        m_delegate->didPressShowFormatSelectorButton(*this, *sender);
}

void MZRShopArticleListCellView::layoutSubviews()
{
    ++m_layoutPassCount;
    MZRShopArticleAbstractCellView::layoutSubviews();

    m_coverImageViewContainter->setFrame(QRectF(QPointF(kMargin, kMargin), m_coverImageSize));
    if (m_coverImageView)
        m_coverImageView->setFrame(m_coverImageViewContainter->bounds());

    // Without a cover width the text starts at the margin. With a cover 80 wide in a row of 320, x
    // is 10 + 80 + 10 = 100 and the width 320 - 100 - 10 = 210.
    const double x = kMargin + (m_coverImageSize.width() > 0 ? m_coverImageSize.width() + kMargin : 0);
    const double width = std::max(0.0, bounds().width() - x - kMargin);
    // The price row goes first because its top, less one line gap, is the lower limit of the text
    // column.
    const double priceRowTop = layoutPriceRow(x, width);
    layoutTextColumn(x, width, priceRowTop - kLineGap);
}

// Returns the top of the taller of price and availability, which bounds the text column above.
double MZRShopArticleListCellView::layoutPriceRow(double x, double width)
{
    // On the bottom edge, bottoms aligned so that the baselines nearly are. The price and
    // the struck-through old price come first, the availability takes what is left, and
    // the old price's prefix only room that is still free.
    const bool discount = article() && article()->hasDiscount();
    // Reads article() without a test, so it may be called only when discount is true.
    const auto oldPrice = [this](const QString& prefix) {
        return article()->formattedOriginalPriceWithPrefix(prefix).value_or(platform::ui::AttributedString());
    };
    const QSizeF price = oneLineSize(*m_priceLabel, width);
    // Measured without the prefix, so that the prefix takes no room from the availability.
    const double oldPriceWidth
        = discount ? std::ceil(m_oldPriceLabel->sizeForAttributedText(oldPrice(QString())).width()) + kColumnGap : 0;
    const double pricesWidth = price.width() > 0 ? price.width() + kColumnGap : 0;
    // The availability may use at least a third of the width. Of 210, with 58 for the price and 48
    // for the old price, it may take 104; with 108 for the old price only 44 would be left, so it
    // may take 70.
    const QSizeF availability
        = oneLineSize(*m_availabilityLabel, std::max(width / 3, width - pricesWidth - oldPriceWidth));
    const double rowHeight = std::max(price.height(), availability.height());
    // In a row 155 high without a bottom area, the texts stand on 155 - 10 = 145.
    const double rowBottom = bounds().height() - bottomAreaHeight() - kMargin;

    m_priceLabel->setFrame(QRectF(x, rowBottom - price.height(), price.width(), price.height()));
    m_availabilityLabel->setFrame(QRectF(x + width - availability.width(), rowBottom - availability.height(),
                                         availability.width(), availability.height()));
    const double oldX = x + pricesWidth;
    // Ends a gap before the availability, or at the row's right edge when there is none.
    const double oldRight = availability.width() > 0 ? m_availabilityLabel->frame().left() - kColumnGap : x + width;
    if (discount) {
        // Decided afresh at every layout, so a wider row gets the prefix back.
        m_oldPriceLabel->setAttributedText(
            oldPrice(platform::localizedString(QStringLiteral("webshop_detail_original_price"))));
    }
    const double oldHeight = std::ceil(m_oldPriceLabel->sizeThatFits(QSizeF(0, 0)).height());
    // Set before the truncation test, since the prefix has to be judged against the room the label
    // really has. The width is held at 0 when price and availability leave nothing between them.
    m_oldPriceLabel->setFrame(QRectF(oldX, rowBottom - oldHeight, std::max(0.0, oldRight - oldX), oldHeight));
    // Without room for its prefix the old price stands alone.
    if (discount && m_oldPriceLabel->isTruncated())
        m_oldPriceLabel->setAttributedText(oldPrice(QString()));
    return rowBottom - rowHeight;
}

void MZRShopArticleListCellView::layoutTextColumn(double x, double width, double bottom)
{
    const QSizeF bar = m_ratingBar ? m_ratingBar->bounds().size() : QSizeF(0, 0);
    // The stars' width is kept free whatever the rating, so the format text does not run under
    // them.
    const double formatWidth = std::max(0.0, width - bar.width() - kColumnGap);
    // Takes the line count as an argument, so that the candidates below can be measured without
    // changing the labels.
    const auto height = [](const Label& label, double labelWidth, int lines) {
        if (label.text().isEmpty())
            return 0.0;
        return std::ceil(Label::textSize(label.text(), label.font(), labelWidth, lines, label.lineBreakMode()).height());
    };
    // An empty line takes neither height nor gap, so the lines below it move up.
    const auto advance = [](double lineHeight) { return lineHeight > 0 ? lineHeight + kLineGap : 0.0; };
    // The lines below the author: format with the stars, other formats, publisher.
    const double formatHeight = std::max(height(*m_formatLabel, formatWidth, 1), bar.height());
    const double fullFormatsHeight = height(*m_additionalFormatsLabel, width, 1);
    const double fullPublisherHeight = m_publisherLabelCollapsed ? 0 : height(*m_publisherLabel, width, 1);

    // Title and author wrap to two lines each while the column has room, else the
    // author and then the title keep to one; a column that still does not fit leaves out
    // the publisher line, then the other formats, rather than run into the prices.
    struct Fit {
        int titleLines;
        int authorLines;
        bool publisher;
        bool formats;
    };
    static constexpr Fit kFits[] = {{kTitleLines, kAuthorLines, true, true},
                                    {kTitleLines, 1, true, true},
                                    {1, 1, true, true},
                                    {1, 1, false, true},
                                    {1, 1, false, false}};
    Fit fit = kFits[0];
    // The first candidate that fits wins, and the last one stays if none does. Say the limit is
    // 100, the title needs 40 or 20, the author 30 or 15, the format 15, the other formats 14, and
    // there is no publisher. The totals are 10 + 42 + 32 + 17 + 16 = 117, then 102 with one author
    // line, then 82 with one title line, which is taken.
    for (const Fit& candidate : kFits) {
        fit = candidate;
        // Has to add up the same heights and gaps as the placing further down, or a column judged
        // to fit could reach into the prices.
        const double below = advance(formatHeight) + (fit.formats ? advance(fullFormatsHeight) : 0)
                             + (fit.publisher && fullPublisherHeight > 0
                                    ? kPublisherLabelSpacing - kLineGap + fullPublisherHeight
                                    : 0);
        const double total = kMargin + advance(height(*m_titleLabel, width, fit.titleLines))
                             + advance(height(*m_authorLabel, width, fit.authorLines)) + below;
        if (total <= bottom)
            break;
    }
    const int titleLines = fit.titleLines;
    const int authorLines = fit.authorLines;
    // Set in each pass, so that the labels draw as many lines as were measured and a row that has
    // grown gets its second lines back.
    m_titleLabel->setNumberOfLines(titleLines);
    m_authorLabel->setNumberOfLines(authorLines);
    const double formatsHeight = fit.formats ? fullFormatsHeight : 0;
    const double publisherHeight = fit.publisher ? fullPublisherHeight : 0;
    const bool publisherShown = !m_publisherLabelCollapsed && fit.publisher;
    // isHidden() equal to shown means the view is in the opposite state, so the setter runs only
    // for a real change and not in each layout pass.
    const auto show = [](platform::ui::View* view, bool shown) {
        if (view->isHidden() == shown)
            view->setHidden(!shown);
    };
    show(m_publisherLabel, publisherShown);
    show(m_additionalFormatsLabel, fit.formats);
    show(m_additionalFormatsButton, fit.formats);

    double y = kMargin;
    // Moves the shared y on after each label, so the calls have to come in order from top to
    // bottom.
    const auto place = [&](Label* label, double labelWidth, double labelHeight) {
        label->setFrame(QRectF(x, y, labelWidth, labelHeight));
        y += advance(labelHeight);
    };
    place(m_titleLabel, width, height(*m_titleLabel, width, titleLines));
    place(m_authorLabel, width, height(*m_authorLabel, width, authorLines));

    const double formatY = y;
    place(m_formatLabel, formatWidth, height(*m_formatLabel, formatWidth, 1));
    m_ratingBarContainer->setFrame(QRectF(x + width - bar.width(), formatY, bar.width(), formatHeight));
    if (m_ratingBar)
        m_ratingBar->setFrame(QRectF(QPointF(0, (formatHeight - bar.height()) / 2), bar));
    // place() advanced by the text's height alone. The stars can be taller, or the format empty,
    // so y is set again from the height of the whole line.
    y = formatY + advance(formatHeight);

    // A height of 0 for left out formats leaves y where it is.
    place(m_additionalFormatsLabel, width, formatsHeight);
    // The whole line is the button, a little taller for a finger.
    m_additionalFormatsButton->setFrame(m_additionalFormatsLabel->frame().adjusted(0, -kLineGap, 0, kLineGap));

    // Collapsed or left out, the publisher line and its gap take no room.
    if (!publisherShown) {
        m_publisherLabel->setFrame(QRectF(x, y, width, 0));
        return;
    }
    // The line above has already added kLineGap, so it is taken off here and the full distance
    // comes to kPublisherLabelSpacing, as in the sum for the candidates.
    y += kPublisherLabelSpacing - kLineGap;
    place(m_publisherLabel, width, publisherHeight);
}
