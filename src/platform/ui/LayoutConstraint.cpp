/*
 * Stores a length and asks the owning view and its superview for a new layout when the length that
 * layouts read changes.
 */
#include "ui/LayoutConstraint.h"

#include "ui/View.h"

namespace platform::ui {

LayoutConstraint::LayoutConstraint(const QString& name, double constant, View* owner)
    : QObject(owner)
    , m_constant(constant)
    , m_owner(owner)
{
    setObjectName(name);
}

View* LayoutConstraint::owner() const
{
    return static_cast<View*>(m_owner.data());
}

void LayoutConstraint::setConstant(double constant)
{
    if (m_constant == constant) {
        return;
    }
    m_constant = constant;
    // While collapsed, value() reads 0 whatever the constant is, so a new constant asks for no
    // layout; setCollapsed(false) asks for one later.
    if (!m_collapsed) {
        invalidateOwner();
    }
}

void LayoutConstraint::setCollapsed(bool collapsed)
{
    if (m_collapsed == collapsed) {
        return;
    }
    m_collapsed = collapsed;
    invalidateOwner();
}

void LayoutConstraint::invalidateOwner()
{
    if (View* view = owner()) {
        view->setNeedsLayout();
        // A container sized to fit the owner measures it again.
        if (View* superview = view->superview()) {
            superview->setNeedsLayout();
        }
    }
}

} // namespace platform::ui
