/*
 * Builds the foot of a store list from two stacked blocks, a load-more button and a legend of
 * availability icons, and works out their height. The hidden flags of the two blocks are the
 * state: the show setters write them, the getters read them back and layoutForWidth skips a hidden
 * block. Measuring and placing run through that one function, so the height from sizeThatFits
 * matches what layoutSubviews fills at the same width. A press on the button goes through loadMore
 * to the delegate.
 */
#include "MZRFooterView.h"

#include "GVKTheming.h"
#include "MZRBorderedButton.h"
#include "MZRFooterViewDelegate.h"
#include "MZRUtils.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <cmath>

using platform::ui::View;

namespace {

constexpr double kMargin = 15.0;
constexpr double kLegendRowHeight = 24.0;
constexpr double kLegendIconSize = 18.0;
constexpr double kButtonHeight = 40.0;

} // namespace

MZRFooterView* MZRFooterView::footerView()
{
    return new MZRFooterView;
}

MZRFooterView::MZRFooterView()
{
    m_legendView = new View;
    addSubview(m_legendView);
    // The order here is the order of the rows from top to bottom. The legend's height follows the
    // number of rows, so a further entry needs no change in the layout.
    const struct {
        int availability;
        const char* text;
    } states[] = {
        {MZRStoreAvailabilityAvailable, "store_availability_legend_available"},
        {MZRStoreAvailabilityLimited, "store_availability_legend_limited"},
        {MZRStoreAvailabilityNotAvailable, "store_availability_legend_not_available"},
        {MZRStoreAvailabilityUnknown, "store_availability_legend_unknown"},
    };
    for (const auto& state : states) {
        auto* row = new View;
        auto* icon = new platform::ui::ImageView(
            platform::ui::Image::imageNamed(MZRUtils::availabilityImageNameFromAvailability(state.availability)));
        // The object names are how layoutForWidth finds the icon and the text again; a child under
        // another name would get no frame there.
        icon->setObjectName(QStringLiteral("icon"));
        auto* label = new platform::ui::Label;
        label->setObjectName(QStringLiteral("text"));
        setFontClass(*label, QStringLiteral("FFiAd"));
        label->setText(platform::localizedString(QString::fromLatin1(state.text)));
        row->addSubview(icon);
        row->addSubview(label);
        m_legendView->addSubview(row);
        m_legendRows << row;
    }

    m_loadMoreContainer = new View;
    addSubview(m_loadMoreContainer);
    auto* button = new MZRBorderedButton;
    button->setTitle(platform::localizedString(QStringLiteral("store_locator_load_more_stores")));
    button->setTitleColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
    m_loadMoreButton = button;
    m_loadMoreContainer->addSubview(m_loadMoreButton);
    m_loadMoreButton->addTarget(this, [this] { loadMore(); });
    m_activityIndicator = new platform::ui::ActivityIndicatorView(platform::ui::ActivityIndicatorView::Style::Gray);
    m_loadMoreContainer->addSubview(m_activityIndicator);
}

void MZRFooterView::setShowLegend(bool show)
{
    m_legendView->setHidden(!show);
    setNeedsLayout();
}

void MZRFooterView::setShowLoadMoreButton(bool show)
{
    m_loadMoreContainer->setHidden(!show);
    setNeedsLayout();
}

bool MZRFooterView::showsLegend() const
{
    return !m_legendView->isHidden();
}

bool MZRFooterView::showsLoadMoreButton() const
{
    return !m_loadMoreContainer->isHidden();
}

void MZRFooterView::showActivityIndicator()
{
    // The button is hidden but its container is not, so the footer keeps its height while the
    // spinner turns in the button's place.
    m_loadMoreButton->setHidden(true);
    m_activityIndicator->startAnimating();
}

void MZRFooterView::hideActivityIndicator()
{
    m_loadMoreButton->setHidden(false);
    m_activityIndicator->stopAnimating();
}

bool MZRFooterView::showsActivityIndicator() const
{
    return m_activityIndicator->isAnimating();
}

void MZRFooterView::loadMore()
{
    // The delegate is a plain pointer that the footer does not own: without one a press does
    // nothing, and one that goes away before the footer must be unset first.
    if (m_delegate)
        m_delegate->didLoadMoreButtonInFooterView(*this);
}

// Walks down the blocks with y as the running top edge; with apply false it just adds up. At width
// 320 with both blocks shown that is 15 + 40 for the button, 15 + 96 for four legend rows and 15
// below, 181 in all. With the button alone it is 70.
double MZRFooterView::layoutForWidth(double width, bool apply) const
{
    double y = 0;
    if (!m_loadMoreContainer->isHidden()) {
        y += kMargin;
        if (apply) {
            m_loadMoreContainer->setFrame(QRectF(0, y, width, kButtonHeight));
            m_loadMoreButton->setFrame(QRectF(kMargin, 0, width - 2 * kMargin, kButtonHeight));
            const QSizeF spinner = m_activityIndicator->sizeThatFits(QSizeF());
            m_activityIndicator->setFrame(QRectF((width - spinner.width()) / 2, (kButtonHeight - spinner.height()) / 2,
                                                 spinner.width(), spinner.height()));
        }
        y += kButtonHeight;
    }
    if (!m_legendView->isHidden()) {
        y += kMargin;
        const double legendHeight = kLegendRowHeight * m_legendRows.size();
        if (apply) {
            m_legendView->setFrame(QRectF(0, y, width, legendHeight));
            double rowY = 0;
            for (View* row : m_legendRows) {
                row->setFrame(QRectF(kMargin, rowY, width - 2 * kMargin, kLegendRowHeight));
                if (auto* icon = row->findChild<View*>(QStringLiteral("icon"), Qt::FindDirectChildrenOnly))
                    icon->setFrame(QRectF(0, (kLegendRowHeight - kLegendIconSize) / 2, kLegendIconSize, kLegendIconSize));
                // The text starts 8 to the right of the icon: at width 320 the row is 290 wide and
                // the text takes 264 of it, from x 26.
                if (auto* text = row->findChild<View*>(QStringLiteral("text"), Qt::FindDirectChildrenOnly))
                    text->setFrame(QRectF(kLegendIconSize + 8, 0, width - 2 * kMargin - kLegendIconSize - 8, kLegendRowHeight));
                rowY += kLegendRowHeight;
            }
        }
        y += legendHeight;
    }
    // The bottom margin is added only when something is shown, so a footer with both blocks hidden
    // measures 0 and not 15.
    return y > 0 ? std::ceil(y + kMargin) : 0;
}

QSizeF MZRFooterView::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width(), layoutForWidth(size.width(), false));
}

void MZRFooterView::layoutSubviews()
{
    View::layoutSubviews();
    layoutForWidth(bounds().width(), true);
}
