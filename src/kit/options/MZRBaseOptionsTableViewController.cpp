/*
 * Gives option lists their common table setup, sizing and closing. The table gets a fixed height
 * from the row limit when it loads, and while the list is on screen its real content height is
 * passed on as the preferred size. Closing goes through one delayed call that dismisses the sheet
 * around the list, whether the cross or other code asks for it.
 */
#include "MZRBaseOptionsTableViewController.h"

#include "GVKTheming.h"
#include "MZROptionsBarButtonItem.h"
#include "MZRUtils.h"
#include "MZRViewAdditions.h"
#include "QVSemiModal.h"

#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"

#include <QPointer>

using platform::ui::BarButtonItem;

MZRBaseOptionsTableViewController::MZRBaseOptionsTableViewController(const Options& options, qsizetype minLines,
                                                                     qsizetype maxLines, QObject* parent)
    : TableViewController(platform::ui::TableView::Style::Plain, parent)
    , m_options(options)
    , m_minLines(minLines)
    , m_maxLines(maxLines)
{
}

// Five lines give 5 * 44 + 20 = 240 points.
double MZRBaseOptionsTableViewController::heightForNumberOfLines(qsizetype lines) const
{
    return static_cast<double>(lines) * kRowHeight + kBottomSpace;
}

double MZRBaseOptionsTableViewController::heightForCurrentContent() const { return heightForNumberOfLines(m_maxLines); }

void MZRBaseOptionsTableViewController::viewDidLoad()
{
    TableViewController::viewDidLoad();
    platform::ui::TableView* table = tableView();
    table->setTableFooterView(new platform::ui::View);
    table->setRowHeight(kRowHeight);
    // The height comes from a virtual method, so a subclass can size the table by another rule
    // than maxLines.
    table->setFrame(QRectF(0, 0, table->frame().width(), heightForCurrentContent()));
    table->setBackgroundColor(gvk_colorWithName(QStringLiteral("CBg1")));

    // The phone platform tints the bar's last subview; here the back and cancel items
    // carry the colour themselves.
    const platform::ui::Color emphasis = gvk_colorWithName(QStringLiteral("CEm"));
    auto* back = new MZROptionsBarButtonItem(QString());
    back->setTintColor(emphasis);
    navigationItem()->setBackBarButtonItem(back);
    auto* cancel = new MZROptionsBarButtonItem(BarButtonItem::SystemItem::Stop, [this] { cancelPressed(); });
    cancel->setTintColor(emphasis);
    navigationItem()->setRightBarButtonItem(cancel);
}

void MZRBaseOptionsTableViewController::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    // The connection is made once per appearance; the check keeps a repeated call from connecting
    // twice.
    if (!m_contentSizeConnection) {
        m_contentSizeConnection = connect(tableView(), &platform::ui::ScrollView::contentSizeChanged, this,
                                          [this](QSizeF size) { setPreferredContentSize(QSizeF(kPopoverWidth, size.height())); });
    }
    // Comes after connecting, so a size change that a subclass causes here is already heard.
    updatePreferredContentSizeOnAppearing();
}

void MZRBaseOptionsTableViewController::viewWillDisappear(bool animated)
{
    // Cleared as well as disconnected, so that the next appearance connects again and
    // addedContentSizeObserver() answers false.
    if (m_contentSizeConnection) {
        disconnect(m_contentSizeConnection);
        m_contentSizeConnection = {};
    }
    TableViewController::viewWillDisappear(animated);
}

void MZRBaseOptionsTableViewController::close() { closeWithCompletion({}); }

// The delay is read now, so changing it afterwards does not move a close already under way. If the
// list is destroyed before the delay ends, nothing is dismissed and the completion is not run.
void MZRBaseOptionsTableViewController::closeWithCompletion(std::function<void()> completion)
{
    MZRUtils::performBlockAfterDelay(
        [self = QPointer<MZRBaseOptionsTableViewController>(this), completion = std::move(completion)]() mutable {
            if (self)
                dismissSemiModalViewWithCompletion(*self, std::move(completion));
        },
        m_closeDelay);
}

void MZRBaseOptionsTableViewController::cancelPressed()
{
    // The zero stays set, so later closes of this list are immediate too until setCloseDelay() is
    // called.
    m_closeDelay = 0;
    close();
}

qsizetype MZRBaseOptionsTableViewController::numberOfRowsInSection(platform::ui::TableView& tableView, qsizetype section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return m_options.count();
}

void MZRBaseOptionsTableViewController::willDisplayCell(platform::ui::TableView& tableView,
                                                        platform::ui::TableViewCell& cell,
                                                        const platform::ui::IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    mzr_setInsets(cell, QMarginsF());
    // Cell and content view are both cleared so that the table's own background shows through.
    cell.setBackgroundColor(platform::ui::Color::clearColor());
    cell.contentView()->setBackgroundColor(platform::ui::Color::clearColor());
}
