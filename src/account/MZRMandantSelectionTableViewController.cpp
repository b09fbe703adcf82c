/*
 * Offers the tenants of the bootstrap document as rows and makes the chosen one current. Rows are
 * added in the document's order, so a row number doubles as an index into the tenant list, which
 * is fetched again whenever it is needed. A tap on the current tenant goes straight to the
 * delegate; a tap on another passes an optional data-loss warning and the backend switch, and the
 * delegate hears of it only after success. While the switch runs, a flag and blocked touches keep
 * further input out. After a cancel or a failure the rows are rebuilt from the tenant that is then
 * current.
 */
#include "MZRMandantSelectionTableViewController.h"

#include "MZRAlertController.h"
#include "MZRArchivedUserSettings.h"
#include "MZRArticleList.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRFavorites.h"
#include "MZRLocalizedFormat.h"
#include "MZRMandant.h"
#include "MZRViewControllerActivityIndicator.h"

#include "foundation/LocalizedStrings.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

#include <QPointer>

using platform::ui::IndexPath;
using platform::ui::TableView;

namespace {

constexpr quint64 kTickedMandantType = 6;

// Without a bootstrap document the list is empty: no rows are made, and the range check on a tap
// turns every row away.
std::vector<std::shared_ptr<MZRMandant>> availableMandants()
{
    const auto bootstrap = MZRBootstrap::applicationBootstrap();
    return bootstrap ? bootstrap->availableMandants() : std::vector<std::shared_ptr<MZRMandant>>{};
}

} // namespace

MZRMandantSelectionTableViewController::MZRMandantSelectionTableViewController(TableView::Style style, QObject* parent)
    : MZRBaseNavigationItemTableViewController(style, parent)
{
}

// The alert is closed along with the screen, because its buttons would have nothing left to act
// on.
MZRMandantSelectionTableViewController::~MZRMandantSelectionTableViewController()
{
    if (m_alertController)
        m_alertController->dismiss();
}

// The base keeps the delegate under a more general type. The cast yields null for a delegate of
// another kind as well as for none, so callers test the result before using it.
MZRMandantSelectionTableViewControllerDelegate* MZRMandantSelectionTableViewController::delegate() const
{
    return dynamic_cast<MZRMandantSelectionTableViewControllerDelegate*>(controllerDelegate());
}

void MZRMandantSelectionTableViewController::viewDidLoad()
{
    MZRBaseNavigationItemTableViewController::viewDidLoad();
    setTitle(platform::localizedString(QStringLiteral("account_mandant_title")));
    if (m_showFooterText)
        navigationDataSource()->setFooterTextForSection(platform::localizedString(QStringLiteral("account_mandant_footer_text")), 0);
    initMandantSelection();
}

// Appends the items and then selects one row. The tick lives in two places, the item's flag and
// the table's selection, and both are set to agree: with three tenants and the second one current,
// item 1 is flagged and row 1 selected.
void MZRMandantSelectionTableViewController::initMandantSelection()
{
    const auto current = MZRMandant::applicationMandant();
    const auto mandants = availableMandants();
    qsizetype selectedRow = -1;
    for (std::size_t index = 0; index < mandants.size(); ++index) {
        const auto item = navigationDataSource()->addNavigationItemWithTitle(QString(), kTickedMandantType, 0);
        item->setImage(mandants[index]->mandantImage());
        // This compares pointers, not contents: a tenant counts as current only if the list holds
        // the very object that applicationMandant returns.
        if (mandants[index] == current) {
            item->setSelected(true);
            selectedRow = qsizetype(index);
        }
    }
    // With no tenants there is no row 0, and the fallback below would reach for an item that does
    // not exist.
    if (mandants.empty())
        return;
    // No listed tenant is the current one, so the first row takes the tick. This only changes the
    // display; no switch is started.
    if (selectedRow < 0) {
        selectedRow = 0;
        navigationDataSource()->navigationItemForIndexPath(IndexPath::forRow(0, 0))->setSelected(true);
    }
    // The table has to take in the new items before one of their rows can be selected.
    tableView()->reloadData();
    tableView()->selectRowAtIndexPath(IndexPath::forRow(selectedRow, 0), false, TableView::ScrollPositionNone);
}

void MZRMandantSelectionTableViewController::reloadMandantSelection()
{
    // initMandantSelection only appends, so without this clear each reload would add the tenants a
    // second time.
    navigationDataSource()->clearNavigation();
    if (m_showFooterText)
        navigationDataSource()->setFooterTextForSection(platform::localizedString(QStringLiteral("account_mandant_footer_text")), 0);
    // Old selections go first, so that the row picked by initMandantSelection is the only one left
    // selected.
    for (const IndexPath& selected : tableView()->indexPathsForSelectedRows())
        tableView()->deselectRowAtIndexPath(selected, false);
    initMandantSelection();
}

std::optional<double> MZRMandantSelectionTableViewController::heightForHeaderInSection(TableView& tableView,
                                                                                      qsizetype section)
{
    // The first section's header shrinks to practically nothing; other sections keep the table's
    // own height.
    return section == 0 ? 0.01 : tableView.sectionHeaderHeight();
}

void MZRMandantSelectionTableViewController::didSelectRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    // A second switch must not start while one is under way, since both would share the same flag
    // and spinner.
    if (m_switching)
        return;
    const auto item = navigationDataSource()->navigationItemForIndexPath(indexPath);
    const auto mandants = availableMandants();
    // The list was fetched afresh and may be shorter than the rows on screen, so the row is
    // checked against it before it serves as an index.
    if (!item || indexPath.row() < 0 || std::size_t(indexPath.row()) >= mandants.size())
        return;
    item->setSelected(true);
    const auto mandant = mandants[std::size_t(indexPath.row())];
    // Nothing has to be switched or deleted here, so both the warning and the backend call are
    // skipped.
    if (mandant == MZRMandant::applicationMandant()) {
        if (auto* listener = delegate())
            listener->didChageMandant(*this, mandant);
        return;
    }
    // The answer may come long after the tap. If the screen has gone by then, neither the error
    // message nor the delegate call takes place.
    QPointer<MZRMandantSelectionTableViewController> self(this);
    switchToMandantWithWarningIfNeeded(mandant, [self, mandant](bool success) {
        if (!self)
            return;
        if (!success) {
            self->displayErrorMessage();
            return;
        }
        if (auto* listener = self->delegate())
            listener->didChageMandant(*self, mandant);
    });
}

// The first store with content decides: a single article on the wish list is enough, even when the
// scan results, the cart and the histories are empty.
bool MZRMandantSelectionTableViewController::mustShowMandantSwitchWarning()
{
    if (!MZRArchivedUserSettings().scanResults().empty())
        return true;
    for (MZRArticleList* list : {&MZRArticleList::defaultShoppingCart(), &MZRArticleList::defaultWishlist(),
                                 &MZRArticleList::defaultArticleHistory(), &MZRArticleList::defaultReadingSamplesHistory()}) {
        if (list->contentCount() > 0)
            return true;
    }
    return MZRFavorites().mzr_userChangedFavorites();
}

// With nothing to lose the switch starts at once. Otherwise the completion waits inside the
// confirm action and is dropped if the user cancels.
void MZRMandantSelectionTableViewController::switchToMandantWithWarningIfNeeded(const std::shared_ptr<MZRMandant>& mandant,
                                                                                Completion completion)
{
    if (!mustShowMandantSwitchWarning()) {
        switchToMandant(mandant, std::move(completion));
        return;
    }
    // An alert left from an earlier choice is closed before its pointer is replaced; afterwards
    // this class could no longer reach it.
    if (m_alertController)
        m_alertController->dismiss();
    m_alertController = MZRAlertController::controllerWithTitle(platform::localizedString(QStringLiteral("mandant_switch_warning_title")),
                                                                platform::localizedString(QStringLiteral("mandant_switch_warning_text")));
    QPointer<MZRMandantSelectionTableViewController> self(this);
    m_alertController->addActionWithTitleWithSyle(
        [self, mandant, completion](const QString&) {
            if (!self)
                return;
            // Showing the warning put the tick back on the current tenant, so it moves to the
            // chosen one only now.
            self->tickRowOfMandant(mandant);
            self->switchToMandant(mandant, completion);
        },
        platform::localizedString(QStringLiteral("mandant_switch_warning_confirm_button_title")), 0);
    m_alertController->addActionWithTitleWithSyle(
        [self](const QString&) {
            if (self)
                self->reloadMandantSelection();
        },
        platform::localizedString(QStringLiteral("generic_button_title_cancel")), 1);
    // The tap ticked its row: the tick stays on the current shop until the warning is
    // answered, as nothing has changed yet.
    tickRowOfMandant(MZRMandant::applicationMandant());
    m_alertController->showOnViewController(this);
}

// Walks all rows and sets flag and selection together, so the two cannot drift apart. A tenant
// that is not in the list leaves every row unticked.
void MZRMandantSelectionTableViewController::tickRowOfMandant(const std::shared_ptr<MZRMandant>& mandant)
{
    const auto mandants = availableMandants();
    for (std::size_t index = 0; index < mandants.size(); ++index) {
        const IndexPath indexPath = IndexPath::forRow(qsizetype(index), 0);
        const bool ticked = mandants[index] == mandant;
        if (const auto item = navigationDataSource()->navigationItemForIndexPath(indexPath))
            item->setSelected(ticked);
        if (ticked)
            tableView()->selectRowAtIndexPath(indexPath, false, TableView::ScrollPositionNone);
        else
            tableView()->deselectRowAtIndexPath(indexPath, false);
    }
}

void MZRMandantSelectionTableViewController::switchToMandant(const std::shared_ptr<MZRMandant>& mandant, Completion completion)
{
    // Flag, spinner and locks are set before the request goes out, so that its callback, however
    // soon it runs, is the one to undo them.
    m_switching = true;
    mzr_showActivityIndicatorWithTransparentBackground(*this);
    view()->setUserInteractionEnabled(false);
    // The old shop's lists stay until the switch has succeeded: leaving the list (back, or
    // the sheet's close) would let a login upload them to the new shop's account, or let
    // additions be made that the switch then clears.
    QPointer<platform::ui::NavigationBar> bar = navigationController() ? navigationController()->navigationBar() : nullptr;
    if (bar)
        bar->setUserInteractionEnabled(false);
    QPointer<MZRMandantSelectionTableViewController> self(this);
    MZRBackendService::setMandant(mandant, [self, bar, completion](bool success, const platform::Error&) {
        // The bar belongs to the navigation controller and may outlive this screen. It is held by
        // a pointer of its own, so it takes touches again even when the screen has gone.
        if (bar)
            bar->setUserInteractionEnabled(true);
        // The screen is made usable before the completion runs, as that may rebuild the list or
        // show an alert.
        if (self) {
            self->m_switching = false;
            mzr_hideActivityIndicator(*self);
            self->view()->setUserInteractionEnabled(true);
        }
        // This runs even if the screen no longer exists, so a completion that uses the screen must
        // check for itself.
        if (completion)
            completion(success);
    });
}

void MZRMandantSelectionTableViewController::displayErrorMessage()
{
    // A failed switch leaves the earlier tenant current, so the title names that one and not the
    // tenant that was tapped.
    const auto current = MZRMandant::applicationMandant();
    const QString title = current ? mzr_localizedStringWithFormat(QStringLiteral("offline_no_connection_title_mandant"), current->name())
                                  : platform::localizedString(QStringLiteral("offline_no_connection_title"));
    if (m_alertController)
        m_alertController->dismiss();
    m_alertController = MZRAlertController::controllerWithTitle(
        title, platform::localizedString(QStringLiteral("offline_no_connection_message")));
    // The button needs no handler: the rows are rebuilt right below, without waiting for the tap.
    m_alertController->addActionWithTitleWithSyle({}, platform::localizedString(QStringLiteral("generic_button_title_ok")), 1);
    m_alertController->showOnViewController(this);
    // The switch was rolled back: the tick goes back to the tenant that is current.
    reloadMandantSelection();
}
