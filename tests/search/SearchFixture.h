#pragma once

// A search screen's world: the shop's (local backend, category tree, theme, phone
// window) with a history of its own in the test's home.

#include "ShopFixture.h"

#include "MZRSearchHistoryDataProvider.h"

#include <QDir>

namespace searchtest {

class SearchTest : public shoptest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        MZRSearchHistoryDataProvider::setSharedProvider(
            std::make_shared<MZRSearchHistoryDataProvider>(historyFilePath()));
    }
    void TearDown() override
    {
        MZRSearchHistoryDataProvider::setSharedProvider(nullptr);
        ShopTest::TearDown();
    }

    QString historyFilePath() const { return home.path() + QStringLiteral("/cache/searchTermHistory.cache"); }

    // The search terms the local backend was asked for, in order.
    QStringList searchedTerms() const
    {
        QStringList terms;
        for (const auto& request : requestsTo("/rest/suche/v1"))
            terms << servicetest::queryOf(request).value("suchbegriff");
        return terms;
    }
};

} // namespace searchtest
