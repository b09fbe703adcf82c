#pragma once

#include "ui/SearchBar.h"

#include <QPointer>
#include <QSizeF>

// The app's search field: the app's tint, and a delegate that is an MZRSearchBarDelegate
// hears which tenant it serves, each time the field comes into a window and on every
// tenant change.
class MZRSearchBar : public platform::ui::SearchBar {
    Q_OBJECT
public:
    MZRSearchBar();
    ~MZRSearchBar() override;

    // The field came into a window or left it: the delegate hears the current tenant.
    void didMoveToWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_window;
};

// The size of a search field in a navigation bar: 44 high; 150 wide for a short input,
// else 300 in landscape and 200 in portrait.
QSizeF mzr_searchBarSizeForTraitCollection(bool landscape, bool shortInput);

// Makes the app's field and size rule those of every search field of the kit.
void mzr_installSearchBarHooks();
