/*
 * Builds a section header from a thin separator and a label, and lets another layer substitute its
 * own header. Callers that want the substitute go through make, which consults one factory shared
 * by the whole process; calling the constructor bypasses it.
 */
#include "MZRSideMenuSectionHeaderView.h"

#include "GVKTheming.h"

#include "ui/Label.h"

#include <algorithm>

using platform::ui::Label;

namespace {
constexpr double kTextX = 15;

// A function-local static is constructed on first use, so a factory can be installed even while
// other static objects are still being initialized.
MZRSideMenuSectionHeaderView::Factory& installedFactory()
{
    static MZRSideMenuSectionHeaderView::Factory factory;
    return factory;
}
} // namespace

MZRSideMenuSectionHeaderView::MZRSideMenuSectionHeaderView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(gvk_colorWithName(QStringLiteral("CSf4")));
    m_topSeparator = new View;
    m_topSeparator->setBackgroundColor(platform::ui::Color::fromWhite(0.78f));
    addSubview(m_topSeparator);
    m_textLabel = new Label;
    setFontClass(*m_textLabel, QStringLiteral("FSecH"));
    m_textLabel->setLineBreakMode(Label::LineBreakMode::TruncateTail);
    addSubview(m_textLabel);
}

MZRSideMenuSectionHeaderView* MZRSideMenuSectionHeaderView::make(const QRectF& frame)
{
    if (const Factory& factory = installedFactory()) {
        // A factory may decline by returning null; the kit's own header is then made.
        if (MZRSideMenuSectionHeaderView* header = factory(frame))
            return header;
    }
    return new MZRSideMenuSectionHeaderView(frame);
}

MZRSideMenuSectionHeaderView::Factory MZRSideMenuSectionHeaderView::setFactory(Factory factory)
{
    // The moved-from factory is left in an unspecified state, so the assignment that follows must
    // come before anyone calls make again.
    Factory previous = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return previous;
}

void MZRSideMenuSectionHeaderView::layoutSubviews()
{
    View::layoutSubviews();
    const QSizeF size = bounds().size();
    m_topSeparator->setFrame(QRectF(0, 0, size.width(), 0.5));
    // The margin applies on both sides: a width of 200 leaves 170 for the text. Below 30 the width
    // is held at 0 instead of going negative.
    m_textLabel->setFrame(QRectF(kTextX, 0, std::max(0.0, size.width() - 2 * kTextX), size.height()));
}
