/*
 * Shows whether an article can be had in the selected store, or a hint to choose a store when none
 * is selected. setupWithArticle starts a check through updateAvailabilityInfo, which switches
 * between the two states, sets the spacings and asks the backend; the answer arrives later in a
 * callback that fills the state view. Which state is on is kept in the hidden flags of the labels,
 * and rowsForWidth reads it from there. Measuring and layout both go through rowsForWidth, so the
 * height reported to the column matches the frames set. Whatever alters a text or a line must end
 * in contentChanged.
 */
#include "MZRArticleDetailStoreAvailabilityComponentView.h"

#include "GVKTheming.h"
#include "MZRBackendService.h"
#include "MZRShopArticle.h"
#include "MZRStoreAvailabilityStateView.h"
#include "MZRStoreInfo.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using platform::ui::Label;
using platform::ui::LayoutConstraint;

namespace {

// Taken from the heading's width, not added to the row: at a width of 300 with a button of 80 the
// heading gets 212.
constexpr double kButtonGap = 8;

// An empty label counts as no line at all. The width is clamped because a narrow view minus button
// and gap can go below 0, and the height is rounded up so that a fraction does not cut the last
// line.
double textHeight(const Label& label, double width)
{
    return label.text().isEmpty() ? 0.0 : std::ceil(label.sizeThatFits(QSizeF(std::max(0.0, width), 0)).height());
}

// An invalid variant gives a null string instead of "0", so a missing id stays distinct from a
// real number. The callback compares store ids in this same form.
QString decimalId(const QVariant& number)
{
    return number.isValid() ? QString::number(number.toLongLong()) : QString();
}

} // namespace

// The heights of the component's lines at a width; hidden lines are 0.
struct MZRArticleDetailStoreAvailabilityComponentView::Rows {
    // The one width among the heights: layout needs it to place the button and to shorten the
    // heading. It stays 0 while the hint shows.
    double buttonWidth = 0;
    double heading = 0;
    double store = 0;
    double row = 0;
    // Height of the hint; above 0 only when no store is selected, and then heading, store and row
    // are 0.
    double check = 0;
    double total = 0;
};

MZRArticleDetailStoreAvailabilityComponentView::MZRArticleDetailStoreAvailabilityComponentView(const QRectF& frame)
    : MZRArticleDetailComponentView(frame)
    , m_storeAvailabilityLabel(new Label)
    , m_actionButton(new platform::ui::Button(platform::ui::Button::ButtonType::System))
    , m_selectedStoreLabel(new Label)
    , m_storeAvailabilityViewContainer(new View)
    , m_checkAvailabilityLabel(new Label)
    , m_storeAvailabilityStateView(MZRStoreAvailabilityStateView::storeAvailabilityStateViewWithTitle(false))
    , m_verticalSpacingConstraint1(new LayoutConstraint(QStringLiteral("verticalSpacingConstraint1"), kVerticalSpacing1, this))
    , m_verticalSpacingConstraint2(new LayoutConstraint(QStringLiteral("verticalSpacingConstraint2"), kVerticalSpacing2, this))
    , m_verticalSpacingConstraint3(new LayoutConstraint(QStringLiteral("verticalSpacingConstraint3"), kVerticalSpacing3, this))
{
    setAccessibilityIdentifier(QStringLiteral("storeAvailabilityComponentView"));
    // Kept because updateAvailabilityInfo sets the constants to 0 when there is no store and needs
    // these values to bring the spacings back.
    m_originalVerticalSpacing1 = m_verticalSpacingConstraint1->constant();
    m_originalVerticalSpacing2 = m_verticalSpacingConstraint2->constant();
    m_originalVerticalSpacing3 = m_verticalSpacingConstraint3->constant();

    setFontClass(*m_storeAvailabilityLabel, QStringLiteral("FH3"));
    m_storeAvailabilityLabel->setText(platform::localizedString(QStringLiteral("article_available_in_store")));
    m_actionButton->setTitle(platform::localizedString(QStringLiteral("webshop_detail_change_store_button")));
    setFontClass(*m_actionButton, QStringLiteral("FRef"));
    setFontClass(*m_selectedStoreLabel, QStringLiteral("FFiNa"));
    m_selectedStoreLabel->setNumberOfLines(2);
    // Read after the font class is applied, so that a successful answer restores the colour the
    // label has at this point.
    m_selectedStoreTextColor = m_selectedStoreLabel->textColor();
    setFontClass(*m_checkAvailabilityLabel, QStringLiteral("FB5"));
    m_checkAvailabilityLabel->setNumberOfLines(0);
    m_checkAvailabilityLabel->setText(platform::localizedString(QStringLiteral("article_detail_check_availability")));
    // The view starts in the store state. A first update without a store therefore counts as a
    // change and triggers a layout.
    m_checkAvailabilityLabel->setHidden(true);

    // The state view is hidden and shown through its container, which is why showStoreLines does
    // not touch it.
    m_storeAvailabilityViewContainer->addSubview(m_storeAvailabilityStateView);
    addSubview(m_storeAvailabilityLabel);
    addSubview(m_actionButton);
    addSubview(m_selectedStoreLabel);
    addSubview(m_storeAvailabilityViewContainer);
    addSubview(m_checkAvailabilityLabel);
}

MZRArticleDetailStoreAvailabilityComponentView::~MZRArticleDetailStoreAvailabilityComponentView() = default;

// The base call comes first because updateAvailabilityInfo takes the article from article(), not
// from this parameter. A hidden component asks nothing here, so code that shows it later has to
// call updateAvailabilityInfo itself.
void MZRArticleDetailStoreAvailabilityComponentView::setupWithArticle(const std::shared_ptr<MZRShopArticle>& article)
{
    MZRArticleDetailComponentView::setupWithArticle(article);
    if (!componentViewHidden())
        updateAvailabilityInfo();
}

void MZRArticleDetailStoreAvailabilityComponentView::updateAvailabilityInfo()
{
    // Read anew on every call, so a store picked since the last check is used. The member also
    // lets the callback see whether the store is still the same.
    m_selectedStore = MZRStoreInfo::selectedStore();
    const bool linesChanged = showStoreLines(m_selectedStore != nullptr);
    if (!m_selectedStore) {
        // Compared before the constants are overwritten. After one pass without a store all three
        // are 0, so a second pass finds no change and skips the layout.
        const bool spacingsChanged = m_verticalSpacingConstraint1->constant() != 0
                                     || m_verticalSpacingConstraint2->constant() != 0
                                     || m_verticalSpacingConstraint3->constant() != 0;
        m_verticalSpacingConstraint1->setConstant(0);
        m_verticalSpacingConstraint2->setConstant(0);
        m_verticalSpacingConstraint3->setConstant(0);
        // A page shown again without a store has nothing new to lay out: its whole column
        // would be measured again inside the swipe that shows it.
        if (linesChanged || spacingsChanged)
            contentChanged();
        return;
    }
    // Replaces the state of the previous check until the answer is in.
    m_storeAvailabilityStateView->setStoreAvailability(MZRStoreAvailabilityStateView::kStoreAvailabilityChecking);
    m_selectedStoreLabel->setText(m_selectedStore->centerNameOrAddress());
    m_verticalSpacingConstraint1->setConstant(m_originalVerticalSpacing1);
    m_verticalSpacingConstraint2->setConstant(m_originalVerticalSpacing2);
    m_verticalSpacingConstraint3->setConstant(m_originalVerticalSpacing3);
    contentChanged();

    // Each check is tagged with its article and store: checks are not cancelled, and an
    // answer for another article (a reused page) or another store lands nowhere; nor does
    // an older check's (a time-out after a newer check answered).
    const std::shared_ptr<MZRShopArticle> asked = article();
    const QString storeId = decimalId(m_selectedStore->storeId());
    // Example: check 1 is slow and check 2 is asked for the same article and store. Answer 2 is
    // shown; answer 1 arrives afterwards, finds the counter at 2 and is dropped.
    const quint64 check = ++m_availabilityCheck;
    // Becomes null when the view is destroyed, which can happen before the answer arrives; a plain
    // this would dangle in the callback.
    QPointer<MZRArticleDetailStoreAvailabilityComponentView> self(this);
    // Without an article the request still goes out, with null strings for id and EAN.
    MZRBackendService::availabilityOfArticleWithId(
        asked ? decimalId(asked->artikelId()) : QString(), asked ? asked->ean() : QString(), storeId,
        [self, asked, storeId, check](int availability, const QVariant& stock, const platform::Error& error) {
            // The order matters: self is tested before it is used, and the store before its id is
            // read. The store may have become null through a later update that found none
            // selected.
            if (!self || self->article() != asked || !self->m_selectedStore
                || decimalId(self->m_selectedStore->storeId()) != storeId || check != self->m_availabilityCheck)
                return;
            self->m_storeAvailabilityStateView->setStoreAvailability(uint(availability));
            self->m_storeAvailabilityStateView->setAvailabilityText(stock.toString());
            // The state and text above are set for a failure too. On an error the store name keeps
            // its text and only turns grey; the next successful answer gives it back its colour.
            if (error) {
                self->m_selectedStoreLabel->setTextColor(platform::ui::Color::lightGrayColor());
            } else {
                self->m_selectedStoreLabel->setText(self->m_selectedStore->centerNameOrAddress());
                self->m_selectedStoreLabel->setTextColor(self->m_selectedStoreTextColor);
            }
            // The answer can change the height of the availability row, so the column has to
            // measure again.
            self->contentChanged();
        });
}

bool MZRArticleDetailStoreAvailabilityComponentView::showStoreLines(bool shown)
{
    // The hint is the opposite of the store lines: its hidden flag should equal shown. With shown
    // false and the hint still hidden, the two differ and the call reports a change.
    bool changed = m_checkAvailabilityLabel->isHidden() != shown;
    for (View* line : {static_cast<View*>(m_storeAvailabilityViewContainer), static_cast<View*>(m_storeAvailabilityLabel),
                       static_cast<View*>(m_selectedStoreLabel), static_cast<View*>(m_actionButton)}) {
        // The old flag has to be read before setHidden replaces it. The loop runs to its end even
        // after a change is found, because each line still needs its flag set.
        changed = changed || line->isHidden() == shown;
        line->setHidden(!shown);
    }
    m_checkAvailabilityLabel->setHidden(shown);
    return changed;
}

// The superview is marked as well because it gives this view its height; laying out only this view
// would keep the old frame.
void MZRArticleDetailStoreAvailabilityComponentView::contentChanged()
{
    setNeedsLayout();
    if (View* column = superview())
        column->setNeedsLayout();
}

// The hint's hidden flag decides which state is measured, so showStoreLines must have run before
// the result is right for a new state.
MZRArticleDetailStoreAvailabilityComponentView::Rows
MZRArticleDetailStoreAvailabilityComponentView::rowsForWidth(double width) const
{
    Rows rows;
    if (!m_checkAvailabilityLabel->isHidden()) {
        rows.check = textHeight(*m_checkAvailabilityLabel, width);
    } else {
        // The button is measured first: the heading gets only the width it leaves, and their
        // shared line is as high as the taller of the two.
        const QSizeF button = m_actionButton->sizeThatFits(QSizeF(0, 0));
        rows.buttonWidth = std::ceil(button.width());
        rows.heading = std::max(textHeight(*m_storeAvailabilityLabel, width - rows.buttonWidth - kButtonGap),
                                std::ceil(button.height()));
        rows.store = textHeight(*m_selectedStoreLabel, width);
        rows.row = std::ceil(m_storeAvailabilityStateView->sizeThatFits(QSizeF(width, 0)).height());
    }
    // Hidden lines give up their height, as their spacings (then 0) do.
    rows.total = rows.check + rows.heading + m_verticalSpacingConstraint1->value() + rows.store
                 + m_verticalSpacingConstraint2->value() + rows.row + m_verticalSpacingConstraint3->value();
    return rows;
}

QSizeF MZRArticleDetailStoreAvailabilityComponentView::sizeThatFits(const QSizeF& size) const
{
    // A width of 0 or less means that none was given, and the current width is used instead.
    const double width = size.width() > 0 ? size.width() : bounds().width();
    return QSizeF(width, rowsForWidth(width).total);
}

void MZRArticleDetailStoreAvailabilityComponentView::layoutSubviews()
{
    const double width = bounds().width();
    const Rows rows = rowsForWidth(width);
    // Both states are laid out in one run without a branch, since the lines of the other state
    // have height 0. With heading 30, store 20 and row 24 and the spacings 6, 6 and 4, the store
    // starts at 36, the row at 62, and the total is 90; the last 4 are left blank below the row.
    m_checkAvailabilityLabel->setFrame(QRectF(0, 0, width, rows.check));
    double y = rows.check;
    m_storeAvailabilityLabel->setFrame(QRectF(0, y, std::max(0.0, width - rows.buttonWidth - kButtonGap), rows.heading));
    m_actionButton->setFrame(QRectF(width - rows.buttonWidth, y, rows.buttonWidth, rows.heading));
    y += rows.heading + m_verticalSpacingConstraint1->value();
    m_selectedStoreLabel->setFrame(QRectF(0, y, width, rows.store));
    y += rows.store + m_verticalSpacingConstraint2->value();
    m_storeAvailabilityViewContainer->setFrame(QRectF(0, y, width, rows.row));
    // The container's bounds, not its frame, because the state view is placed in the container's
    // own coordinates.
    m_storeAvailabilityStateView->setFrame(m_storeAvailabilityViewContainer->bounds());
}
