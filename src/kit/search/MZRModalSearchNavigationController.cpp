/*
 * Runs a search screen whose term is the text of a field on its root page. The opener sets term
 * and keyboard flag before presenting; the flag is acted on when the controller has appeared.
 * Leaving by a tab or by cancel tells the delegate, in different orders. With another kind of root
 * page there is no field here, and the field steps are skipped.
 */
#include "MZRModalSearchNavigationController.h"

#include "MZRBaseViewController.h"

#include "foundation/LocalizedStrings.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace {

// The stand-in's search page: a field under the bar.
class MZRModalSearchStandInPage : public MZRBaseViewController {
public:
    // Null until the view has loaded; searchField() sees to that.
    platform::ui::TextField* field = nullptr;

    MZRModalSearchStandInPage() { setTitle(platform::localizedString(QStringLiteral("tab_title_search"))); }

protected:
    void viewDidLoad() override
    {
        MZRBaseViewController::viewDidLoad();
        // Leaves 16 on each side: a view 400 wide gets a field of 368, and the flexible width
        // keeps the margins.
        field = new platform::ui::TextField(QRectF(16, 16, view()->bounds().width() - 32, 36));
        field->setAutoresizingMask(platform::ui::View::FlexibleWidth);
        field->setBackgroundColor(platform::ui::Color::fromWhite(0.93f));
        view()->addSubview(field);
    }
};

} // namespace

MZRModalSearchNavigationController::MZRModalSearchNavigationController(QObject* parent)
    : MZRNavigationController(new MZRModalSearchStandInPage, parent)
{
}

MZRModalSearchNavigationController::MZRModalSearchNavigationController(platform::ui::ViewController* rootViewController,
                                                                       QObject* parent)
    : MZRNavigationController(rootViewController, parent)
{
}

MZRModalSearchNavigationController::~MZRModalSearchNavigationController() = default;

platform::ui::TextField* MZRModalSearchNavigationController::searchField() const
{
    auto* page = dynamic_cast<MZRModalSearchStandInPage*>(rootViewController());
    if (!page)
        return nullptr;
    // Called for its effect: it loads the view if needed, so viewDidLoad has made the field before
    // it is read.
    page->view();
    return page->field;
}

QString MZRModalSearchNavigationController::currentSearchTerm() const
{
    platform::ui::TextField* field = searchField();
    return field ? field->text() : QString();
}

void MZRModalSearchNavigationController::setInitialSearchTerm(const QString& term)
{
    // Stored even when there is no field, so initialSearchTerm() still returns it.
    m_initialSearchTerm = term;
    if (platform::ui::TextField* field = searchField())
        field->setText(term);
}

void MZRModalSearchNavigationController::setSearchBarShouldBecomeFirstResponder(bool becomeFirstResponder)
{
    m_searchBarShouldBecomeFirstResponder = becomeFirstResponder;
}

void MZRModalSearchNavigationController::initiateNewSearch()
{
    popToRootViewController(false);
    setInitialSearchTerm(QString());
}

void MZRModalSearchNavigationController::viewDidAppear(bool animated)
{
    MZRNavigationController::viewDidAppear(animated);
    // The flag is not reset here, so while it is set each appearance takes the keyboard again.
    if (m_searchBarShouldBecomeFirstResponder) {
        if (platform::ui::TextField* field = searchField())
            field->becomeFirstResponder();
    }
}

void MZRModalSearchNavigationController::selectTabWithIdentifier(const QString& identifier)
{
    MZRModalSearchNavigationControllerDelegate* delegate = m_modalDelegate;
    // Closes first, so the delegate switches tabs with the modal out of the way. The delegate is
    // then handed this object, which therefore has to survive its dismissal.
    dismissViewController();
    if (delegate)
        delegate->modalSearchViewControllerDidSelectTabWithIdentifier(*this, identifier);
}

void MZRModalSearchNavigationController::cancel()
{
    // Here the delegate comes first and can read the term while the modal is still up.
    if (m_modalDelegate)
        m_modalDelegate->modalSearchViewControllerDidCancel(*this);
    dismissViewController();
}
