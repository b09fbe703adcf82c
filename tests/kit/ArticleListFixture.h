/*
 * Supplies the world that article list tests run in. SetUp() replaces the process-wide keychain,
 * store, debug settings and lifecycle, loads the bootstrap and picks the tenant; TearDown() puts
 * the kept ones back. show() builds the chain a test works on: the list's data source,
 * CategoryArticles, passes a request for more to CategoryPaging, which asks the backend service
 * for the next page and answers through the completion. loaded(), indicatorShown() and
 * articleRequests() tell a test what came of it.
 */
#pragma once

// Article lists over the local backend: a category's articles paged through the backend
// service, a parent screen that hosts the list (and its activity indicator), and a test
// world with a virtual clock, the bootstrap loaded and the German tenant chosen.

#include "InstalledTheme.h"
#include "ServiceTestSupport.h"

#include "MZRBackendService.h"
#include "MZRBasePagingController.h"
#include "MZRBootstrap.h"
#include "MZRCoreDataController.h"
#include "MZRFetchMoreArrayCollectionViewDataSource.h"
#include "MZRLoadMoreFooterView.h"
#include "MZRMandant.h"
#include "MZRPagingInfo.h"
#include "MZRShopArticle.h"
#include "MZRShopArticleCollectionViewController.h"
#include "MZRShopCategory.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserSettings.h"
#include "MZRViewControllerActivityIndicator.h"

#include "SampleBackend.h"
#include "TestSupport.h"

#include "net/NetworkAccess.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/ApplicationLifecycle.h"
#include "ui/NavigationController.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace articlelists {

inline const QString kLargeCategory = QStringLiteral("700");
// The local backend knows no such category and answers 404.
inline const QString kUnknownCategory = QStringLiteral("90001");
inline const std::string kArticlesPath = "/rest/navigation/articles";

// Pages of one category, asked for one after the other.
class CategoryPaging : public MZRBasePagingController, public std::enable_shared_from_this<CategoryPaging> {
public:
    explicit CategoryPaging(const QString& categoryId) : m_category(MZRShopCategory::categoryWithIdAndName(categoryId, QStringLiteral("Kategorie %1").arg(categoryId))) {}

    // Asks for the page after the last one loaded. lastLoadedPage moves on when articles arrive,
    // so after page 1 a failed request for page 2 leaves it at 1 and the next call asks for page 2
    // again; the completion of the failed call gets an empty list and the error.
    void nextShopArticlesWithCompletion(Completion completion) override
    {
        // The request can outlive this object, so the callback holds it weakly and drops the
        // answer, without calling the completion, when it is gone. shared_from_this() needs an
        // owning shared_ptr, which CategoryArticles provides with make_shared.
        std::weak_ptr<CategoryPaging> weakSelf = shared_from_this();
        MZRBackendService::nextShopArticlesOfCategory(
            m_category, {}, {}, int(lastLoadedPage + 1),
            [weakSelf, completion](const std::optional<std::vector<std::shared_ptr<MZRShopArticle>>>& articles,
                                   const std::shared_ptr<MZRPagingInfo>& paging, const platform::Error& error) {
                const auto self = weakSelf.lock();
                if (!self)
                    return;
                QVariantList items;
                if (articles) {
                    self->lastLoadedPage += 1;
                    self->pagingData = paging;
                    for (const auto& article : *articles)
                        items.append(QVariant::fromValue(article));
                }
                completion(items, error);
            });
    }

private:
    std::shared_ptr<MZRShopCategory> m_category;
};

// Ties the data source's hooks to the paging object: whether more can be loaded, loading it, and
// starting over are answered by paging, which is public so that a test can look at its state.
class CategoryArticles : public MZRFetchMoreArrayCollectionViewDataSource {
public:
    explicit CategoryArticles(const QString& categoryId) : paging(std::make_shared<CategoryPaging>(categoryId)) {}
    bool isMoreDataAvailable() const override { return paging->moreArticlesAvailable(); }

    std::shared_ptr<CategoryPaging> paging;

protected:
    void loadNextPage(LoadMoreCompletionHandler completion) override
    {
        paging->nextShopArticlesWithCompletion(std::move(completion));
    }
    void resetPaging() override { paging->reset(); }
};

// Hosts the list as its child and fills its own view with it, as the article list
// screen does.
class ListHost : public platform::ui::ViewController {
public:
    explicit ListHost(MZRShopArticleCollectionViewController* list) : m_list(list) {}
    MZRShopArticleCollectionViewController* list() const { return m_list; }
    QList<platform::ui::ViewController*> shownChildViewControllers() const override { return {m_list}; }

protected:
    void viewDidLoad() override
    {
        addChildViewController(m_list);
        platform::ui::View* listView = m_list->view();
        listView->setFrame(view()->bounds());
        // The frame is taken from the bounds at load time; the flexible sizes let the list follow
        // when the host is resized later.
        listView->setAutoresizingMask(platform::ui::View::FlexibleWidth | platform::ui::View::FlexibleHeight);
        view()->addSubview(listView);
    }

private:
    QPointer<MZRShopArticleCollectionViewController> m_list;
};

// The page of the hand-written fixture with other articles and paging.
inline std::string articlePageBody(int articleCount, bool nextPageAvailable)
{
    QFile file(QString::fromStdString(samplebackend::SampleBackend::defaultDataDirectory())
               + QStringLiteral("/navigation-articles.json"));
    file.open(QIODevice::ReadOnly);
    QJsonObject page = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray articles;
    // The fixture's articles are repeated in order to reach the count: with 3 in the file and 5
    // wanted, the page holds articles 0, 1, 2, 0, 1. An empty fixture gives an empty page, and the
    // check for it also keeps the modulo from dividing by 0.
    const QJsonArray fixture = page.value("artikelliste").toArray();
    for (int i = 0; i < articleCount && !fixture.isEmpty(); ++i)
        articles.append(fixture.at(i % fixture.size()));
    page.insert("artikelliste", articles);
    page.insert("gesamtanzahlArtikel", articleCount);
    // The page is always the first of one or two, so anzahlSeiten agrees with
    // naechsteSeiteVerfuegbar.
    page.insert("paginierung", QJsonObject{{"aktuelleSeite", 1},
                                           {"anzahlArtikelProSeite", 20},
                                           {"naechsteSeiteVerfuegbar", nextPageAvailable},
                                           {"anzahlSeiten", nextPageAvailable ? 2 : 1}});
    return QJsonDocument(page).toJson(QJsonDocument::Compact).toStdString();
}

class ArticleListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A login in a list test goes to this test's keychain, never the system's own.
        previousKeychain = platform::keychain::Keychain::setShared(keychain);
        previousStore = MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
        // Has to follow the line above, so that the stack is set up on this test's own store and
        // not on the one it replaces.
        MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
        previousDebug = MZRTestDebugSettings::setSharedInstance(nullptr);
        previousLifecycle = platform::ui::ApplicationLifecycle::setShared(
            std::make_shared<platform::ui::ApplicationLifecycle>());
        MZRMandant::setApplicationMandant(nullptr);
        // A fatal failure here ends SetUp(), and GoogleTest then skips the test body but still
        // runs TearDown().
        ASSERT_TRUE(servicetest::loadLocalBootstrap(backend, [](std::function<bool()> condition) {
            return runUntil(condition);
        }));
        for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
            if (mandant->isMandantWithIdentifier(QStringLiteral("DE")))
                MZRMandant::setApplicationMandant(mandant);
        // Forgets the requests made for the bootstrap, so that a test counts its own from 0.
        backend.clearRequests();
    }
    void TearDown() override
    {
        MZRBootstrap::resetBootstrap();
        MZRMandant::setApplicationMandant(nullptr);
        platform::ui::ApplicationLifecycle::setShared(previousLifecycle);
        MZRTestDebugSettings::setSharedInstance(previousDebug);
        platform::net::NetworkAccess::setSharedManager(nullptr);
        MZRCoreDataController::setDefaultController(previousStore);
        // Waits while this test's keychain is still the shared one; the check is not fatal, so the
        // earlier keychain is put back even if it fails.
        EXPECT_TRUE(runUntil([this] { return keychain->idle(); })) << "the keychain answers every call";
        platform::keychain::Keychain::setShared(previousKeychain);
    }

    // The virtual clock stands still: nothing times out while a loaded machine runs the
    // tests slowly.
    static bool runUntil(const std::function<bool()>& condition) { return testsupport::runUntil(condition, 20000); }

    // A list of the category's articles in a host screen at the root of a navigation
    // stack, shown in a phone-sized window.
    struct Shown {
        // Members are destroyed in reverse order, so the window goes before this reference to the
        // articles. The plain pointers below own nothing and are good as long as the screens live.
        std::shared_ptr<CategoryArticles> articles;
        MZRShopArticleCollectionViewController* list = nullptr;
        ListHost* host = nullptr;
        platform::ui::NavigationController* navigation = nullptr;
        std::unique_ptr<platform::ui::Window> window;
    };
    Shown show(const QString& categoryId, MZRShopType shopType = MZRShopTypeBooks,
               const std::function<void(MZRShopArticleCollectionViewController&)>& configure = {})
    {
        Shown shown;
        shown.articles = std::make_shared<CategoryArticles>(categoryId);
        shown.list = new MZRShopArticleCollectionViewController(shown.articles, shopType);
        // The list is configured before it gets a host and a window, so the settings are in place
        // when it is first shown.
        if (configure)
            configure(*shown.list);
        shown.host = new ListHost(shown.list);
        shown.navigation = new platform::ui::NavigationController(shown.host);
        shown.window = std::make_unique<platform::ui::Window>();
        shown.window->setRootViewController(shown.navigation);
        shown.window->makeKeyAndVisible();
        shown.window->layoutIfNeeded();
        return shown;
    }
    bool loaded(const Shown& shown, qsizetype count)
    {
        // The count is a lower bound, and the running load must have ended too, so that a test
        // does not take its next step in the middle of a page. False means the wait ran out.
        return runUntil([&] { return shown.articles->displayData().size() >= count && !shown.articles->isLoadingMore(); });
    }
    int articleRequests() const { return int(backend.requestsTo(kArticlesPath).size()); }
    static bool indicatorShown(const platform::ui::ViewController& host)
    {
        const auto* indicator = MZRViewControllerActivityIndicator::existingFor(host);
        return indicator && indicator->activityIndicatorContainerView()
            && indicator->activityIndicatorContainerView()->superview();
    }

    testsupport::TemporaryHome home{true};
    InstalledTheme theme;
    testsupport::LocalBackend backend;
    std::shared_ptr<servicetest::TestKeychain> keychain = servicetest::sessionKeychain();
    // These keep what the setters returned in SetUp(), so that TearDown() can hand the same
    // objects back.
    std::shared_ptr<platform::keychain::Keychain> previousKeychain;
    std::shared_ptr<MZRTestDebugSettings> previousDebug;
    std::shared_ptr<MZRCoreDataController> previousStore;
    std::shared_ptr<platform::ui::ApplicationLifecycle> previousLifecycle;
};

} // namespace articlelists
