#pragma once

#include "MZRBaseViewController.h"
#include "MZRNavigationBarItems.h"

// Developer builds: a plain base screen as every feature screen starts from, opened with
// `--screen MZRKitSampleBaseScreen` for a look at what the base gives it.
class MZRKitSampleBaseScreen : public MZRBaseViewController,
                               public MZRNavigationBarItemsMask,
                               public MZRNavigationBarItemsFavoriteSupport {
    Q_OBJECT

public:
    explicit MZRKitSampleBaseScreen(QObject* parent = nullptr);

    // The cart and the heart, on both devices.
    quint32 mzr_navigationBarItems() const override;
    std::shared_ptr<MZRFavorite> favoriteItem() const override;

protected:
    void viewDidLoad() override;
};
