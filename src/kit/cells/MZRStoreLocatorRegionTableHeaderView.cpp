/*
 * Lays a complete section header behind the platform header's own text label and hides that
 * section header's title and button. The hidden title still matters: its font class is the one the
 * visible label takes on at layout.
 */
#include "MZRStoreLocatorRegionTableHeaderView.h"

#include "GVKTheming.h"
#include "MZRInspirationSectionHeaderView.h"

#include "ui/Button.h"
#include "ui/Label.h"

MZRStoreLocatorRegionTableHeaderView::MZRStoreLocatorRegionTableHeaderView(const QString& reuseIdentifier)
{
    setReuseIdentifier(reuseIdentifier);
    m_sectionHeaderInternal = MZRInspirationSectionHeaderView::headerView();
    m_sectionHeaderInternal->setFrame(bounds());
    m_sectionHeaderInternal->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    // Only its look serves here: the title is the header's own.
    m_sectionHeaderInternal->actionButton()->setHidden(true);
    m_sectionHeaderInternal->titleLabel()->setHidden(true);
    // Index 0 puts it behind the other subviews, so the text label stays in front.
    insertSubview(m_sectionHeaderInternal, 0);
}

void MZRStoreLocatorRegionTableHeaderView::layoutSubviews()
{
    platform::ui::TableViewHeaderFooterView::layoutSubviews();
    m_sectionHeaderInternal->setFrame(bounds());
    platform::ui::Label* label = textLabel();
    const QString wanted = fontClass(*m_sectionHeaderInternal->titleLabel());
    // Set only when it differs, so repeated layout passes don't apply the same font again.
    if (fontClass(*label) != wanted)
        setFontClass(*label, wanted);
    QRectF frame = label->frame();
    // Moves the label without resizing it: one 200 wide then spans 20 to 220.
    frame.moveLeft(20);
    label->setFrame(frame);
}
