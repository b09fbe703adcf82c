/*
 * Shows one notice about a favourite, chosen once when the view loads: offline a notice without
 * actions, otherwise one whose single action removes the favourite. The action's block does the
 * removal and signals completion; the alerts controller reports the executed action to this object
 * as its delegate, which then pops the screen. A connection that returns later does not change the
 * notice already shown.
 */
#include "MZRRemoveFavoriteViewController.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRBackendService.h"
#include "MZRFavorites.h"

#include "foundation/LocalizedStrings.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

MZRRemoveFavoriteViewController* MZRRemoveFavoriteViewController::controllerWithFavorite(
    const std::shared_ptr<MZRFavorite>& favorite)
{
    // Made without a parent, so its lifetime is the caller's concern.
    return new MZRRemoveFavoriteViewController(favorite);
}

MZRRemoveFavoriteViewController::MZRRemoveFavoriteViewController(std::shared_ptr<MZRFavorite> favorite, QObject* parent)
    : MZRBaseViewController(parent)
    , m_favorite(std::move(favorite))
{
}

MZRRemoveFavoriteViewController::~MZRRemoveFavoriteViewController()
{
    // The alerts controller may outlive this part of the object and must not call a destroyed
    // delegate. The pointer is null if the view never loaded.
    if (m_floatingAlertsViewController)
        m_floatingAlertsViewController->setDelegate(nullptr);
}

void MZRRemoveFavoriteViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    // A category's favourite made for a failed check has no title: then the screen has none.
    setTitle(m_favorite ? m_favorite->title() : QString());
    m_floatingAlertsViewController = setupFloatingAlertsWithParentView(view(), false);
    m_floatingAlertsViewController->setDelegate(this);

    if (!MZRBackendService::isInternetAvailable()) {
        // Offline nobody can tell whether the favourite is gone: no deletion offered.
        GVKFloatingAlert offline = mzr_offlineFloatingAlertWithRetryActionBlock(GVKFloatingAlertAction::ActionBlock());
        // The factory is given an empty block above, so its actions are dropped: a button would
        // have nothing to run.
        offline.setActions({});
        m_floatingAlertsViewController->pushFloatingAlert(offline);
        return;
    }

    // The block holds its own reference to the favourite instead of this screen, so it can run
    // whatever happens to the screen.
    const std::shared_ptr<MZRFavorite> favorite = m_favorite;
    auto deleteAction = GVKFloatingAlertAction::create(
        platform::localizedString(QStringLiteral("inspiration_favorite_not_found_delete_button")),
        [favorite](GVKFloatingAlertAction::Completion completion) {
            if (favorite)
                MZRFavorites().mzr_removeFavorite(favorite);
            // Completion is signalled even when there was no favourite to remove, so the alert
            // does not wait for it.
            if (completion)
                completion();
        });
    // A missing favourite, like one of another type, gets the bookseller texts.
    const bool category = m_favorite && m_favorite->type() == MZRFavoriteTypeCategory;
    GVKFloatingAlert alert(kMZRFARemoveFavoriteIdentifier);
    alert.setTitle(platform::localizedString(category ? QStringLiteral("inspiration_favorite_category_not_found_title")
                                                      : QStringLiteral("inspiration_favorite_bookseller_not_found_title")));
    alert.setMessage(platform::localizedString(category ? QStringLiteral("inspiration_favorite_category_not_found_message")
                                                        : QStringLiteral("inspiration_favorite_bookseller_not_found_message")));
    alert.setClosable(false);
    alert.setActions({deleteAction});
    m_floatingAlertsViewController->pushFloatingAlert(alert);
}

// Does not look at which action ran, because the delete action is the only one offered here. A
// further action would also leave the screen.
void MZRRemoveFavoriteViewController::didExecuteFloatingAlertAction(GVKFloatingAlertsViewController&,
                                                                    const std::shared_ptr<GVKFloatingAlertAction>&)
{
    if (platform::ui::NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
