/*
 * Shows up to two view controllers side by side: a menu column of fixed width and a second column
 * that takes the rest, with a separator one unit wide between them. setViewControllers() compares
 * old and new column by column, and place() gives each newcomer its frame and resizing mask.
 * Replaced controllers stay alive as children of this object.
 */
#include "ui/SplitViewController.h"

#include "ui/Color.h"
#include "ui/View.h"

#include "foundation/Device.h"

namespace platform::ui {

SplitViewController::SplitViewController(QObject* parent) : ViewController(parent) {}

void SplitViewController::loadView()
{
    auto* root = new View(QRectF(QPointF(), Device::screenSize()));
    root->setBackgroundColor(Color::whiteColor());
    m_separator = new View(QRectF(kMenuColumnWidth, 0, 1, root->bounds().height()));
    m_separator->setBackgroundColor(Color::fromWhite(0.78f));
    m_separator->setAutoresizingMask(View::FlexibleHeight);
    root->addSubview(m_separator);
    setView(root);
}

QList<ViewController*> SplitViewController::viewControllers() const
{
    QList<ViewController*> controllers;
    // The guarded pointers turn null when a controller is destroyed elsewhere; such entries are
    // left out.
    for (const QPointer<ViewController>& controller : m_viewControllers)
        if (controller)
            controllers.append(controller.data());
    return controllers;
}

QList<ViewController*> SplitViewController::shownChildViewControllers() const
{
    return viewControllers();
}

void SplitViewController::place(ViewController* controller, int column)
{
    View* root = view();
    View* shown = controller->view();
    const QRectF bounds = root->bounds();
    if (column == 0) {
        shown->setFrame(QRectF(0, 0, kMenuColumnWidth, bounds.height()));
        shown->setAutoresizingMask(View::FlexibleHeight);
    } else {
        const double x = kMenuColumnWidth + 1;
        // A view narrower than the menu column gives the second column a width of 0 instead of a
        // negative one.
        shown->setFrame(QRectF(x, 0, std::max(0.0, bounds.width() - x), bounds.height()));
        shown->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    }
    root->addSubview(shown);
}

void SplitViewController::setViewControllers(const QList<ViewController*>& controllers)
{
    const QList<ViewController*> old = viewControllers();
    for (int column = 0; column < 2; ++column) {
        // value() answers null past the end of a list, so a short list empties the column. Going
        // from A, B to A, C skips column 0 and exchanges B for C in column 1.
        ViewController* from = old.value(column);
        ViewController* to = controllers.value(column);
        if (from == to)
            continue;
        transition(from, to, false, [&] {
            if (from) {
                from->removeFromParentViewController();
                // Kept for a later return.
                from->setParent(this);
            }
            if (to) {
                addChildViewController(to);
                place(to, column);
            }
        });
    }
    // Replaced only after the loop, so viewControllers() still answers the old list during the
    // transitions. Controllers after the second are ignored.
    m_viewControllers.clear();
    for (ViewController* controller : controllers.mid(0, 2))
        m_viewControllers.append(controller);
}

} // namespace platform::ui
