/*
 * Builds a scrolling list with one tappable row per view controller and reports taps through
 * rowSelected(). New controllers, loading the view and a changed tab item lead to reloadRows(),
 * which rebuilds at once while the list shows and otherwise marks the rows stale. viewWillAppear()
 * and rowForViewController() build stale rows before they are needed. A rebuild discards the old
 * rows with their connections and starts from the controllers that still exist.
 */
#include "ui/MoreListViewController.h"

#include "foundation/Device.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

#include <algorithm>

namespace platform::ui {

MoreListViewController::MoreListViewController(QObject* parent) : ViewController(parent) { setTitle(kTitle); }

QList<ViewController*> MoreListViewController::viewControllers() const
{
    QList<ViewController*> controllers;
    for (const QPointer<ViewController>& controller : m_controllers) {
        if (controller)
            controllers.append(controller);
    }
    return controllers;
}

void MoreListViewController::setViewControllers(const QList<ViewController*>& controllers)
{
    m_controllers.clear();
    for (ViewController* controller : controllers)
        m_controllers.append(controller);
    reloadRows();
}

Button* MoreListViewController::rowForViewController(const ViewController* controller)
{
    makeRowsIfStale();
    const QList<ViewController*> controllers = viewControllers();
    // Rows are made in the order of viewControllers(), so one index serves both lists. Before the
    // view is loaded m_rows is empty, and the second bound then ends the search with nullptr.
    for (qsizetype i = 0; i < controllers.size() && i < m_rows.size(); ++i) {
        if (controllers.at(i) == controller)
            return m_rows.at(i);
    }
    return nullptr;
}

void MoreListViewController::setEditAction(std::function<void()> action)
{
    // The title is chosen before action is moved from. An empty action gives an empty title.
    const QString title = action ? kEditTitle : QString();
    setRightBarButton(title, std::move(action));
}

void MoreListViewController::loadView()
{
    m_content = new ScrollView(QRectF(QPointF(), Device::screenSize()));
    m_content->setBackgroundColor(Color::whiteColor());
    setView(m_content);
    reloadRows();
}

void MoreListViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    makeRowsIfStale();
}

void MoreListViewController::reloadRows()
{
    // Without content nothing is marked stale either, so makeRows() runs only once m_content is
    // set and can use it unchecked. loadView() calls this again for controllers set before it.
    if (!m_content)
        return;
    if (isAppearing() || m_content->isVisible()) {
        makeRows();
        return;
    }
    m_rowsStale = true;
}

void MoreListViewController::makeRowsIfStale()
{
    if (m_rowsStale)
        makeRows();
}

void MoreListViewController::makeRows()
{
    m_rowsStale = false;
    // deleteLater() keeps a removed row alive until control is back in the event loop: the rebuild
    // may run inside that row's own tap handler, when a receiver of rowSelected() changes the
    // tabs.
    for (Button* row : std::as_const(m_rows)) {
        row->removeFromSuperview();
        row->deleteLater();
    }
    m_rows.clear();
    // These connections hang on the item and this list, not on the row, so deleting rows does not
    // end them. Left in place, they would add up with each rebuild and one change would reload the
    // list several times.
    for (const QMetaObject::Connection& connection : std::as_const(m_itemConnections))
        disconnect(connection);
    m_itemConnections.clear();

    const double width = m_content->bounds().width();
    double y = 0;
    for (ViewController* controller : viewControllers()) {
        TabBarItem* item = controller->tabBarItem();
        auto* row = new Button(Button::ButtonType::Custom, QRectF(0, y, width, kRowHeight));
        row->setAutoresizingMask(View::FlexibleWidth);
        row->setBackgroundColorForState(Color::fromWhite(0.85f), Button::Highlighted);

        auto* icon = new ImageView(QRectF(12, 7, 30, 30));
        icon->setContentMode(View::ContentMode::ScaleAspectFit);
        icon->setImage(item->image());
        // The icon and the other parts of a row take no touches, so that a tap on them counts for
        // the row's button.
        icon->setUserInteractionEnabled(false);
        row->addSubview(icon);

        // A tab's badge (the cart's count) shows on its row as on the bar.
        double badgeWidth = 0;
        if (!item->badgeValue().isEmpty()) {
            auto* badge = new Label;
            badge->setFont(Font::systemFontOfSize(12));
            badge->setTextAlignment(Label::TextAlignment::Center);
            badge->setTextColor(Color::whiteColor());
            badge->setBackgroundColor(Color::redColor());
            badge->setCornerRadius(kBadgeHeight / 2);
            badge->setClipsToBounds(true);
            badge->setUserInteractionEnabled(false);
            badge->setText(item->badgeValue());
            // At least as wide as it is high: a text 7 points wide gives 17, raised to 18, a
            // circle with its corner radius of 9; a text 20 wide gives a pill of 30.
            badgeWidth = std::max(kBadgeHeight, badge->sizeThatFits(QSizeF()).width() + 10);
            badge->setFrame(QRectF(width - 32 - badgeWidth, (kRowHeight - kBadgeHeight) / 2, badgeWidth, kBadgeHeight));
            badge->setAutoresizingMask(View::FlexibleLeftMargin);
            row->addSubview(badge);
            badgeWidth += 6;
        }

        // The title ends before the badge: in a 320-point row an 18-point badge starts at 270 and
        // badgeWidth is now 24, so the title is 212 wide and ends at 266. Without a badge it is
        // 236 wide and ends at 290, before the chevron at 294.
        auto* title = new Label(QRectF(54, 0, width - 54 - 30 - badgeWidth, kRowHeight));
        title->setAutoresizingMask(View::FlexibleWidth);
        title->setText(item->title());
        title->setUserInteractionEnabled(false);
        row->addSubview(title);

        auto* chevron = new Label(QRectF(width - 26, 0, 16, kRowHeight));
        chevron->setAutoresizingMask(View::FlexibleLeftMargin);
        chevron->setText(QStringLiteral("›"));
        chevron->setTextColor(Color::grayColor());
        chevron->setUserInteractionEnabled(false);
        row->addSubview(chevron);

        auto* separator = new View(QRectF(54, kRowHeight - 0.5, width - 54, 0.5));
        separator->setAutoresizingMask(View::FlexibleWidth | View::FlexibleTopMargin);
        separator->setBackgroundColor(Color::fromWhite(0.8f));
        separator->setUserInteractionEnabled(false);
        row->addSubview(separator);

        // The list does not own the controller, which may be gone when its row is tapped; the tap
        // then reports nothing.
        QPointer<ViewController> target = controller;
        row->addTarget(this, [this, target] {
            if (target)
                Q_EMIT rowSelected(target);
        });
        m_content->addSubview(row);
        m_rows.append(row);
        m_itemConnections.append(connect(item, &TabBarItem::changed, this, [this] { reloadRows(); }));
        y += kRowHeight;
    }
    m_content->setContentSize(QSizeF(width, y));
}

} // namespace platform::ui
