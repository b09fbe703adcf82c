/*
 * Shows one list of books over a data source and turns a tap on a book into a push of its edit
 * page. The data source comes in through the constructor or setListDataSource, which keeps it and
 * also hands it to the base that displays it. Once the view has loaded, the list is held to a
 * single layout and the scope bar is hidden. A tap unpacks the article and asks
 * editPageNavigationController for the stack, so a subclass can send the page elsewhere.
 */
#include "MZRBooksellerMenuCollectionViewController.h"

#include "MZRLoadMoreFooterView.h"
#include "ui/ActivityIndicatorView.h"

#include "MZRBooksellerEditBookViewController.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleCollectionViewController.h"

#include "ui/NavigationController.h"

namespace {
constexpr quint64 kListLayoutMode = 1;
} // namespace

MZRBooksellerMenuCollectionViewController::MZRBooksellerMenuCollectionViewController(
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource, QObject* parent)
    : MZRShopArticleDisplayViewController(MZRShopTypeBooks, parent)
{
    setListDataSource(std::move(dataSource));
}

MZRBooksellerMenuCollectionViewController::~MZRBooksellerMenuCollectionViewController() = default;

MZRBooksellerMenuCollectionViewController* MZRBooksellerMenuCollectionViewController::controllerWithDataSource(
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource)
{
    return new MZRBooksellerMenuCollectionViewController(std::move(dataSource));
}

void MZRBooksellerMenuCollectionViewController::setListDataSource(
    std::shared_ptr<MZRFetchMoreArrayCollectionViewDataSource> dataSource)
{
    m_listDataSource = std::move(dataSource);
    // Passes the member, since the parameter was moved from on the line above and is null by now.
    setDataSource(m_listDataSource);
}

void MZRBooksellerMenuCollectionViewController::viewDidLoad()
{
    MZRShopArticleDisplayViewController::viewDidLoad();
    MZRShopArticleCollectionViewController* list = articleCollectionViewController();
    list->setExclusiveLayoutMode(true);
    list->setLayoutMode(kListLayoutMode);
    setHidesScopeBar(true);
}

platform::ui::NavigationController* MZRBooksellerMenuCollectionViewController::editPageNavigationController() const
{
    return navigationController();
}

void MZRBooksellerMenuCollectionViewController::didSelectArticleAtIndexPath(MZRShopArticleCollectionViewController&,
                                                                            const QVariant& article,
                                                                            const platform::ui::IndexPath&)
{
    // A variant that holds another type yields a null pointer here. The tap is then ignored, as an
    // edit page without an article would open on a book the shop picks.
    const auto shopArticle = article.value<std::shared_ptr<MZRShopArticle>>();
    if (!shopArticle)
        return;
    MZRBooksellerEditBookViewController::presentBooksellerEditBookViewControllerWithArticle(
        shopArticle, editPageNavigationController());
}
