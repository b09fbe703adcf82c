/*
 * Follows a left-button press through move and release, and reports a tap to the delegate if the
 * release lies inside the header.
 */
#include "MZRTableCellHeaderCollectionViewCell.h"

#include <QMouseEvent>

void MZRTableCellHeaderCollectionViewCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_tracking = true;
    setHighlighted(true);
}

void MZRTableCellHeaderCollectionViewCell::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // Sliding off ends the highlight, and sliding back does not restore it, though a release
    // inside still counts as a tap.
    if (m_tracking && !pointInside(pointFromWidgetPosition(event->position())))
        setHighlighted(false);
}

void MZRTableCellHeaderCollectionViewCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Tracking ends before the delegate is called, so the press is finished whatever the delegate
    // does.
    m_tracking = false;
    setHighlighted(false);
    // A finger that slid off the header before lifting has given up the tap.
    if (pointInside(pointFromWidgetPosition(event->position())) && m_delegate)
        m_delegate->tableCellHeaderCollectionViewCellDidSelectHeaderCollectionViewCell(*this, *this);
}
