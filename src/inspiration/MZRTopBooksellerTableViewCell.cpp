/*
 * Draws one row of the bookseller list with frames computed by hand. The constructor makes the
 * subviews, prepareWithObject refills name, city and portrait whenever the row is given a
 * reviewer, and layoutSubviews places them from left to right and centres the texts.
 * prepareWithObject does not touch the rank, which is reached through rankLabel().
 */
#include "MZRTopBooksellerTableViewCell.h"

#include "GVKTheming.h"
#include "MZRBooksellerIconView.h"
#include "MZRImageManager.h"
#include "MZRReviewer.h"

#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <algorithm>

using platform::ui::Image;
using platform::ui::ImageView;
using platform::ui::Label;

namespace {

constexpr double kInset = 15;
constexpr double kRankWidth = 34;
constexpr double kPortraitSide = 44;
constexpr double kGap = 10;

} // namespace

MZRTopBooksellerTableViewCell::MZRTopBooksellerTableViewCell(Style style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
    , m_rankLabel(new Label)
    , m_nameLabel(new Label)
    , m_cityLabel(new Label)
    , m_profileImageView(new ImageView)
{
    m_rankLabel->setAccessibilityIdentifier(QStringLiteral("rankLabel"));
    m_nameLabel->setAccessibilityIdentifier(QStringLiteral("nameLabel"));
    m_cityLabel->setAccessibilityIdentifier(QStringLiteral("cityLabel"));
    m_profileImageView->setAccessibilityIdentifier(QStringLiteral("profileImageView"));
    setFontClass(*m_rankLabel, QStringLiteral("FTab"));
    setFontClass(*m_nameLabel, QStringLiteral("FTab"));
    setFontClass(*m_cityLabel, QStringLiteral("FTabEnum"));
    for (Label* label : {m_rankLabel, m_nameLabel, m_cityLabel})
        contentView()->addSubview(label);
    // The portrait is round and filled, whatever the picture's proportions.
    m_profileImageView->setClipsToBounds(true);
    m_profileImageView->setContentMode(ContentMode::ScaleAspectFill);
    // Half the side, 22 for a side of 44, makes the square a circle.
    m_profileImageView->setCornerRadius(kPortraitSide / 2);
    contentView()->addSubview(m_profileImageView);
    setBackgroundColor(platform::ui::Color::clearColor());
}

void MZRTopBooksellerTableViewCell::prepareWithObject(const QVariant& object)
{
    const auto reviewer = object.value<std::shared_ptr<MZRReviewer>>();
    if (!reviewer)
        return;
    m_nameLabel->setText(reviewer->name());
    m_cityLabel->setText(reviewer->city());
    // Set before the load starts, so a reused row does not show the former bookseller's picture
    // while the new one is on its way.
    m_profileImageView->setImage(Image::imageNamed(MZRBooksellerIconView::kDefaultIconName));
    // The image view remembers what it asked for: a reused row shows only its own picture.
    MZRImageManager::sharedInstance().loadBooksellerProfileImageForBookseller(*reviewer, m_profileImageView, nullptr);
}

void MZRTopBooksellerTableViewCell::layoutSubviews()
{
    // Has to run first: the widening below adds to the frame the base class lays out. Without that
    // reset each pass would add another 15.
    TableViewCell::layoutSubviews();
    // The row's content reaches under the arrow's left margin. The arrow keeps its place
    // and size: it is drawn to fit its own frame, so narrowing it would cut it.
    QRectF content = contentView()->frame();
    content.setWidth(content.width() + kInset);
    contentView()->setFrame(content);

    const double height = contentView()->bounds().height();
    m_rankLabel->setFrame(QRectF(kInset, 0, kRankWidth, height));
    m_profileImageView->setFrame(QRectF(kInset + kRankWidth, (height - kPortraitSide) / 2, kPortraitSide, kPortraitSide));
    m_profileImageView->setCornerRadius(m_profileImageView->bounds().width() / 2);
    // The columns add up to 15 + 34 = 49 for the portrait, 93 for its right edge and 103 for the
    // texts. In content 300 wide, after widening, the texts get 300 - 103 - 15 = 182.
    const double textLeft = m_profileImageView->frame().right() + kGap;
    const double textWidth = std::max(0.0, content.width() - textLeft - kInset);
    const double nameHeight = std::ceil(m_nameLabel->sizeThatFits(QSizeF(textWidth, 0)).height());
    // An empty city takes no height, so the name alone is centred in the row.
    const double cityHeight = m_cityLabel->text().isEmpty() ? 0 : std::ceil(m_cityLabel->sizeThatFits(QSizeF(textWidth, 0)).height());
    // Both texts are centred as one block: in a row 60 high, a name of 20 and a city of 17 give 23
    // / 2 = 11.5, rounded down to 11 so that the texts start on a whole point.
    const double top = std::floor((height - nameHeight - cityHeight) / 2);
    m_nameLabel->setFrame(QRectF(textLeft, top, textWidth, nameHeight));
    m_cityLabel->setFrame(QRectF(textLeft, top + nameHeight, textWidth, cityHeight));
}
