/*
 * Gives derived tests their own store, debug settings and keychain in place of the process-wide
 * ones, then loads the bootstrap from the local backend and makes Germany the current tenant. The
 * order matters because tenants come out of the loaded bootstrap. TearDown puts the replaced
 * instances back, so a derived SetUp has to call this one first.
 */
#pragma once

// A test that talks to the local backend through a loaded bootstrap and a current tenant.

#include "LocalBackend.h"
#include "ServiceTestSupport.h"
#include "TestSupport.h"

#include "MZRBootstrap.h"
#include "MZRCoreDataController.h"
#include "MZRMandant.h"
#include "MZRTestDebugSettings.h"

#include "keychain/Keychain.h"
#include "net/NetworkAccess.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <string>

class CatalogServiceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousStore = MZRCoreDataController::setDefaultController(std::make_shared<MZRCoreDataController>());
        MZRCoreDataController::defaultController().setupAutoMigratingCoreDataStack();
        previousDebug = MZRTestDebugSettings::setSharedInstance(nullptr);
        previousKeychain = platform::keychain::Keychain::setShared(keychain);
        MZRMandant::setApplicationMandant(nullptr);
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, so the replaced
        // instances are restored even then.
        ASSERT_TRUE(servicetest::loadLocalBootstrap(backend, [](std::function<bool()> condition) {
            return testsupport::runUntil(condition);
        }));
        selectMandant("DE");
        // Drops the requests of the setup, so a test counts its own alone.
        backend.clearRequests();
    }
    void TearDown() override
    {
        // Waits for open keychain calls before anything is swapped back, so that no late answer
        // meets restored state.
        EXPECT_TRUE(testsupport::runUntil([this] { return keychain->idle(); })) << "the keychain answers every call";
        MZRBootstrap::resetBootstrap();
        MZRMandant::setApplicationMandant(nullptr);
        MZRTestDebugSettings::setSharedInstance(previousDebug);
        platform::keychain::Keychain::setShared(previousKeychain);
        platform::net::NetworkAccess::setSharedManager(nullptr);
        MZRCoreDataController::setDefaultController(previousStore);
    }

    // A country the bootstrap does not offer leaves the current tenant unchanged.
    void selectMandant(const QString& country)
    {
        for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
            if (mandant->isMandantWithIdentifier(country))
                MZRMandant::setApplicationMandant(mandant);
    }
    // Looks a tenant up without making it current, and gives null for a country not offered.
    std::shared_ptr<MZRMandant> mandant(const QString& country) const
    {
        for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
            if (mandant->isMandantWithIdentifier(country))
                return mandant;
        return nullptr;
    }

    // The decoded query of a recorded request.
    static QUrlQuery queryOf(const samplebackend::RecordedRequest& request)
    {
        return QUrlQuery(QString::fromStdString(request.query));
    }
    // Percent escapes are resolved. An absent key gives an empty string, just like an empty value.
    static QString value(const samplebackend::RecordedRequest& request, const QString& key)
    {
        return queryOf(request).queryItemValue(key, QUrl::FullyDecoded);
    }

    testsupport::TemporaryHome home;
    testsupport::LocalBackend backend;
    std::shared_ptr<MZRTestDebugSettings> previousDebug;
    std::shared_ptr<servicetest::TestKeychain> keychain = servicetest::sessionKeychain();
    std::shared_ptr<platform::keychain::Keychain> previousKeychain;
    std::shared_ptr<MZRCoreDataController> previousStore;
};
