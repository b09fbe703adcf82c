/*
 * Shows search suggestions as a plain table of two-line cells. Each suggestion is a map whose
 * "name" and "shop" entries fill the two labels, and its index in the stored list is its row
 * number. A tap clears the row's highlight and passes the whole map to the delegate, so the
 * receiver also gets entries the cell doesn't display.
 */
#include "MZRSearchAutoSuggestTableViewController.h"

#include "GVKTheming.h"

#include "ui/TableView.h"

namespace {
// Shared by the cell's constructor, the registration and the dequeue call; they have to agree for
// cells to be found and reused.
const QString kCellIdentifier = QStringLiteral("MZRAutoSuggestResultCell");
constexpr double kInset = 15;
} // namespace

MZRAutoSuggestResultCell::MZRAutoSuggestResultCell() : platform::ui::TableViewCell(Style::Default, kCellIdentifier)
{
    m_nameLabel = new platform::ui::Label;
    setFontClass(*m_nameLabel, QStringLiteral("FTab"));
    m_shopLabel = new platform::ui::Label;
    setFontClass(*m_shopLabel, QStringLiteral("FCt"));
    contentView()->addSubview(m_nameLabel);
    contentView()->addSubview(m_shopLabel);
}

void MZRAutoSuggestResultCell::layoutSubviews()
{
    platform::ui::TableViewCell::layoutSubviews();
    const QRectF area = contentView()->bounds().adjusted(kInset, 4, -kInset, -4);
    m_nameLabel->setFrame(QRectF(area.left(), area.top(), area.width(), area.height() * 0.55));
    m_shopLabel->setFrame(QRectF(area.left(), area.top() + area.height() * 0.55, area.width(), area.height() * 0.45));
}

MZRSearchAutoSuggestTableViewController::MZRSearchAutoSuggestTableViewController(QObject* parent)
    : platform::ui::TableViewController(platform::ui::TableView::Style::Plain, parent)
{
}

void MZRSearchAutoSuggestTableViewController::viewDidLoad()
{
    platform::ui::TableViewController::viewDidLoad();
    // The class has to be registered before the first cellForRowAtIndexPath(), which dequeues by
    // this identifier.
    tableView()->registerCellClass<MZRAutoSuggestResultCell>(kCellIdentifier);
}

qsizetype MZRSearchAutoSuggestTableViewController::numberOfRowsInSection(platform::ui::TableView&, qsizetype)
{
    return m_autoSuggestResults.size();
}

platform::ui::TableViewCell* MZRSearchAutoSuggestTableViewController::cellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath)
{
    platform::ui::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
    if (auto* suggestion = qobject_cast<MZRAutoSuggestResultCell*>(cell)) {
        const QVariantMap& entry = m_autoSuggestResults.at(indexPath.row());
        // A missing key yields an empty string, which also clears the text a reused cell had from
        // its previous row.
        suggestion->nameLabel()->setText(entry.value(QStringLiteral("name")).toString());
        suggestion->shopLabel()->setText(entry.value(QStringLiteral("shop")).toString());
    }
    return cell;
}

void MZRSearchAutoSuggestTableViewController::didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                                      const platform::ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The row is checked because setAutoSuggestResults() doesn't reload the table: after a shorter
    // list is set, a tap can still name a row of the old one.
    if (m_delegate && indexPath.row() < m_autoSuggestResults.size())
        m_delegate->autoSuggestTableViewControllerDidSelectSuggestion(*this, m_autoSuggestResults.at(indexPath.row()));
}
