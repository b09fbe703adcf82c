/*
 * Gives a service test a known start and puts the process-wide state back afterwards. SetUp
 * follows an order: the bootstrap is loaded before the tenant is chosen, and the login state has
 * settled before a test begins. Tests steer the metadata provider through unknownArticleIds and
 * read the ids it was asked for in metaDataRequests.
 */
#pragma once

// A loaded bootstrap of the local backend, its tenant, a fresh login state, and an
// article-metadata provider that answers from the ids alone, so the facade's service
// groups are tested without the metadata service's own fixtures.

#include "LocalBackend.h"
#include "ServiceTestSupport.h"
#include "TestSupport.h"

#include "MZRArticleList.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRModelEnvironment.h"
#include "MZRShopArticle.h"
#include "MZRTestDebugSettings.h"
#include "MZRUserAuthenticationManager.h"

#include "foundation/MainQueue.h"
#include "keychain/Keychain.h"
#include "net/NetworkAccess.h"

#include <QSet>
#include <QUrlQuery>

#include <gtest/gtest.h>

class BackendServiceFixture : public ::testing::Test {
protected:
    explicit BackendServiceFixture(bool virtualClock = false) : home(virtualClock) {}

    void SetUp() override
    {
        // The setters return the object they replace, which is kept so that TearDown can put it
        // back. The memory keychain keeps the tests' credentials out of the machine's own.
        previousKeychain = platform::keychain::Keychain::setShared(platform::keychain::Keychain::makeMemory());
        previousDebug = MZRTestDebugSettings::setSharedInstance(nullptr);
        servicetest::loadLocalBootstrap(backend, [](std::function<bool()> condition) { return testsupport::runUntil(condition); });
        MZRMandant::loadMandantFromDefaults();
        MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
        bool ready = false;
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().initializeOAuth2AccountStore([&ready] { ready = true; });
        testsupport::runUntil([&ready] { return ready; });
        previousMetaData = MZRModelEnvironment::setListMetaDataProvider(
            [this](const QStringList& ids, MZRModelEnvironment::ArticlesCompletion completion) {
                // The ids are noted before unknown ones are dropped, so a test sees the request as
                // it was made.
                metaDataRequests << ids;
                std::vector<std::shared_ptr<MZRShopArticle>> articles;
                // Unknown ids are skipped and the rest is reversed: asked for 1, 2, 3 with 2
                // unknown, the answer holds 3 and 1. Code that pairs articles with ids by position
                // fails here.
                for (const QString& id : ids) {
                    if (unknownArticleIds.contains(id))
                        continue;
                    auto article = std::make_shared<MZRShopArticle>();
                    // An id that is no number becomes 0 here.
                    article->setArtikelId(id.toLongLong());
                    article->setTitel(QStringLiteral("Titel %1").arg(id));
                    articles.push_back(article);
                }
                // The service's order is not the request's.
                std::reverse(articles.begin(), articles.end());
                // The answer is posted to the main queue and not given within the call, so a
                // caller has to wait for it.
                platform::dispatchMainAsync([completion, articles] { completion(articles, {}); });
            });
    }

    void TearDown() override
    {
        // The provider installed by SetUp captures this fixture, so it must be replaced before the
        // fixture is destroyed.
        MZRModelEnvironment::setListMetaDataProvider(previousMetaData);
        MZRArticleList::resetDefaultLists();
        MZRUserAuthenticationManager::resetSharedUserAuthenticationManager();
        MZRBootstrap::resetBootstrap();
        MZRMandant::setApplicationMandant(nullptr);
        MZRTestDebugSettings::setSharedInstance(previousDebug);
        platform::keychain::Keychain::setShared(previousKeychain);
        platform::net::NetworkAccess::setSharedManager(nullptr);
    }

    // Waits for the login's answer and returns its error, which is empty after a success.
    platform::Error login(const QString& user = QStringLiteral("buchhandel@test.mzr-shop.example"),
                          const QString& password = QStringLiteral("buch2026!"))
    {
        bool done = false;
        platform::Error result;
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().authenticateWithUsernamePassword(
            user, password, [&](const platform::Error& error) {
                done = true;
                result = error;
            });
        testsupport::runUntil([&done] { return done; }, 15000);
        return result;
    }

    static QUrlQuery queryOf(const samplebackend::RecordedRequest& request)
    {
        return QUrlQuery(QString::fromStdString(request.query));
    }

    // Members are destroyed in reverse order, so the backend goes before the home directory that
    // was set up ahead of it.
    testsupport::TemporaryHome home;
    testsupport::LocalBackend backend;
    QSet<QString> unknownArticleIds;
    QList<QStringList> metaDataRequests;
    std::shared_ptr<platform::keychain::Keychain> previousKeychain;
    std::shared_ptr<MZRTestDebugSettings> previousDebug;
    MZRModelEnvironment::ListMetaDataProvider previousMetaData;
};
