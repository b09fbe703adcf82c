/*
 * Builds the surroundings for article page tests and the waiting they need. SetUp puts a
 * navigation container over a plain root screen into the window, and open() pushes a page there.
 * Tests then wait with waitFor() or loaded(), which alternate between running the event loop and
 * advancing the virtual clock, and count what the backend received with detailRequests().
 */
#include "ArticlePageFixture.h"

#include "MZRJSONMapping.h"

#include "SampleBackend.h"

#include <QFile>
#include <QJsonArray>

namespace articletest {

std::shared_ptr<MZRShopArticle> fixtureArticle(qint64 articleId)
{
    // The first file holding the id wins, a file that cannot be opened is skipped, and an id found
    // in none gives null.
    for (const char* name : {"/articles.json", "/articles-samples.json", "/articles-formats.json"}) {
        QFile file(QString::fromStdString(samplebackend::SampleBackend::defaultDataDirectory() + name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QJsonValue& record : QJsonDocument::fromJson(file.readAll()).array())
            if (record.toObject().value("artikelId").toInteger() == articleId)
                return MZRShopArticle::mzr_objectWithJSONDictionary(record.toObject());
    }
    return nullptr;
}

std::shared_ptr<MZRShopArticle> articleFromJSON(const char* json)
{
    return MZRShopArticle::mzr_objectWithJSONDictionary(QJsonDocument::fromJson(QByteArray(json)).object());
}

void ArticlePageTest::SetUp()
{
    ServiceTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here.
    if (HasFatalFailure())
        return;
    MZRArticleList::resetDefaultLists();
    root = new platform::ui::ViewController;
    navigation = new platform::ui::NavigationController(root);
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    window.layoutIfNeeded();
    backend.clearRequests();
}

void ArticlePageTest::TearDown()
{
    settle();
    window.setRootViewController(nullptr);
    MZRArticleList::resetDefaultLists();
    ServiceTest::TearDown();
}

MZRArticleDetailBaseViewController* ArticlePageTest::open(const QVariant& articleId)
{
    auto* page = MZRArticleDetailBaseViewController::showArticleDetailViewForArticleID(articleId, *navigation);
    window.layoutIfNeeded();
    return page;
}

bool ArticlePageTest::waitFor(const std::function<bool()>& condition)
{
    // Six rounds advance the clock by 12.0 in all; a timer further off is not reached.
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (testsupport::runUntil(condition, 500))
            return true;
        home.clock().advance(2.0);
    }
    return condition();
}

bool ArticlePageTest::loaded(MZRArticleDetailBaseViewController* page)
{
    // A page destroyed while waiting counts as ended, and the weak pointer keeps the check from
    // touching it.
    QPointer<MZRArticleDetailBaseViewController> watched(page);
    const bool ended = waitFor([watched] { return !watched || !watched->isLoadingFirstContent(); });
    settle();
    return ended;
}

std::size_t ArticlePageTest::detailRequests(qint64 articleId) const
{
    return requestsTo("/rest/articles/" + std::to_string(articleId) + "/detail").size();
}

} // namespace articletest
