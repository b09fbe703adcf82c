#pragma once

// The two history lists filled with dated articles, and a history screen shown at the
// root of a navigation stack in a phone-sized window, over the local backend.

#include "ArticleListFixture.h"

#include "MZRArticleFeatureHooks.h"
#include "MZRArticleList.h"
#include "MZRArticleListItem.h"
#include "MZRConfiguration.h"
#include "MZRModelEnvironment.h"
#include "MZRShopArticle.h"

#include "SyntheticTap.h"

#include "foundation/Clock.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace historytest {

inline std::shared_ptr<MZRShopArticle> article(qint64 id)
{
    auto made = std::make_shared<MZRShopArticle>();
    made->setArtikelId(id);
    made->setTitel(QStringLiteral("Artikel %1").arg(id));
    made->setShopType(MZRShopTypeBooks);
    return made;
}

// The article ids of a list, in the order given.
inline QList<qint64> ids(const QVariantList& articles)
{
    QList<qint64> found;
    for (const QVariant& value : articles)
        found << value.value<std::shared_ptr<MZRShopArticle>>()->artikelId().toLongLong();
    return found;
}

class HistoryTest : public articlelists::ArticleListTest {
protected:
    void SetUp() override
    {
        articlelists::ArticleListTest::SetUp();
        MZRArticleList::resetDefaultLists();
        // The article history's refresh asks the local backend.
        previousMetaDataProvider = MZRModelEnvironment::setListMetaDataProvider({});
        MZRBackendService::installArticleMetaDataProvider();
        previousHooks = MZRArticleFeatureHooks::shared();
        MZRArticleFeatureHooks::shared().showModalReadingSample =
            [this](const std::shared_ptr<MZRShopArticle>& opened, platform::ui::ViewController&) { samplesOpened << opened; };
    }
    void TearDown() override
    {
        MZRArticleFeatureHooks::shared() = previousHooks;
        MZRModelEnvironment::setListMetaDataProvider(previousMetaDataProvider);
        window.reset();
        MZRArticleList::resetDefaultLists();
        if (previousConfiguration)
            MZRConfiguration::setDefaultConfiguration(previousConfiguration);
        articlelists::ArticleListTest::TearDown();
    }

    QDateTime now() const { return platform::Clock::current().now(); }

    // `count` entries with article ids from `firstId` on, the first added at `newest`, each
    // further one `step` seconds before the one before it.
    static MZRArticleListItems dated(int count, qint64 firstId, const QDateTime& newest, double step = 60)
    {
        MZRArticleListItems items;
        for (int i = 0; i < count; ++i) {
            auto item = MZRArticleListItem::initWithArticle(article(firstId + i));
            item->setDateAdded(newest.addMSecs(-qint64(step * 1000 * i)));
            items.push_back(item);
        }
        return items;
    }

    // The configuration with other caps for the histories.
    void setCaps(qint64 articles, qint64 samples)
    {
        QVariantMap config = MZRConfiguration::defaultConfiguration().config();
        config.insert(QStringLiteral("MaxArticleHistoryItems"), articles);
        config.insert(QStringLiteral("MaxReadingSampleHistoryItems"), samples);
        auto previous = MZRConfiguration::setDefaultConfiguration(std::make_shared<MZRConfiguration>(config));
        if (!previousConfiguration)
            previousConfiguration = previous;
    }

    // The screen at the root of a navigation stack in a key window.
    platform::ui::NavigationController* show(platform::ui::ViewController* screen)
    {
        navigation = new platform::ui::NavigationController(screen);
        window = std::make_unique<platform::ui::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        return navigation;
    }
    // Another screen pushed and popped again: the root disappears and appears.
    void leaveAndComeBack()
    {
        navigation->pushViewController(new platform::ui::ViewController, false);
        navigation->popViewController(false);
        window->layoutIfNeeded();
    }
    // An alert presented by any screen shown in the window.
    platform::ui::AlertController* presentedAlert() const { return window ? alertOf(window->rootViewController()) : nullptr; }
    static platform::ui::AlertController* alertOf(platform::ui::ViewController* controller)
    {
        if (!controller)
            return nullptr;
        if (auto* alert = qobject_cast<platform::ui::AlertController*>(controller->presentedViewController()))
            return alert;
        for (platform::ui::ViewController* child : controller->childViewControllers()) {
            if (auto* alert = alertOf(child))
                return alert;
        }
        return nullptr;
    }
    // Taps the alert's button of that style.
    bool answerAlert(platform::ui::AlertController::ActionStyle style)
    {
        platform::ui::AlertController* alert = presentedAlert();
        if (!alert)
            return false;
        const auto actions = alert->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).style == style) {
                testsupport::tap(alert->buttonForAction(i));
                // The action runs once the alert has gone.
                return runUntil([&] { return !presentedAlert(); }) && testsupport::runUntilMainQueueIdle();
            }
        }
        return false;
    }

    MZRArticleFeatureHooks previousHooks;
    MZRModelEnvironment::ListMetaDataProvider previousMetaDataProvider;
    std::shared_ptr<MZRConfiguration> previousConfiguration;
    QList<std::shared_ptr<MZRShopArticle>> samplesOpened;
    platform::ui::NavigationController* navigation = nullptr;
    std::unique_ptr<platform::ui::Window> window;
};

} // namespace historytest
