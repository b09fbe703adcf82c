#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace platform::ui {

class View;

// A named length of a frame layout (a spacing, a height, a width) that its owner's
// layoutSubviews() reads, in place of a constraint's constant. Setting it lays the
// owner out again.
//
// Collapsing makes value() read 0 while constant() keeps what was set, also what is
// set while collapsed; restoring reads the constant again. Owned by the owner view;
// hold it as a QPointer where it may outlive its view.
class LayoutConstraint : public QObject {
    Q_OBJECT

public:
    LayoutConstraint(const QString& name, double constant, View* owner);

    QString name() const { return objectName(); }
    double constant() const { return m_constant; }
    void setConstant(double constant);

    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

    // What the layout uses: 0 while collapsed, else the constant.
    double value() const { return m_collapsed ? 0.0 : m_constant; }

    View* owner() const;

private:
    void invalidateOwner();

    double m_constant = 0;
    bool m_collapsed = false;
    QPointer<QObject> m_owner;
};

} // namespace platform::ui
