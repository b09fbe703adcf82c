/*
 * Holds what a navigation bar shows for one screen: a title or title view and the left, back and
 * right button items. Setters store the value and emit changed(), and changes or deletion of the
 * items themselves are passed on through the same signal, so a listener needs just that one.
 * Button items are held weakly, while the title view is owned.
 */
#include "ui/NavigationItem.h"

#include "ui/BarButtonItem.h"
#include "ui/View.h"

namespace platform::ui {

NavigationItem::NavigationItem(QObject* parent) : QObject(parent) {}

NavigationItem::~NavigationItem() { delete m_titleView.data(); }

View* NavigationItem::titleView() const { return m_titleView.data(); }

void NavigationItem::setTitleView(View* view)
{
    // Without this check, setting the same view again would delete it and then store it.
    if (view == m_titleView)
        return;
    // The old view's destruction also emits changed(), at which point titleView() is already null.
    delete m_titleView.data();
    m_titleView = view;
    if (view)
        connect(view, &QObject::destroyed, this, &NavigationItem::changed, Qt::UniqueConnection);
    Q_EMIT changed();
}

void NavigationItem::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT changed();
}

void NavigationItem::adopt(BarButtonItem* item)
{
    if (!item)
        return;
    // An item that already has a parent keeps it, and with it its lifetime. The unique connections
    // keep an item set twice from emitting changed() twice.
    if (!item->parent())
        item->setParent(this);
    connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
    // A deleted item leaves the bar.
    connect(item, &QObject::destroyed, this, &NavigationItem::changed, Qt::UniqueConnection);
}

BarButtonItem* NavigationItem::leftBarButtonItem() const { return m_leftBarButtonItem.data(); }

BarButtonItem* NavigationItem::backBarButtonItem() const { return m_backBarButtonItem.data(); }

void NavigationItem::setLeftBarButtonItem(BarButtonItem* item)
{
    adopt(item);
    m_leftBarButtonItem = item;
    Q_EMIT changed();
}

void NavigationItem::setBackBarButtonItem(BarButtonItem* item)
{
    adopt(item);
    m_backBarButtonItem = item;
    Q_EMIT changed();
}

QList<BarButtonItem*> NavigationItem::rightBarButtonItems() const
{
    QList<BarButtonItem*> items;
    for (const QPointer<BarButtonItem>& item : m_rightBarButtonItems) {
        // Items deleted elsewhere leave null entries, skipped here.
        if (item)
            items.append(item.data());
    }
    return items;
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem*>& items)
{
    m_rightBarButtonItems.clear();
    for (BarButtonItem* item : items) {
        if (!item)
            continue;
        adopt(item);
        m_rightBarButtonItems.append(item);
    }
    Q_EMIT changed();
}

BarButtonItem* NavigationItem::rightBarButtonItem() const
{
    const QList<BarButtonItem*> items = rightBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem* item)
{
    // Replaces the whole list, so null removes all right items.
    setRightBarButtonItems(item ? QList<BarButtonItem*>{item} : QList<BarButtonItem*>());
}

} // namespace platform::ui
