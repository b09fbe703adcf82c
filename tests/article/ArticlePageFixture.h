#pragma once

// An article page's world: the local backend with its bootstrap and tenant, the app's
// theme, empty lists and histories, and a phone window with a navigation container over
// a plain root screen.

#include "InstalledTheme.h"
#include "ServiceTestSupport.h"
#include "TestSupport.h"

#include "MZRArticleDetailBaseViewController.h"
#include "MZRArticleList.h"
#include "MZRShopArticle.h"

#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace articletest {

// The full record of a hand-written article of the local backend, as a mapped article.
std::shared_ptr<MZRShopArticle> fixtureArticle(qint64 articleId);
// An article mapped from a record written in the test.
std::shared_ptr<MZRShopArticle> articleFromJSON(const char* json);

class ArticlePageTest : public servicetest::ServiceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Pushes the page of the id as an app URL opens it.
    MZRArticleDetailBaseViewController* open(const QVariant& articleId);
    // Runs until the condition holds; the virtual clock moves on only when the loop ran dry.
    bool waitFor(const std::function<bool()>& condition);
    // Until the page's load has ended and its answers have run.
    bool loaded(MZRArticleDetailBaseViewController* page);
    std::size_t detailRequests(qint64 articleId) const;

    InstalledTheme theme;
    platform::ui::Window window{QRectF(0, 0, 375, 667)};
    platform::ui::ViewController* root = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
};

} // namespace articletest
