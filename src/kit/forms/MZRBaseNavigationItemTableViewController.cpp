/*
 * Runs a grouped table whose rows come from a navigation data source that the controller owns and
 * the table only points to. The source is made in viewDidLoad, so the methods that use it check
 * for null first. Footer height and footer look are settled in two separate callbacks, which must
 * agree on font and line wrapping.
 */
#include "MZRBaseNavigationItemTableViewController.h"

#include "MZRNavigationTableViewHeaderView.h"

#include "GVKTheming.h"

#include "ui/Label.h"
#include "ui/TableViewHeaderFooterView.h"

using platform::ui::TableView;

namespace {

const QString kFooterFontClass = QStringLiteral("FSecF");
constexpr quint64 kSegmentedControlType = 9;
// What the table's footer view leaves around its text.
constexpr double kFooterTextInset = 15;
constexpr double kFooterTopGap = 6;
constexpr double kFooterBottomGap = 10;

} // namespace

MZRBaseNavigationItemTableViewController::MZRBaseNavigationItemTableViewController(TableView::Style style,
                                                                                   QObject* parent)
    : MZRBaseTableViewController(TableView::Style::Grouped, parent)
{
    (void)style;
}

// The table may ask its data source while it goes.
MZRBaseNavigationItemTableViewController::~MZRBaseNavigationItemTableViewController()
{
    // The members of this class are destroyed before its base class, so the table would otherwise
    // be left pointing at a deleted data source. It was attached in viewDidLoad, so an unloaded
    // view has nothing to detach.
    if (isViewLoaded())
        tableView()->setDataSource(nullptr);
}

void MZRBaseNavigationItemTableViewController::viewDidLoad()
{
    MZRBaseTableViewController::viewDidLoad();
    setBackgroundColorName(*view(), QStringLiteral("CBg2"));
    m_navigationDataSource = std::make_unique<MZRNavigationTableViewDataSource>();
    tableView()->setDataSource(m_navigationDataSource.get());
}

bool MZRBaseNavigationItemTableViewController::shouldHighlightRowAtIndexPath(TableView& tableView,
                                                                            const platform::ui::IndexPath& indexPath)
{
    if (m_navigationDataSource) {
        // A path without an item falls through to the base class, as does a row of another type.
        const auto item = m_navigationDataSource->navigationItemForIndexPath(indexPath);
        if (item && item->type() == kSegmentedControlType)
            return false;
    }
    return MZRBaseTableViewController::shouldHighlightRowAtIndexPath(tableView, indexPath);
}

platform::ui::View* MZRBaseNavigationItemTableViewController::viewForHeaderInSection(TableView& tableView,
                                                                                    qsizetype section)
{
    auto* header = MZRNavigationTableViewHeaderView::headerView();
    const QString title =
        m_navigationDataSource ? m_navigationDataSource->titleForHeaderInSection(tableView, section) : QString();
    // Null becomes the empty string, so the label gets a non-null text even before the data source
    // exists.
    header->textLabel()->setText(title.isNull() ? QStringLiteral("") : title);
    return header;
}

std::optional<double> MZRBaseNavigationItemTableViewController::heightForFooterInSection(TableView& tableView,
                                                                                         qsizetype section)
{
    const QString text =
        m_navigationDataSource ? m_navigationDataSource->titleForFooterInSection(tableView, section) : QString();
    // Without text no height is given here, which leaves the choice to the caller.
    if (text.isEmpty())
        return std::nullopt;
    // The inset counts on both sides: a table 375 wide leaves 345 for the text. If that wraps to a
    // height of 32, the footer needs 6 + 32 + 10 = 48, and the table's own footer height wins only
    // if it is larger.
    const double width = tableView.bounds().width() - 2 * kFooterTextInset;
    // Measures with the same font class that willDisplayFooterView() sets; if the two differed,
    // the text could be cut off or leave a gap.
    const double height =
        platform::ui::Label::textSize(text, gvk_fontWithName(kFooterFontClass), width).height();
    return std::max(tableView.sectionFooterHeight(), kFooterTopGap + height + kFooterBottomGap);
}

void MZRBaseNavigationItemTableViewController::willDisplayFooterView(TableView& tableView, platform::ui::View& view,
                                                                     qsizetype section)
{
    MZRBaseTableViewController::willDisplayFooterView(tableView, view, section);
    // A footer view of another class keeps the look it has.
    if (auto* footer = qobject_cast<platform::ui::TableViewHeaderFooterView*>(&view)) {
        setFontClass(*footer->textLabel(), kFooterFontClass);
        // Zero lifts the line limit, matching the wrapped height measured in
        // heightForFooterInSection().
        footer->textLabel()->setNumberOfLines(0);
        // The footer placed its label before it had this font and its lines.
        footer->setNeedsLayout();
    }
}
