/*
 * Gives a bar button made from a system item its own theme tint.
 */
#include "MZROptionsBarButtonItem.h"

#include "GVKTheming.h"

MZROptionsBarButtonItem::MZROptionsBarButtonItem(SystemItem systemItem, Action action, QObject* parent)
    : BarButtonItem(systemItem, std::move(action), parent)
{
    setTintColor(gvk_colorWithName(QStringLiteral("CMNavItSel")));
}
