/*
 * Puts a search field into the navigation bar of a tablet screen and turns a tap on it into the
 * presentation of one modal search, shared by these screens through a static slot. Loading the
 * view embeds the content, adds the field and fills the slot if it is empty; each appearance then
 * refreshes the field's size, placeholder and term. The screen that opens the modal becomes its
 * delegate, and the term it reports on closing is spread to the search screens of all navigation
 * stacks in the tab bar. The shared hooks supply the field, its size and the modal.
 */
#include "MZRBaseSearchViewController_iPad.h"

#include "MZRBackendNotifications.h"
#include "MZRBootstrap.h"
#include "MZRLocalizedFormat.h"
#include "MZRMandant.h"
#include "MZRViewElements.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/TransitionCoordinator.h"
#include "ui/View.h"

#include <QCoreApplication>

using platform::ui::BarButtonItem;
using platform::ui::SearchBar;

namespace {

// Returned by reference so that setModalSearch can refill it. The QPointer turns null if the modal
// is deleted elsewhere, so callers test for null instead of meeting a dangling pointer.
QPointer<MZRModalSearchNavigationController>& modalSearchSlot()
{
    static QPointer<MZRModalSearchNavigationController> modalSearch;
    return modalSearch;
}

// One that is not up at the moment belongs to no one but the slot.
void deleteIfNotShown(MZRModalSearchNavigationController* modalSearch)
{
    if (modalSearch && !modalSearch->parent())
        delete modalSearch;
}

// Leaves openSearchWithTerm empty, so a caller has to test that hook before calling it.
MZRSearchHooks defaultHooks()
{
    MZRSearchHooks hooks;
    hooks.modalSearchViewControllerWithTabBarController = [](platform::ui::TabBarController*) {
        return new MZRModalSearchNavigationController;
    };
    hooks.makeSearchBar = [] { return new SearchBar; };
    // The short input is tested first: landscape with a short input gives 150 x 44, not 300 x 44.
    hooks.searchBarSize = [](bool landscape, bool shortInput) {
        return QSizeF(shortInput ? 150 : (landscape ? 300 : 200), 44);
    };
    return hooks;
}

} // namespace

// Built on the first call. A replaced hook counts from its next use; a field or modal already made
// stays as it is.
MZRSearchHooks& MZRSearchHooks::shared()
{
    static MZRSearchHooks hooks = defaultHooks();
    return hooks;
}

MZRBaseSearchViewController_iPad::MZRBaseSearchViewController_iPad(QObject* parent) : MZRBaseViewController(parent) {}

MZRBaseSearchViewController_iPad::MZRBaseSearchViewController_iPad(platform::ui::ViewController* contentController,
                                                                   QObject* parent)
    : MZRBaseViewController(parent), m_contentController(contentController)
{
    // As its QObject parent, the wrapper deletes the content with itself. The QPointer member
    // covers the other order, content deleted first.
    if (contentController)
        contentController->setParent(this);
}

MZRBaseSearchViewController_iPad::~MZRBaseSearchViewController_iPad()
{
    // The app's one modal search is this screen's child while it presents it: a screen
    // popped meanwhile (a link going to its tab) gives it back instead of taking it along.
    if (MZRModalSearchNavigationController* modal = modalSearch(); modal && modal->presentingViewController() == this)
        dismissViewController();
    // The field is still alive here, so its pointer back to this screen is cut before the screen
    // is gone.
    if (m_searchBar)
        m_searchBar->setDelegate(nullptr);
    // The modal outlives its screens. It is cleared only while it still names this screen, since
    // another one may have opened it since and must keep its callbacks.
    if (MZRModalSearchNavigationController* modal = modalSearch(); modal && modal->modalDelegate() == this)
        modal->setModalDelegate(nullptr);
}

MZRModalSearchNavigationController* MZRBaseSearchViewController_iPad::modalSearch() { return modalSearchSlot(); }

void MZRBaseSearchViewController_iPad::setModalSearch(MZRModalSearchNavigationController* modalSearch)
{
    QPointer<MZRModalSearchNavigationController>& slot = modalSearchSlot();
    // Setting the same modal again has to stop here, or the next step could delete the very object
    // that is being stored.
    if (slot == modalSearch)
        return;
    deleteIfNotShown(slot);
    slot = modalSearch;
    if (modalSearch)
        modalSearch->setKeptAfterDismissal(true);
}

SearchBar* MZRBaseSearchViewController_iPad::searchBar()
{
    // Made on demand because the field can be asked for before the view loads, for instance to
    // enable it or set its text. An empty hook falls back to the plain field.
    if (!m_searchBar) {
        const auto& make = MZRSearchHooks::shared().makeSearchBar;
        m_searchBar = make ? make() : new SearchBar;
        m_searchBar->setDelegate(this);
    }
    return m_searchBar;
}

void MZRBaseSearchViewController_iPad::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    if (platform::ui::ViewController* content = m_contentController) {
        // From here on the content's parent is this screen, which is what
        // shownChildViewControllers tests.
        addChildViewController(content);
        // The content fills the bounds first, so that the flexible width and height keep it
        // filling them after a resize.
        content->view()->setFrame(view()->bounds());
        content->view()->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
        view()->addSubview(content->view());
    }

    // The first right item is the outermost one.
    QList<BarButtonItem*> items = navigationItem()->rightBarButtonItems();
    // Right items set earlier are kept and move one place inward.
    items.prepend(new BarButtonItem(searchBar()));
    navigationItem()->setRightBarButtonItems(items);

    // Only a screen that finds the slot empty makes the modal, so the hook gets that screen's tab
    // bar; later screens share the result.
    if (!modalSearch()) {
        const auto& make = MZRSearchHooks::shared().modalSearchViewControllerWithTabBarController;
        setModalSearch(make ? make(tabBarController()) : new MZRModalSearchNavigationController);
        // Kept for the process; gone before the application object.
        static bool cleanUpRegistered = false;
        // This branch runs again after the slot was emptied, but one routine is enough: it reads
        // the slot when the application object is destroyed and so deals with whichever modal is
        // there then.
        if (!cleanUpRegistered) {
            cleanUpRegistered = true;
            qAddPostRoutine([] { deleteIfNotShown(modalSearchSlot()); });
        }
    }

    // Has to follow the adding of the field: with the search buttons switched on, it replaces all
    // right items, the field included.
    updateNavigationItem();

    if (!MZRBootstrap::applicationBootstrap()) {
        // Enabled by the first set-up that ends, whether it succeeded or not.
        setSearchBarEnabled(false);
        platform::NotificationCenter::defaultCenter().addObserver(
            this, MZRBackendLoadingFinishedNotification,
            [this](const platform::Notification& notification) { backendLoadingFinishedAction(notification); });
    }
}

void MZRBaseSearchViewController_iPad::viewWillAppear(bool animated)
{
    MZRBaseViewController::viewWillAppear(animated);
    // Repeated at each appearance, so a rotation or tenant change that happened while the screen
    // was hidden is caught up with.
    setFrameForSearchBar();
    updateSearchBarPlacholderTextWithMandant(MZRMandant::applicationMandant());
    if (MZRModalSearchNavigationController* modal = modalSearch())
        updateSearchBarsWithSearchTerm(modal->currentSearchTerm());
}

QList<platform::ui::ViewController*> MZRBaseSearchViewController_iPad::shownChildViewControllers() const
{
    // The content is owned from the constructor on but becomes a child only in viewDidLoad; until
    // then the list is empty.
    if (platform::ui::ViewController* content = m_contentController; content && content->parentViewController() == this)
        return {content};
    return {};
}

void MZRBaseSearchViewController_iPad::viewWillTransitionToSize(const QSizeF& size,
                                                                 platform::ui::TransitionCoordinator& coordinator)
{
    MZRBaseViewController::viewWillTransitionToSize(size, coordinator);
    // The block may run after the screen is gone, hence the QPointer. It takes the orientation
    // from the device when it runs, not from the size passed in.
    coordinator.animateAlongsideTransition([self = QPointer(this)] {
        if (self)
            self->setFrameForSearchBar();
    });
}

void MZRBaseSearchViewController_iPad::setFrameForSearchBar()
{
    const auto& sizeRule = MZRSearchHooks::shared().searchBarSize;
    const bool shortInput = mzr_shouldUseShortInputFieldInNavigationBar(*this);
    const QSizeF size = sizeRule ? sizeRule(platform::Device::isLandscape(), shortInput) : QSizeF(200, 44);
    SearchBar* bar = searchBar();
    // Skips the layout when nothing changes. With the default rule, turning from landscape to
    // portrait goes from 300 x 44 to 200 x 44 and passes; a second call in portrait stops here.
    if (bar->frame().size() == size)
        return;
    bar->setFrame(QRectF(bar->frame().topLeft(), size));
    // The navigation bar places its items' views when it lays out: kept at its old origin,
    // a wider field would reach past the right edge and a narrower one end mid-bar.
    if (platform::ui::View* navigationBar = bar->superview())
        navigationBar->setNeedsLayout();
}

void MZRBaseSearchViewController_iPad::searchForTerm(const QString& term) { openSearchWithInitialTerm(term); }

void MZRBaseSearchViewController_iPad::openSearchWithInitialTerm(const QString& term)
{
    MZRModalSearchNavigationController* modal = modalSearch();
    if (!modal)
        return;
    // Up already, it stays as it is; a term asked for from a screen pushed inside it (the
    // graph's shop search, say) is searched at its root, which the pop shows again.
    if (modal->presentingViewController()) {
        // A size of 1 means the root is already showing. An empty term, as sent by a tap on the
        // field, also changes nothing. With two screens on the stack and a term, the term is set
        // before the pop, so the root has it when it shows.
        if (!term.isEmpty() && modal->viewControllers().size() > 1) {
            modal->setInitialSearchTerm(term);
            modal->popToRootViewController(false);
        }
        return;
    }
    // All of this comes before presenting: the modal starts at its root, reports to the screen
    // that opened it last, and reads the keyboard flag when it appears.
    modal->popToRootViewController(false);
    modal->setModalDelegate(this);
    modal->setInitialSearchTerm(term);
    modal->setSearchBarShouldBecomeFirstResponder(true);
    presentViewController(modal);
}

void MZRBaseSearchViewController_iPad::setSearchBarEnabled(bool enabled) { searchBar()->setEnabled(enabled); }

void MZRBaseSearchViewController_iPad::backendLoadingFinishedAction(const platform::Notification&)
{
    setSearchBarEnabled(true);
    // The first end of loading is enough, so later notifications no longer reach this screen.
    platform::NotificationCenter::defaultCenter().removeObserver(this, MZRBackendLoadingFinishedNotification);
}

void MZRBaseSearchViewController_iPad::updateSearchBarPlacholderTextWithMandant(const std::shared_ptr<MZRMandant>& mandant)
{
    QString placeholder = platform::localizedString(QStringLiteral("search_searchbar_placeholder_text_short"));
    // The long text needs both the room and a tenant to name; if either is missing, the short one
    // stays.
    if (!mzr_shouldUseShortInputFieldInNavigationBar(*this) && mandant)
        placeholder = mzr_localizedStringWithFormat(QStringLiteral("search_searchbar_placeholder_text"), mandant->name());
    searchBar()->setPlaceholder(placeholder);
}

bool MZRBaseSearchViewController_iPad::searchBarShouldBeginEditing(SearchBar&)
{
    // Each tap asks for an empty start instead of the term shown in the field. Returning false
    // keeps editing from starting here.
    openSearchWithInitialTerm(QString());
    return false;
}

void MZRBaseSearchViewController_iPad::searchBarSelectedMandantChanged(SearchBar&, const std::shared_ptr<MZRMandant>& mandant)
{
    updateSearchBarPlacholderTextWithMandant(mandant);
}

void MZRBaseSearchViewController_iPad::modalSearchViewControllerDidSelectTabWithIdentifier(
    MZRModalSearchNavigationController& modalSearch, const QString& identifier)
{
    // Done before the tab changes, so the screen that comes up already shows the term.
    updateSearchBarsWithSearchTerm(modalSearch.currentSearchTerm());
    platform::ui::TabBarController* tabBar = tabBarController();
    if (!tabBar)
        return;
    // More is not one of the tabs the hook can be asked for by identifier, so it is selected
    // directly.
    if (identifier == kMZRMoreIdentifier) {
        tabBar->setSelectedViewController(tabBar->moreNavigationController());
        return;
    }
    // The root tab bar pops that tab to its root and selects it.
    if (const auto& move = MZRNavigationBarItemTargets::shared().moveToViewControllerWithIdentifier)
        move(*tabBar, identifier, {});
}

void MZRBaseSearchViewController_iPad::modalSearchViewControllerDidCancel(MZRModalSearchNavigationController& modalSearch)
{
    updateSearchBarsWithSearchTerm(modalSearch.currentSearchTerm());
}

void MZRBaseSearchViewController_iPad::updateSearchBarsWithSearchTerm(const QString& term)
{
    platform::ui::TabBarController* tabBar = tabBarController();
    if (!tabBar)
        return;
    // A tab shown through More lends its screens to the More stack.
    QList<platform::ui::ViewController*> screens = tabBar->moreNavigationController()->viewControllers();
    // Tabs that are not an MZRNavigationController are passed over.
    for (platform::ui::ViewController* tab : tabBar->viewControllers()) {
        if (auto* navigation = qobject_cast<MZRNavigationController*>(tab))
            screens += navigation->viewControllers();
    }
    // Whole stacks are walked, not just the top screens, so a screen lying under another shows the
    // right term once it is popped to. The interface is no QObject, hence dynamic_cast.
    for (platform::ui::ViewController* screen : screens) {
        if (auto* searchScreen = dynamic_cast<MZRArticleSearchViewController*>(screen))
            searchScreen->updateSearchBarWithTerm(term);
    }
}

void MZRBaseSearchViewController_iPad::updateSearchBarWithTerm(const QString& term) { searchBar()->setText(term); }

void MZRBaseSearchViewController_iPad::updateNavigationItem()
{
    if (!m_showSearchBarButtonItems)
        return;
    // Made once: the pager asks again with every page shown, and an item replaced lives on
    // with the navigation item until the screen goes.
    const bool made = m_searchBarButtonItems.size() == 3
                      && std::all_of(m_searchBarButtonItems.begin(), m_searchBarButtonItems.end(),
                                     [](const QPointer<BarButtonItem>& item) { return !item.isNull(); });
    // On the first call the list is empty and the items are built. Later, with three live items,
    // they are only put back if something else has replaced them in the bar.
    if (made) {
        const QList<BarButtonItem*> items{m_searchBarButtonItems[0], m_searchBarButtonItems[1], m_searchBarButtonItems[2]};
        if (navigationItem()->rightBarButtonItems() != items)
            navigationItem()->setRightBarButtonItems(items);
        return;
    }
    // The buttons' actions hold this guarded pointer, so a tap after the screen is gone does
    // nothing.
    QPointer<MZRBaseSearchViewController_iPad> self(this);
    auto* close = new BarButtonItem(platform::ui::Image::imageNamed(QStringLiteral("nb_close")), BarButtonItem::Style::Plain,
                                    [self] {
                                        if (self)
                                            self->cancelSearch();
                                    });
    platform::ui::View* separatorView = MZRViewElements::separatorViewWithHeight(20);
    separatorView->setBackgroundColor(platform::ui::Color::whiteColor());
    auto* separator = new BarButtonItem(separatorView);
    auto* newSearch = new BarButtonItem(platform::ui::Image::imageNamed(QStringLiteral("nb_b_search")),
                                        BarButtonItem::Style::Plain, [self] {
                                            if (self)
                                                self->initiateNewSearch();
                                        });
    // Kept in the order close, separator, new search, which the comparison above relies on; close
    // is outermost.
    m_searchBarButtonItems = {close, separator, newSearch};
    navigationItem()->setRightBarButtonItems({close, separator, newSearch});
}

void MZRBaseSearchViewController_iPad::cancelSearch()
{
    // Inside the modal search the navigation controller is the modal itself. Anywhere else the
    // cast gives null and the screen just dismisses itself.
    auto* modal = qobject_cast<MZRModalSearchNavigationController*>(navigationController());
    if (!modal) {
        dismissViewController();
        return;
    }
    // Told before the dismissal, in the same order as the modal's own cancel().
    if (MZRModalSearchNavigationControllerDelegate* delegate = modal->modalDelegate())
        delegate->modalSearchViewControllerDidCancel(*modal);
    modal->dismissViewController();
}

void MZRBaseSearchViewController_iPad::initiateNewSearch()
{
    // Outside the modal search this does nothing.
    if (auto* modal = qobject_cast<MZRModalSearchNavigationController*>(navigationController()))
        modal->initiateNewSearch();
}

quint32 MZRBaseSearchViewController_iPad::mzr_navigationBarItems() const
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no argument.
    return m_contentController ? ::mzr_navigationBarItems(*m_contentController) : 0;
}

std::shared_ptr<MZRShopArticle> MZRBaseSearchViewController_iPad::booksellerArticle() const
{
    // A dynamic_cast of null gives null, so a wrapper without content and content without
    // bookseller support both end at nullptr.
    if (auto* support = dynamic_cast<const MZRNavigationBarItemsBooksellerSupport*>(m_contentController.data()))
        return support->booksellerArticle();
    return nullptr;
}
