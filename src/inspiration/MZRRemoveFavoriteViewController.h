#pragma once

#include "GVKFloatingAlertsViewControllerDelegate.h"
#include "MZRBaseViewController.h"

#include <memory>

class GVKFloatingAlertsViewController;
class MZRFavorite;

// The identifier of the screen's notice; its value is its own name.
inline const QString kMZRFARemoveFavoriteIdentifier = QStringLiteral("kMZRFARemoveFavoriteIdentifier");

// Says that a favourite bookseller or category no longer exists and offers to delete the
// favourite; offline it only says that it cannot tell, and the favourite stays. Titled
// with the favourite's title.
class MZRRemoveFavoriteViewController : public MZRBaseViewController, public GVKFloatingAlertsViewControllerDelegate {
    Q_OBJECT

public:
    static MZRRemoveFavoriteViewController* controllerWithFavorite(const std::shared_ptr<MZRFavorite>& favorite);
    explicit MZRRemoveFavoriteViewController(std::shared_ptr<MZRFavorite> favorite, QObject* parent = nullptr);
    ~MZRRemoveFavoriteViewController() override;

    const std::shared_ptr<MZRFavorite>& favorite() const { return m_favorite; }
    GVKFloatingAlertsViewController* floatingAlertsViewController() const { return m_floatingAlertsViewController; }

    // After the delete action removed the favourite: back to the previous screen.
    void didExecuteFloatingAlertAction(GVKFloatingAlertsViewController& controller,
                                       const std::shared_ptr<GVKFloatingAlertAction>& action) override;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<MZRFavorite> m_favorite;
    GVKFloatingAlertsViewController* m_floatingAlertsViewController = nullptr;
};
