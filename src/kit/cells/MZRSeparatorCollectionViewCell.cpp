/*
 * Draws up to four hairlines over a cell's content, chosen by the bits of the outline mask. The
 * separators are made lazily through one shared helper, and since updateSeparatorOptions asks for
 * all four, the constructor already creates them. Layout places them along the edges and then
 * applies the mask again.
 */
#include "MZRSeparatorCollectionViewCell.h"

#include "MZRViewElements.h"

#include "GVKTheming.h"

using platform::ui::View;

MZRSeparatorCollectionViewCell::MZRSeparatorCollectionViewCell(const QRectF& frame)
    : MZRHighlightCollectionViewCell(frame)
    , m_outlineColor(gvk_colorWithName(QStringLiteral("CL2")))
{
    // Makes the separators at once, so they take the colour set in the initialiser above.
    updateSeparatorOptions();
}

void MZRSeparatorCollectionViewCell::setOutlineOption(uint option)
{
    if (option == m_outlineOption)
        return;
    m_outlineOption = option;
    updateSeparatorOptions();
}

// Takes the member pointer by reference, so the new view is stored in the member and the next call
// returns it.
View* MZRSeparatorCollectionViewCell::separatorMadeIfNeeded(View*& stored)
{
    if (!stored) {
        stored = createDefaultSeparator();
        addSubview(stored);
        // Above the content view, so content never covers a line.
        const QList<View*> siblings = subviews();
        // The new line was added on top. If something else sits directly above the content view,
        // the line goes under it: content, label, line becomes content, line, label.
        const qsizetype content = siblings.indexOf(contentView());
        if (content + 1 < siblings.size() && siblings.at(content + 1) != stored)
            stored->stackUnder(siblings.at(content + 1));
    }
    return stored;
}

View* MZRSeparatorCollectionViewCell::topSeparator() { return separatorMadeIfNeeded(m_topSeparator); }
View* MZRSeparatorCollectionViewCell::bottomSeparator() { return separatorMadeIfNeeded(m_bottomSeparator); }
View* MZRSeparatorCollectionViewCell::leftSeparator() { return separatorMadeIfNeeded(m_leftSeparator); }
View* MZRSeparatorCollectionViewCell::rightSeparator() { return separatorMadeIfNeeded(m_rightSeparator); }

void MZRSeparatorCollectionViewCell::updateSeparatorOptions()
{
    // Each line straight to its state: a shown line hidden and shown again at every layout
    // pass cost a show of a widget each time.
    topSeparator()->setHidden(!(m_outlineOption & OutlineTop));
    // Each bit is tested by itself: mask 5 shows top (1) and left (4) and hides the other two.
    bottomSeparator()->setHidden(!(m_outlineOption & OutlineBottom));
    leftSeparator()->setHidden(!(m_outlineOption & OutlineLeft));
    rightSeparator()->setHidden(!(m_outlineOption & OutlineRight));
}

View* MZRSeparatorCollectionViewCell::createDefaultSeparator()
{
    // The width is only a first value, as layoutSubviews gives every separator its frame, the
    // upright ones too.
    View* view = MZRViewElements::separatorViewWithWidth(bounds().width());
    view->setBackgroundColor(m_outlineColor);
    // Lines never take a touch from the cell.
    view->setUserInteractionEnabled(false);
    return view;
}

void MZRSeparatorCollectionViewCell::layoutSubviews()
{
    MZRHighlightCollectionViewCell::layoutSubviews();
    contentView()->setFrame(bounds());
    const QSizeF size = contentView()->bounds().size();
    const double w = MZRViewElements::separatorWeight();
    const double W = size.width();
    const double H = size.height();
    // With a weight of 1, a cell of 100 by 50 gets its bottom line at y 49 and its right line at x
    // 99, both still inside the cell.
    bottomSeparator()->setFrame(QRectF(0, H - w, W, w));
    topSeparator()->setFrame(QRectF(0, 0, W, w));
    leftSeparator()->setFrame(QRectF(0, 0, w, H));
    rightSeparator()->setFrame(QRectF(W - w, 0, w, H));
    // A view put in through a setter has not had the mask applied yet; it gets its visibility
    // here.
    updateSeparatorOptions();
}
