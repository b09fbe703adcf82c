#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace platform::ui {

class BarButtonItem;
class View;

// What a screen shows in the navigation bar while it is on top: its title, an item on
// the left (in place of the back button), the items on the right, and the item that
// the screen above it shows as its back button. Items without a parent become the
// navigation item's children; an item deleted elsewhere drops out of the lists.
class NavigationItem : public QObject {
    Q_OBJECT

public:
    explicit NavigationItem(QObject* parent = nullptr);
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    // Shown in place of the title, between the items: a view with a width of its own
    // (sizeThatFits) keeps it, centred; one without fills the room. The item owns it;
    // a view replaced by another is deleted.
    View* titleView() const;
    void setTitleView(View* view);

    BarButtonItem* leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItem* item);
    // Only its title and tint count: the back button of the screen above shows them.
    BarButtonItem* backBarButtonItem() const;
    void setBackBarButtonItem(BarButtonItem* item);

    // Outermost first: the first item sits at the right edge of the bar.
    QList<BarButtonItem*> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);
    BarButtonItem* rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItem* item);

Q_SIGNALS:
    // Anything shown changed, an item's own content included.
    void changed();

private:
    void adopt(BarButtonItem* item);

    QString m_title;
    QPointer<View> m_titleView;
    QPointer<BarButtonItem> m_leftBarButtonItem;
    QPointer<BarButtonItem> m_backBarButtonItem;
    QList<QPointer<BarButtonItem>> m_rightBarButtonItems;
};

} // namespace platform::ui
