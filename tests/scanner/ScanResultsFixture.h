#pragma once

// The scan results over the local backend: the kit's article-list test world (virtual
// clock, bootstrap, German tenant) with articles fetched as the scanner finds them.

#include "ArticleListFixture.h"

#include "MZRArchivedUserSettings.h"
#include "MZRCodeScannerComponentViewController.h"
#include "MZRShopArticle.h"
#include "MZRWebService.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace scanresults {

using Articles = std::vector<std::shared_ptr<MZRShopArticle>>;

class ScanResultsTest : public articlelists::ArticleListTest {
protected:
    // Detail records of the local backend, in the order asked.
    Articles fetch(const QStringList& ids)
    {
        Articles found;
        bool done = false;
        MZRWebService::fullMetaDataOfArticlesWithIds(ids, [&](const MZRWebService::ArticleList& articles,
                                                             const platform::Error&) {
            found = articles;
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        Articles ordered;
        for (const QString& id : ids)
            for (const auto& article : found)
                if (article->artikelId().toLongLong() == id.toLongLong())
                    ordered.push_back(article);
        return ordered;
    }
    std::shared_ptr<MZRShopArticle> fetchOne(const QString& id) { return fetch({id}).at(0); }

    static Articles stored() { return MZRCodeScannerComponentViewController::storedArticles(); }
    static QStringList storedIds()
    {
        QStringList ids;
        for (const auto& article : stored())
            ids << QString::number(article->artikelId().toLongLong()) + (article->deprecated() ? "!" : "");
        return ids;
    }
    static QDateTime lastUpdate() { return MZRArchivedUserSettings().scanResultsLastUpdate(); }
};

} // namespace scanresults
