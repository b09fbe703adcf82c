#pragma once

#include "MZRBaseNavigationItemTableViewController.h"
#include "MZRBaseTableViewControllerDelegate.h"
#include "MZRNavigationBarItems.h"

#include <functional>
#include <memory>

class MZRAlertController;
class MZRMandant;
class MZRMandantSelectionTableViewController;

class MZRMandantSelectionTableViewControllerDelegate : public MZRBaseTableViewControllerDelegate {
public:
    // The chosen tenant is current: switched, or the one that already was.
    virtual void didChageMandant(MZRMandantSelectionTableViewController& controller,
                                 const std::shared_ptr<MZRMandant>& mandant) = 0;
};

// The country shops of the bootstrap document, the current one ticked. Choosing
// another switches to it, after a warning when the switch would delete the user's
// local data; the delegate hears of a tenant that is current, and nobody of a cancelled
// or failed switch, after which the current tenant is ticked again.
class MZRMandantSelectionTableViewController : public MZRBaseNavigationItemTableViewController,
                                               public MZRNavigationBarItemsMask {
    Q_OBJECT

public:
    using Completion = std::function<void(bool success)>;

    explicit MZRMandantSelectionTableViewController(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Grouped, QObject* parent = nullptr);
    ~MZRMandantSelectionTableViewController() override;

    // Not owned; the base's controller delegate, seen with this screen's type.
    MZRMandantSelectionTableViewControllerDelegate* delegate() const;
    void setDelegate(MZRMandantSelectionTableViewControllerDelegate* delegate) { setControllerDelegate(delegate); }

    // Set before the view loads: the data-loss footer under the list.
    bool showFooterText() const { return m_showFooterText; }
    void setShowFooterText(bool show) { m_showFooterText = show; }

    // The open warning or error alert; null before the first.
    MZRAlertController* alertController() const { return m_alertController.get(); }

    // One ticked row per tenant of the bootstrap document: the current one, else the first.
    void initMandantSelection();
    // Any of the stored scan results, cart, wish list or histories, or favourites the
    // user ever changed.
    static bool mustShowMandantSwitchWarning();
    // The completion runs after a switch; a cancelled warning calls nothing.
    void switchToMandantWithWarningIfNeeded(const std::shared_ptr<MZRMandant>& mandant, Completion completion);
    void switchToMandant(const std::shared_ptr<MZRMandant>& mandant, Completion completion);
    void displayErrorMessage();
    // While a switch runs: the list takes no touches.
    bool isSwitching() const { return m_switching; }

    quint32 mzr_navigationBarItems() const override { return 0; }
    std::optional<double> heightForHeaderInSection(platform::ui::TableView& tableView, qsizetype section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    // The rows again, the current tenant ticked: after a cancel or a failure.
    void reloadMandantSelection();
    // Ticks the shop's row alone, in the table and in its item.
    void tickRowOfMandant(const std::shared_ptr<MZRMandant>& mandant);

    bool m_showFooterText = false;
    bool m_switching = false;
    std::shared_ptr<MZRAlertController> m_alertController;
};
