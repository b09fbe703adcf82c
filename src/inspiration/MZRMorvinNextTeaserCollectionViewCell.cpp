/*
 * Builds both looks of the teaser once, stacked in the same content view, and switches between
 * them by hiding one. The constructor makes and fills the subviews, setCollapsed flips the
 * visibility and the icon, and layoutSubviews places both looks on each pass, hidden or not.
 * Changing the state does not change the cell's height, so whoever calls setCollapsed must also
 * give the cell the height that goes with it.
 */
#include "MZRMorvinNextTeaserCollectionViewCell.h"

#include "GVKTheming.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"

#include <algorithm>
#include <cmath>

using platform::ui::Button;
using platform::ui::Image;
using platform::ui::Label;
using platform::ui::View;

namespace {

constexpr double kGap = 8;
constexpr double kCollapseButtonSide = 44;
constexpr double kSearchBarHeight = 44;

double margin() { return platform::Device::isPad() ? 20 : 10; }

// The new label is in no view yet; the caller has to add it.
Label* label(const QString& key, const QString& fontClass, int lines)
{
    auto* label = new Label;
    setFontClass(*label, fontClass);
    label->setNumberOfLines(lines);
    label->setText(platform::localizedString(key));
    return label;
}

Button* textButton(const QString& key, const QString& identifier)
{
    auto* button = new Button(Button::ButtonType::System);
    button->setAccessibilityIdentifier(identifier);
    setFontClass(*button, QStringLiteral("FB3"));
    button->setTitle(platform::localizedString(key));
    return button;
}

} // namespace

MZRMorvinNextTeaserCollectionViewCell::MZRMorvinNextTeaserCollectionViewCell(const QRectF& frame)
    : CollectionViewCell(frame)
{
    setBackgroundColorName(*contentView(), QStringLiteral("CSf5"));
    m_expandedView = new View;
    m_expandedView->setAccessibilityIdentifier(QStringLiteral("expandedView"));
    m_collapsedView = new View;
    m_collapsedView->setAccessibilityIdentifier(QStringLiteral("collapsedView"));
    contentView()->addSubview(m_expandedView);
    contentView()->addSubview(m_collapsedView);

    m_collapsedTitleLabel = label(QStringLiteral("morvin_next_teaser_title"), QStringLiteral("FRbLa"), 1);
    m_collapsedView->addSubview(m_collapsedTitleLabel);

    // The title exists twice because each look hides its labels together with its own container
    // view.
    m_titleLabel = label(QStringLiteral("morvin_next_teaser_title"), QStringLiteral("FRbLa"), 1);
    m_textLabel = label(QStringLiteral("morvin_next_search_hint"), QStringLiteral("FRbLa"), 2);
    m_searchBarContainer = new View;
    m_searchBarContainer->setAccessibilityIdentifier(QStringLiteral("searchBarContainer"));
    m_searchBar = new platform::ui::SearchBar;
    m_searchBar->setAccessibilityIdentifier(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholder(platform::localizedString(QStringLiteral("morvin_next_search_placeholder")));
    m_searchBarContainer->addSubview(m_searchBar);
    m_actionButton = textButton(QStringLiteral("morvin_next_teaser_search_button"), QStringLiteral("actionButton"));
    m_scannerButton = textButton(QStringLiteral("morvin_next_teaser_scanner_button"), QStringLiteral("scannerButton"));
    m_helpButton = textButton(QStringLiteral("morvin_next_help_title"), QStringLiteral("helpButton"));
    // The casts give the braced list one element type; labels, buttons and plain views would not
    // be deduced to a common one.
    for (View* view : {static_cast<View*>(m_titleLabel), static_cast<View*>(m_textLabel), m_searchBarContainer,
                       static_cast<View*>(m_actionButton), static_cast<View*>(m_scannerButton),
                       static_cast<View*>(m_helpButton)})
        m_expandedView->addSubview(view);

    // Over both views: it stays in its corner in either state.
    m_collapseButton = new Button(Button::ButtonType::Custom);
    m_collapseButton->setAccessibilityIdentifier(QStringLiteral("collapseButton"));
    m_collapseButton->setImage(Image::imageNamed(QStringLiteral("sp_zq_collapse")));
    contentView()->addSubview(m_collapseButton);
    // Matches the initial m_collapsed of false, so a new cell is consistent before setCollapsed is
    // first called.
    m_collapsedView->setHidden(true);
}

// Derives everything from the argument without comparing it to the old state, so repeating a call
// with the same value does no harm.
void MZRMorvinNextTeaserCollectionViewCell::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    m_collapsedView->setHidden(!collapsed);
    m_expandedView->setHidden(collapsed);
    m_collapseButton->setImage(
        Image::imageNamed(collapsed ? QStringLiteral("sp_zq_expand") : QStringLiteral("sp_zq_collapse")));
    setNeedsLayout();
}

void MZRMorvinNextTeaserCollectionViewCell::layoutSubviews()
{
    CollectionViewCell::layoutSubviews();
    const QRectF all = contentView()->bounds();
    const double side = margin();
    m_expandedView->setFrame(all);
    m_collapsedView->setFrame(all);
    // Centred in the collapsed height, not in the cell's own: (64 - 44) / 2 puts the top at 10 in
    // both states, so the button does not jump when the cell grows.
    m_collapseButton->setFrame(QRectF(all.width() - side - kCollapseButtonSide, std::floor((kCollapsedHeight - kCollapseButtonSide) / 2),
                                      kCollapseButtonSide, kCollapseButtonSide));
    // In a cell 320 wide with a margin of 10 the button starts at 266, which leaves 266 - 10 - 8 =
    // 248 for the title. The lower bound of zero covers a cell that still has an empty frame.
    const double textWidth = std::max(0.0, m_collapseButton->frame().left() - side - kGap);
    m_collapsedTitleLabel->setFrame(QRectF(side, 0, textWidth, kCollapsedHeight));
    m_titleLabel->setFrame(QRectF(side, 0, textWidth, kCollapsedHeight));

    const double width = std::max(0.0, all.width() - 2 * side);
    const QSizeF action = m_actionButton->sizeThatFits(all.size());
    // The search row starts at 64 - 8 = 56, inside the title's band but 2 below the collapse
    // button's bottom edge at 54.
    double y = kCollapsedHeight - kGap;
    // The field takes what the fitted action button leaves: with 300 usable and a button 60 wide
    // it gets 300 - 60 - 8 = 232. A longer translation therefore narrows the field, not the
    // button.
    m_searchBarContainer->setFrame(QRectF(side, y, std::max(0.0, width - action.width() - kGap), kSearchBarHeight));
    m_searchBar->setFrame(m_searchBarContainer->bounds());
    m_actionButton->setFrame(QRectF(all.width() - side - action.width(), y, action.width(), kSearchBarHeight));
    y += kSearchBarHeight + kGap;
    const double text = std::ceil(m_textLabel->sizeThatFits(QSizeF(width, 0)).height());
    m_textLabel->setFrame(QRectF(side, y, width, text));
    // The hint starts at 56 + 44 + 8 = 108. If it is 26 high, the last row starts at 142 and, with
    // buttons 30 high, ends at 172, which is kExpandedHeight; changing a gap or a font shifts this
    // sum.
    y += text + kGap;
    const QSizeF scanner = m_scannerButton->sizeThatFits(all.size());
    const QSizeF help = m_helpButton->sizeThatFits(all.size());
    m_scannerButton->setFrame(QRectF(side, y, scanner.width(), std::max(scanner.height(), 30.0)));
    m_helpButton->setFrame(QRectF(all.width() - side - help.width(), y, help.width(), std::max(help.height(), 30.0)));
}
