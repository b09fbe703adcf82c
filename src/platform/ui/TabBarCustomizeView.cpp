/*
 * Lists the tabs in a Qt list widget below a navigation bar and reports a finished drag as a list
 * of numbers. setEntries() stores the index of each entry in its row; a drop moves the rows, and
 * the stored numbers read from top to bottom are the new order sent with rowsReordered(). The
 * numbers refer to the last fill, so the list has to be filled again before a second drag can be
 * read against the new order.
 */
#include "ui/TabBarCustomizeView.h"

#include "foundation/Device.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QTimer>

namespace platform::ui {

namespace {
constexpr double kRowHeight = 44;
} // namespace

TabBarCustomizeView::TabBarCustomizeView(const QRectF& frame) : View(frame)
{
    setBackgroundColor(Color::whiteColor());
    m_navigationBar = new NavigationBar(QRectF(0, 0, frame.width(), 44));
    m_navigationItem = new NavigationItem(this);
    m_navigationItem->setTitle(kTitle);
    m_navigationItem->setRightBarButtonItem(new BarButtonItem(kDoneTitle, [this] { Q_EMIT doneTapped(); }));
    m_navigationBar->setItems(m_navigationItem, nullptr);
    addSubview(m_navigationBar);

    m_list = new QListWidget(this);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is a plain Qt widget measured in pixels, so sizes in points are multiplied by the
    // device scale: at scale 2 the icons are 60 pixels wide.
    const int iconSize = qRound(30 * Device::scale());
    m_list->setIconSize(QSize(iconSize, iconSize));
    QFont font = Font::systemFontOfSize(17).toQFont();
    font.setPixelSize(qRound(17 * Device::scale()));
    m_list->setFont(font);
    m_list->setFrameShape(QFrame::NoFrame);
    // Read once the drop has finished, not in the middle of the list's own bookkeeping.
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        if (m_filling)
            return;
        // With the sheet as context object the call is dropped if the sheet is deleted first.
        QTimer::singleShot(0, this, [this] {
            QList<int> order;
            // With entries A, B, C and C dragged to the top this gives 2, 0, 1.
            for (int row = 0; row < m_list->count(); ++row)
                order.append(m_list->item(row)->data(Qt::UserRole).toInt());
            Q_EMIT rowsReordered(order);
        });
    });
}

void TabBarCustomizeView::setEntries(const QList<Entry>& entries)
{
    m_filling = true;
    m_list->clear();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries.at(i);
        auto* item = new QListWidgetItem(QIcon(entry.image.toPixmap()), entry.title);
        item->setData(Qt::UserRole, int(i));
        // Without the drop flag a row cannot be dropped onto another one, only between rows.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (entry.movable)
            flags |= Qt::ItemIsDragEnabled;
        else
            item->setForeground(QColor(128, 128, 128));
        item->setFlags(flags);
        item->setSizeHint(QSize(0, qRound(kRowHeight * Device::scale())));
        m_list->addItem(item);
    }
    m_filling = false;
}

void TabBarCustomizeView::layoutSubviews()
{
    const QRectF area = bounds();
    m_navigationBar->setFrame(QRectF(area.left(), area.top(), area.width(), NavigationBar::kHeight));
    const QRectF listFrame(0, NavigationBar::kHeight, area.width(), std::max(0.0, area.height() - NavigationBar::kHeight));
    m_list->setGeometry(pixelRectForFrame(listFrame, area.topLeft()));
}

} // namespace platform::ui
