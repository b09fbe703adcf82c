/*
 * Hosts one category table as the page's child and passes the selected category through to it,
 * keeping no copy here. The table is built by the first caller that needs it, which may be a
 * selection set before the view loads; viewDidLoad() then adopts it and puts its view on the page.
 * A row chosen in the table comes back through didSelectCategory(), which has a hook build the
 * next screen and pushes it.
 */
#include "MZRWebShopViewController.h"

#include "MZRShopCategory.h"
#include "MZRWebShopCategoriesTableViewController.h"
#include "MZRWebShopHooks.h"

#include "foundation/LocalizedStrings.h"
#include "ui/NavigationController.h"
#include "ui/View.h"

MZRWebShopViewController::MZRWebShopViewController(QObject* parent) : MZRBaseViewController(parent) {}

MZRWebShopViewController::~MZRWebShopViewController()
{
    if (m_contentViewController) {
        // A table that has a parent can outlive this destructor, so both ways back to the page are
        // cut first.
        m_contentViewController->setDelegate(nullptr);
        m_contentViewController->setFirstLoadFinishedHandler({});
        // Never made a child: nobody else deletes it.
        if (!m_contentViewController->parentViewController())
            delete m_contentViewController;
    }
}

MZRWebShopCategoriesTableViewController* MZRWebShopViewController::contentViewController()
{
    if (!m_contentViewController) {
        auto* content = new MZRWebShopCategoriesTableViewController;
        content->setDelegate(this);
        QPointer<MZRWebShopViewController> self(this);
        content->setFirstLoadFinishedHandler([self]() {
            if (self)
                self->firstLoadDidFinish();
        });
        m_contentViewController = content;
    }
    return m_contentViewController;
}

void MZRWebShopViewController::viewDidLoad()
{
    MZRBaseViewController::viewDidLoad();
    setTitle(platform::localizedString(QStringLiteral("menu_webshop")));
    MZRWebShopCategoriesTableViewController* content = contentViewController();
    // From here on shownChildViewControllers() lists the table, and the destructor leaves its
    // deletion to the parent.
    addChildViewController(content);
    content->view()->setFrame(view()->bounds());
    content->view()->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
    view()->addSubview(content->view());
}

QList<platform::ui::ViewController*> MZRWebShopViewController::shownChildViewControllers() const
{
    if (m_contentViewController && m_contentViewController->parentViewController() == this)
        return {m_contentViewController.data()};
    return {};
}

std::shared_ptr<MZRShopCategory> MZRWebShopViewController::selectedCategory()
{
    return contentViewController()->selectedCategory();
}

void MZRWebShopViewController::setSelectedCategory(const std::shared_ptr<MZRShopCategory>& category)
{
    contentViewController()->setSelectedCategory(category);
}

QVariant MZRWebShopViewController::selectedCategoryValue() { return QVariant::fromValue(selectedCategory()); }

void MZRWebShopViewController::setSelectedCategoryValue(const QVariant& category)
{
    // A variant that holds some other type converts to a null pointer.
    setSelectedCategory(category.value<std::shared_ptr<MZRShopCategory>>());
}

void MZRWebShopViewController::didSelectCategory(MZRWebShopCategoriesTableViewController_iPad&, const QVariant& object)
{
    const auto category = object.value<std::shared_ptr<MZRShopCategory>>();
    if (!category)
        return;
    platform::ui::NavigationController* navigation = navigationController();
    const auto& make = MZRWebShopHooks::shared().makeCategoryDetailViewController;
    // Without a navigation controller or an installed hook the choice has no effect.
    if (!navigation || !make)
        return;
    if (platform::ui::ViewController* list = make(category))
        navigation->pushViewController(list, true);
}

bool MZRWebShopViewController::isLoadingFirstContent() const
{
    // Reads the member, not the accessor, so that asking does not build the table; before it
    // exists the answer is false.
    return m_contentViewController && m_contentViewController->isLoadingFirstContent();
}
