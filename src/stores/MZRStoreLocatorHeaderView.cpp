/*
 * Stacks two alternative parts above a separator line: the main store's details, and a prompt to
 * choose a store. setMainStoreInfo switches between them by their hidden flags, and layoutForWidth
 * reads those flags, so the height changes with the store as well as with the width. The view does
 * not resize itself; its owner has to ask sizeThatFits again after a change and set the frame. A
 * tap on the prompt goes to the delegate.
 */
#include "MZRStoreLocatorHeaderView.h"

#include "GVKTheming.h"
#include "MZRStoreInfo.h"
#include "MZRStoreInfoView.h"
#include "MZRStoreLocatorHeaderViewDelegate.h"
#include "MZRViewElements.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <algorithm>
#include <cmath>

using platform::ui::Color;

namespace {

constexpr double kMargin = 15.0;
constexpr double kIconSize = 36.0;
// The least height of the prompt; longer text makes it grow.
constexpr double kSelectorHeight = 66.0;

} // namespace

MZRStoreLocatorHeaderView* MZRStoreLocatorHeaderView::headerView()
{
    return new MZRStoreLocatorHeaderView;
}

MZRStoreLocatorHeaderView::MZRStoreLocatorHeaderView()
{
    setBackgroundColor(Color::whiteColor());

    m_storeInfoViewContainer = new View;
    addSubview(m_storeInfoViewContainer);
    m_mainStoreInfoView = MZRStoreInfoView::storeInfoView();
    // The header shows the main store; choosing another happens in the lists.
    m_mainStoreInfoView->setSelectableAsMainStore(false);
    m_mainStoreInfoView->setFrame(m_storeInfoViewContainer->bounds());
    m_storeInfoViewContainer->addSubview(m_mainStoreInfoView);

    m_mainStoreSelectorView = new View;
    addSubview(m_mainStoreSelectorView);
    m_selectorIcon = new platform::ui::ImageView(
        platform::ui::Image::imageNamed(QStringLiteral("filiale")).withRenderingMode(platform::ui::Image::RenderingMode::AlwaysOriginal));
    m_mainStoreSelectorView->addSubview(m_selectorIcon);
    m_selectorLabel = new platform::ui::Label;
    m_selectorLabel->setNumberOfLines(0);
    setFontClass(*m_selectorLabel, QStringLiteral("FTab"));
    m_selectorLabel->setTextColor(gvk_colorWithName(QStringLiteral("globalTintColor")));
    m_selectorLabel->setText(platform::localizedString(QStringLiteral("store_locator_choose_main_store")));
    m_mainStoreSelectorView->addSubview(m_selectorLabel);
    // The whole prompt is the control.
    m_mainStoreSelectorButton = new platform::ui::Button;
    m_mainStoreSelectorButton->setAccessibilityIdentifier(QStringLiteral("mainStoreSelector"));
    m_mainStoreSelectorButton->addTarget(this, [this] { mainStoreSelectorAction(m_mainStoreSelectorButton); });
    m_mainStoreSelectorView->addSubview(m_mainStoreSelectorButton);

    // Made without a width; layoutForWidth gives it the real one.
    m_separator = MZRViewElements::separatorViewWithWidth(0);
    addSubview(m_separator);

    // Starts in the prompt state, so the two parts are not both visible before a store is set.
    setMainStoreInfo(nullptr);
}

void MZRStoreLocatorHeaderView::setMainStoreInfo(const std::shared_ptr<MZRStoreInfo>& store)
{
    m_mainStoreInfoView->setStoreInfo(store);
    // Opposite conditions keep exactly one part visible: the details with a store, the prompt with
    // null.
    m_storeInfoViewContainer->setHidden(!store);
    m_mainStoreSelectorView->setHidden(bool(store));
    setNeedsLayout();
}

void MZRStoreLocatorHeaderView::mainStoreSelectorAction(platform::ui::Button*)
{
    // Without a delegate a tap does nothing.
    if (m_delegate)
        m_delegate->storeLocatorHeaderViewTapedMainStoreSelector(*this);
}

// Measures, and with `apply` also places, in one pass, so sizeThatFits and layoutSubviews cannot
// disagree.
double MZRStoreLocatorHeaderView::layoutForWidth(double width, bool apply) const
{
    double y = 0;
    // A hidden part takes no room.
    if (!m_storeInfoViewContainer->isHidden()) {
        const double height = m_mainStoreInfoView->heightThatFits(width);
        if (apply) {
            m_storeInfoViewContainer->setFrame(QRectF(0, y, width, height));
            // The container's frame must be set first, as the store view takes its size from the
            // container's bounds.
            m_mainStoreInfoView->setFrame(m_storeInfoViewContainer->bounds());
        }
        y += height;
    }
    if (!m_mainStoreSelectorView->isHidden()) {
        // At a width of 320 the text starts at 15 + 36 + 15 = 66 and has 320 - 66 - 15 = 239 to
        // wrap in.
        const double textX = kMargin + kIconSize + kMargin;
        const double textWidth = std::max(0.0, width - textX - kMargin);
        const double textHeight = std::ceil(m_selectorLabel->sizeThatFits(QSizeF(textWidth, 100000)).height());
        // Text 20 high would need 50 with its margins, so the 66 holds; text 40 high makes the
        // prompt 70. Icon and label are each centred in the result.
        const double height = std::max(kSelectorHeight, textHeight + 2 * kMargin);
        if (apply) {
            m_mainStoreSelectorView->setFrame(QRectF(0, y, width, height));
            m_selectorIcon->setFrame(QRectF(kMargin, (height - kIconSize) / 2, kIconSize, kIconSize));
            m_selectorLabel->setFrame(QRectF(textX, (height - textHeight) / 2, textWidth, textHeight));
            m_mainStoreSelectorButton->setFrame(m_mainStoreSelectorView->bounds());
        }
        y += height;
    }
    // Keeps the thickness the separator came with, or 1 if it has none. With the lowest prompt the
    // header is then 66 + 1 = 67 high.
    const double line = m_separator->frame().height() > 0 ? m_separator->frame().height() : 1.0;
    if (apply)
        m_separator->setFrame(QRectF(0, y, width, line));
    return y + line;
}

QSizeF MZRStoreLocatorHeaderView::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width(), layoutForWidth(size.width(), false));
}

void MZRStoreLocatorHeaderView::layoutSubviews()
{
    View::layoutSubviews();
    layoutForWidth(bounds().width(), true);
}
