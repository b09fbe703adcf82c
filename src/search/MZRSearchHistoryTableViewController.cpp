/*
 * Shows the shared search history as a table of two sections, the barcode button and the stored
 * terms, and reports the user's choices to a delegate. The rows come straight from the provider's
 * data source, which the table uses without a copy; this controller adds heights, headers and
 * selection. A chosen term goes back into the provider first, then the table reloads, and only
 * then does the delegate hear of it.
 */
#include "MZRSearchHistoryTableViewController.h"

#include "GVKTheming.h"
#include "MZRNestedArrayTableViewDataSource.h"
#include "MZRSearchHistoryDataProvider.h"
#include "MZRViewElements.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/Log.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"

namespace {

// The table finds a cell class by these names, so the cell constructors, the registration and the
// data source's section list must use the same ones.
const QString kBarcodeCellIdentifier = QStringLiteral("MZRSearchBarcodeButtonTableViewCell");
const QString kTermCellIdentifier = QStringLiteral("MZRSearchTermHistoryTableViewCell");
constexpr double kHeaderHeight = 52;
constexpr double kBarcodeRowHeight = 52;
constexpr double kTermRowHeight = 44;
constexpr double kTitleInset = 15;

} // namespace

MZRSearchHistorySectionHeaderView::MZRSearchHistorySectionHeaderView()
{
    setBackgroundColor(platform::ui::Color::fromWhite(1));
    m_titleLabel = new platform::ui::Label;
    setFontClass(*m_titleLabel, QStringLiteral("FTab"));
    addSubview(m_titleLabel);
    // The width given here is only a start: layoutSubviews sets the line's frame from the current
    // bounds.
    m_separator = MZRViewElements::separatorViewWithWidth(bounds().width());
    addSubview(m_separator);
}

void MZRSearchHistorySectionHeaderView::layoutSubviews()
{
    View::layoutSubviews();
    const QRectF area = bounds();
    const QSizeF fitting = m_titleLabel->sizeThatFits(QSizeF(area.width() - 2 * kTitleInset, area.height()));
    // Centred vertically and cut off at the right inset. In a header 320 wide and 52 high, a title
    // 20 high starts at y = 16 and gets at most 320 - 2 * 15 = 290 points.
    m_titleLabel->setFrame(QRectF(kTitleInset, (area.height() - fitting.height()) / 2,
                                  std::min(fitting.width(), area.width() - 2 * kTitleInset), fitting.height()));
    m_separator->setFrame(QRectF(0, area.height() - 0.5, area.width(), 0.5));
}

MZRSearchBarcodeButtonTableViewCell::MZRSearchBarcodeButtonTableViewCell()
    : MZRBaseTableViewCell(Style::Default, kBarcodeCellIdentifier)
{
    imageView()->setImage(platform::ui::Image::imageNamed(QStringLiteral("tab_scanner")));
    setFontClass(*textLabel(), QStringLiteral("FTab"));
}

// An object that is not a string leaves the label's text as it was.
void MZRSearchBarcodeButtonTableViewCell::prepareWithObject(const QVariant& object)
{
    if (object.typeId() == QMetaType::QString)
        textLabel()->setText(object.toString());
}

MZRSearchTermHistoryTableViewCell::MZRSearchTermHistoryTableViewCell()
    : MZRBaseTableViewCell(Style::Default, kTermCellIdentifier)
{
    setFontClass(*textLabel(), QStringLiteral("FTab"));
}

void MZRSearchTermHistoryTableViewCell::prepareWithObject(const QVariant& object)
{
    if (object.typeId() == QMetaType::QString)
        textLabel()->setText(object.toString());
}

MZRSearchHistoryTableViewController::MZRSearchHistoryTableViewController(QObject* parent)
    : platform::ui::TableViewController(platform::ui::TableView::Style::Plain, parent)
{
}

MZRSearchHistoryTableViewController::~MZRSearchHistoryTableViewController()
{
    // The data source belongs to the provider and the delegate is this object, so the table must
    // let go of both before they can disappear. A view that never loaded was given neither.
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

void MZRSearchHistoryTableViewController::viewDidLoad()
{
    platform::ui::TableViewController::viewDidLoad();
    platform::ui::TableView* table = tableView();
    table->setDelegate(this);
    table->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    table->setTableFooterView(new platform::ui::View);
    table->setScrollsToTop(false);
    // Holding the provider keeps its data source alive for the table, even if another shared
    // provider is installed later. This controller then stays with the one it took here.
    m_dataProvider = MZRSearchHistoryDataProvider::sharedProvider();
    MZRNestedArrayTableViewDataSource& data = m_dataProvider->searchTermHistoryDataSource();
    // One identifier per section, in the provider's order. They and the cell classes are in place
    // before the table gets its data source and reloads, since making a row needs both.
    data.setCellReuseIdentifierForSections({kBarcodeCellIdentifier, kTermCellIdentifier});
    table->registerCellClass<MZRSearchBarcodeButtonTableViewCell>(kBarcodeCellIdentifier);
    table->registerCellClass<MZRSearchTermHistoryTableViewCell>(kTermCellIdentifier);
    table->setDataSource(&data);
    table->reloadData();
}

void MZRSearchHistoryTableViewController::viewWillAppear(bool animated)
{
    platform::ui::TableViewController::viewWillAppear(animated);
    // Another search screen may have added terms to the shared provider meanwhile. The data source
    // already has them; only the table has to read them again.
    reloadData();
}

void MZRSearchHistoryTableViewController::reloadData()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

void MZRSearchHistoryTableViewController::setContentInsets(const QMarginsF& insets)
{
    tableView()->setContentInset(insets);
    tableView()->setScrollIndicatorInsets(insets);
}

std::optional<double> MZRSearchHistoryTableViewController::heightForRowAtIndexPath(platform::ui::TableView&,
                                                                                   const platform::ui::IndexPath& indexPath)
{
    return indexPath.section() == 0 ? kBarcodeRowHeight : kTermRowHeight;
}

std::optional<double> MZRSearchHistoryTableViewController::heightForHeaderInSection(platform::ui::TableView&, qsizetype section)
{
    // The barcode section gets a height of 0, which hides the untitled header made for it below.
    return section == 0 ? 0 : kHeaderHeight;
}

platform::ui::View* MZRSearchHistoryTableViewController::viewForHeaderInSection(platform::ui::TableView&, qsizetype section)
{
    auto* header = new MZRSearchHistorySectionHeaderView;
    // An empty history still has its section, so the header stays and shows the note in place of
    // the title.
    if (section == 1)
        header->titleLabel()->setText(platform::localizedString(m_dataProvider && !m_dataProvider->searchTermStack().isEmpty()
                                                                    ? QStringLiteral("search_history_title")
                                                                    : QStringLiteral("search_history_note")));
    return header;
}

void MZRSearchHistoryTableViewController::didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                                                  const platform::ui::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section() != 1) {
        if (m_delegate)
            m_delegate->searchHistoryTableViewControllerDidSelectBarcodeScannerButton(*this);
        return;
    }
    // Read before the term is added, because adding reorders the rows. With a, b, c stored,
    // choosing row 2 gives c; afterwards the list is c, a, b and the same index path would give b.
    const QString term = m_dataProvider->searchTermHistoryDataSource().objectForIndexPath(indexPath).toString();
    // The pointer turns null when the controller is destroyed, so neither the completion nor the
    // delegate call below uses a dead object.
    QPointer<MZRSearchHistoryTableViewController> self(this);
    m_dataProvider->addSearchTermToHistory(term, [self](const platform::Error& error) {
        if (error)
            MZR_LOG_ERROR(QStringLiteral("Adding searchTerm to history failed with error: %1").arg(error.localizedDescription()));
        else if (self)
            self->reloadData();
    });
    if (self && m_delegate)
        m_delegate->searchHistoryTableViewControllerDidSelectTableEntry(*this, term);
}

void MZRSearchHistoryTableViewController::scrollViewDidScroll(platform::ui::ScrollView&)
{
    if (m_delegate)
        m_delegate->searchHistoryTableViewControllerWantsKeyboardDismissed(*this);
}
