/*
 * Keeps a search field's delegate informed of the tenant in force, whether the cause is a tenant
 * change or a move between windows. Show and hide events feed didMoveToWindow(), and m_window
 * remembers the window last reported, so a further show in it stays silent. The free functions at
 * the end plug the field and its size rule into MZRSearchHooks.
 */
#include "MZRSearchBar.h"

#include "MZRAppearance.h"
#include "MZRBaseSearchViewController_iPad.h"
#include "MZRMandant.h"

#include "foundation/NotificationCenter.h"

#include <QShowEvent>

MZRSearchBar::MZRSearchBar() : platform::ui::SearchBar(QRectF(0, 0, 150, 44))
{
    setTintColor(MZRAppearance::sharedInstance().globalTintColor());
    platform::NotificationCenter::defaultCenter().addObserver(
        this, MZRApplicationMandantChangedNotification, [this](const platform::Notification& notification) {
            const QVariant mandant = notification.userInfo.value(QStringLiteral("mandant"));
            const auto held = mandant.value<std::shared_ptr<MZRMandant>>();
            // User info without a mandant, or with a value of another type, converts to a null
            // pointer, and the delegate is not called.
            if (!held)
                return;
            if (auto* listener = dynamic_cast<MZRSearchBarDelegate*>(delegate()))
                listener->searchBarSelectedMandantChanged(*this, held);
        });
}

// The observer's lambda captures this, so it has to be gone before the object is.
MZRSearchBar::~MZRSearchBar() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void MZRSearchBar::didMoveToWindow()
{
    if (auto* listener = dynamic_cast<MZRSearchBarDelegate*>(delegate()))
        listener->searchBarSelectedMandantChanged(*this, MZRMandant::applicationMandant());
}

// Qt tells a widget when it shows in a window, not when an ancestor joins one: the first
// show in another window than before stands for the move.
void MZRSearchBar::showEvent(QShowEvent* event)
{
    platform::ui::SearchBar::showEvent(event);
    if (m_window != window()) {
        m_window = window();
        didMoveToWindow();
    }
}

void MZRSearchBar::hideEvent(QHideEvent* event)
{
    platform::ui::SearchBar::hideEvent(event);
    // isVisibleTo() ignores whether the window itself is shown. If the window alone hides,
    // m_window stays and its next show is silent; if the field or a parent below the window hides,
    // m_window is cleared and the next show reports again.
    if (m_window && !isVisibleTo(m_window)) {
        m_window = nullptr;
        didMoveToWindow();
    }
}

QSizeF mzr_searchBarSizeForTraitCollection(bool landscape, bool shortInput)
{
    return QSizeF(shortInput ? 150 : (landscape ? 300 : 200), 44);
}

void mzr_installSearchBarHooks()
{
    MZRSearchHooks::shared().makeSearchBar = [] { return new MZRSearchBar; };
    MZRSearchHooks::shared().searchBarSize = &mzr_searchBarSizeForTraitCollection;
}
