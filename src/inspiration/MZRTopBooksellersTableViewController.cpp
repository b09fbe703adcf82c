/*
 * Loads the top booksellers from the backend into a plain table and passes a tapped one on.
 * reloadData requests the list, its completion hands the rows to the data source, and the base
 * class then redraws the table from there. A tap takes the reverse path, from the row through the
 * data source to the delegate, which is this controller itself unless another one is set.
 */
#include "MZRTopBooksellersTableViewController.h"

#include "MZRBackendService.h"
#include "MZRBooksellerProfileViewController.h"
#include "MZRReviewer.h"
#include "MZRSideMenuTitleTableHeader.h"
#include "MZRTopBooksellerTableViewCell.h"
#include "MZRTopBooksellersTableViewDataSource.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/Error.h"
#include "foundation/LocalizedStrings.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

using platform::ui::IndexPath;
using platform::ui::TableView;

MZRTopBooksellersTableViewController::MZRTopBooksellersTableViewController(QObject* parent)
    : MZRBaseTableViewController(TableView::Style::Plain, parent)
    , m_topBooksellersDataSource(std::make_unique<MZRTopBooksellersTableViewDataSource>())
{
    setDelegate(this);
}

MZRTopBooksellersTableViewController::~MZRTopBooksellersTableViewController()
{
    // The table outlives this part of the object; it must not ask a gone data source.
    if (isViewLoaded())
        tableView()->setDataSource(nullptr);
}

MZRTableViewDataSource* MZRTopBooksellersTableViewController::tableDataSource() { return m_topBooksellersDataSource.get(); }

void MZRTopBooksellersTableViewController::setDelegate(MZRTopBooksellersTableViewControllerDelegate* delegate)
{
    // Null brings back the controller's own handling instead of switching it off. The base class
    // is given the same result, so both work with one delegate.
    m_delegate = delegate ? delegate : this;
    setControllerDelegate(m_delegate);
}

void MZRTopBooksellersTableViewController::viewDidLoad()
{
    MZRBaseTableViewController::viewDidLoad();
    setTitle(platform::localizedString(QStringLiteral("inspiration_top_booksellers_title")));
    TableView* table = tableView();
    // Registered under the identifier the data source names, so that the cells it asks for are of
    // this class.
    table->registerCellClass<MZRTopBooksellerTableViewCell>(m_topBooksellersDataSource->cellReuseIdentifier());
    table->setRowHeight(kRowHeight);
    table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    // No separators under the last bookseller.
    table->setTableFooterView(new platform::ui::View);
    reloadData();
}

// Replaces the base class's plain redraw with a fresh request to the backend; the redraw follows
// when the answer arrives.
void MZRTopBooksellersTableViewController::reloadData()
{
    mzr_showActivityIndicator(*this);
    // Numbers the request so that a late answer cannot overwrite a newer one. If requests 4 and 5
    // overlap, the answer to 4 finds the counter at 5 and is dropped, and the activity indicator
    // stays until 5 answers.
    const quint64 generation = ++m_loadGeneration;
    QPointer<MZRTopBooksellersTableViewController> self(this);
    MZRBackendService::topBooksellersWithCompletion(
        [self, generation](const std::vector<std::shared_ptr<MZRReviewer>>& reviewers, const platform::Error& error) {
            if (!self || generation != self->m_loadGeneration)
                return;
            mzr_hideActivityIndicator(*self);
            QVariantList rows;
            // After an error the rows stay empty, so the table is cleared rather than left with
            // the former list.
            if (!error) {
                for (const auto& reviewer : reviewers)
                    rows.append(QVariant::fromValue(reviewer));
            }
            self->m_topBooksellersDataSource->setDisplayData(rows);
            // The qualified call is essential: an unqualified reloadData() would land in this
            // method again and send request after request.
            self->MZRBaseTableViewController::reloadData();
        });
}

void MZRTopBooksellersTableViewController::setupTableHeaderViewWithHeight(double height)
{
    auto* header = new MZRSideMenuTitleTableHeader(QRectF(0, 0, tableView()->bounds().width(), height));
    header->titleLabel()->setText(platform::localizedString(QStringLiteral("inspiration_top_booksellers_title_iPad")));
    // Keeps the button of the header just made; a second call replaces both the header and this
    // pointer.
    m_pinButton = header->pinButton();
    tableView()->setTableHeaderView(header);
}

void MZRTopBooksellersTableViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto bookseller = m_topBooksellersDataSource->booksellerAtRow(indexPath.row());
    if (m_delegate)
        m_delegate->didSelectBookseller(*this, bookseller);
}

void MZRTopBooksellersTableViewController::didSelectBookseller(MZRTopBooksellersTableViewController&,
                                                               const std::shared_ptr<MZRReviewer>& bookseller)
{
    // The default handling needs a navigation controller to show the profile; without one a tap
    // just deselects the row.
    if (platform::ui::NavigationController* navigation = navigationController())
        MZRBooksellerProfileViewController::showBooksellerProfileForBookseller(bookseller, *navigation);
}
