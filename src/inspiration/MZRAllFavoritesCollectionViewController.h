#pragma once

#include "MZRFavorite.h"
#include "MZRInspirationCollectionViewController.h"

#include <QDateTime>

namespace platform::ui {
class NavigationController;
}

// Every favourite bookseller (type 0) or favourite category (type 1) of the user as
// inspiration modules, in the stored order; sections, cells, loading and taps are the
// inspiration page's. It is opened only after the backend set-up, so it fills at once
// and does not wait for the set-up's notice.
class MZRAllFavoritesCollectionViewController : public MZRInspirationCollectionViewController {
    Q_OBJECT

public:
    // A new page titled `title` for the favourites of `favoritesType`, pushed animated onto
    // the stack; nothing (and null) without a stack.
    static MZRAllFavoritesCollectionViewController* presentAllFavoritesControllerWithTitle(
        const QString& title, quint64 favoritesType, platform::ui::NavigationController* navigationController);
    // A new page on a new inspiration layout, not yet given a type.
    static MZRAllFavoritesCollectionViewController* collectionViewControllerWithInspirationLayout();

    explicit MZRAllFavoritesCollectionViewController(std::shared_ptr<MZRCollectionViewInspirationLayout> layout,
                                                     QObject* parent = nullptr);

    quint64 favoriteType() const { return m_favoriteType; }
    // Reads the stored favourites of the type anew.
    void setFavoriteType(quint64 type);
    const MZRFavoriteList& favorites() const { return m_favorites; }

    // One module per favourite, built when first asked for after the favourites changed.
    ModuleList bookInspirationModules() const override;
    void resetInspirationData() override;
    // The page never shows its delayed screen spinner.
    bool shouldShowActivityIndicator() const override { return false; }
    // No login banner here; a logged-in user gets the favourites banner as on the page.
    void showFloatingAlertForLoginState() override;
    // The configuration's notices are the inspiration page's business: the modules here
    // come from the stored favourites, whose content a notice must not throw away.
    void updateViewAfterLoadingWithNotification(const platform::Notification& notification) override;
    // The page's insets, with 10 more at the top.
    void setViewContentInsetWithProposedInsets(const QMarginsF& insets) override;

protected:
    void viewDidLoad() override;

private:
    void rebuildModulesIfFavoritesChanged();

    quint64 m_favoriteType = MZRFavoriteTypeBookseller;
    MZRFavoriteList m_favorites;
    // Built lazily from m_favorites; empty with m_modulesBuilt false when they need building.
    mutable ModuleList m_favoritesModules;
    mutable bool m_modulesBuilt = false;
    // The favourites' modification date the modules were built for.
    QDateTime m_favoritesDate;
    bool m_favoritesRead = false;
};
