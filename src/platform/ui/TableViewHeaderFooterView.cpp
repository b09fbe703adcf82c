#include "ui/TableViewHeaderFooterView.h"

#include "foundation/MainQueue.h"
#include "ui/Font.h"
#include "ui/Label.h"

namespace platform::ui {

namespace {
constexpr double kTitleInset = 15;
constexpr double kTitleGap = 6;
} // namespace

TableViewHeaderFooterView::TableViewHeaderFooterView()
    : m_textLabel(new Label())
{
    addSubview(m_textLabel);
    setTitleStyle(false, false);
}

TableViewHeaderFooterView::~TableViewHeaderFooterView()
{
    // A program that ends before the turn that would delete them still frees them.
    for (const QPointer<View>& replaced : std::as_const(m_replaced))
        if (replaced && !replaced->superview())
            delete replaced.data();
}

void TableViewHeaderFooterView::setCustomView(View* view)
{
    if (view == m_customView)
        return;
    if (View* previous = m_customView) {
        // Not deleted here: the table may replace a header inside that header's own tap,
        // and the delegate may hand the same view out again in this turn.
        if (previous->superview() == this)
            previous->removeFromSuperview();
        const QPointer<View> replaced(previous);
        m_replaced.removeAll(nullptr);
        m_replaced.append(replaced);
        dispatchMainAsync([replaced] {
            if (replaced && !replaced->superview())
                delete replaced.data();
        });
    }
    m_customView = view;
    if (view)
        addSubview(view);
    m_textLabel->setHidden(view != nullptr);
    updateBackground();
    setNeedsLayout();
}

void TableViewHeaderFooterView::updateBackground()
{
    // The grey band belongs to a plain table's title: a view of the delegate shows as it
    // is, and where it is hidden or clear the table shows through.
    const bool band = !m_customView && !m_grouped && !m_footer;
    setBackgroundColor(band ? Color::fromWhite(0.97f) : Color::clearColor());
}

void TableViewHeaderFooterView::setTitleStyle(bool grouped, bool footer)
{
    m_grouped = grouped;
    m_footer = footer;
    if (grouped || footer) {
        m_textLabel->setFont(Font::systemFontOfSize(13));
        m_textLabel->setTextColor(Color::fromWhite(0.43f));
    } else {
        m_textLabel->setFont(Font::boldSystemFontOfSize(15));
        m_textLabel->setTextColor(Color::blackColor());
    }
    updateBackground();
    setNeedsLayout();
}

void TableViewHeaderFooterView::prepareForReuse()
{
    CollectionReusableView::prepareForReuse();
    setCustomView(nullptr);
    m_textLabel->setText(QString());
}

void TableViewHeaderFooterView::layoutSubviews()
{
    const QRectF rect(QPointF(), bounds().size());
    if (m_customView)
        m_customView->setFrame(rect);
    const double width = std::max(0.0, rect.width() - 2 * kTitleInset);
    const double height = m_textLabel->sizeThatFits(QSizeF(width, rect.height())).height();
    double y = (rect.height() - height) / 2;
    if (m_grouped && !m_footer)
        y = rect.height() - height - kTitleGap;
    else if (m_footer)
        y = kTitleGap;
    m_textLabel->setFrame(QRectF(kTitleInset, y, width, height));
}

} // namespace platform::ui
