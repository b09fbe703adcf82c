// `--sample-lists N`: the option, and the lists it fills from the local backend.
#include "ServiceTestSupport.h"

#include "MZRArticleList.h"
#include "MZRArticleListItem.h"
#include "MZRBackendService.h"
#include "MZRDeveloperSampleLists.h"
#include "MZRLaunchOptions.h"
#include "MZRModelEnvironment.h"
#include "MZRShopArticle.h"

#include <gtest/gtest.h>

namespace {

using servicetest::ServiceTest;

// Keeps the order of the list, so comparing the result checks the sequence of the articles as well
// as which ones are there.
QStringList idsOf(MZRArticleList& list)
{
    QStringList ids;
    for (const auto& article : list.articles())
        ids << article->artikelId().toString();
    return ids;
}

TEST(DeveloperSampleListsOption, NeedsTheLocalBackendAndACountInRange)
{
    // `count` is compared just for rows without an error, so its value in the refused rows has no
    // effect. The second row differs from the first by the missing backend option alone, which
    // shows that the count 3 is not what is refused.
    struct Case {
        QStringList arguments;
        int count;
        bool error;
    } const cases[] = {
        {{"--backend", "local", "--sample-lists", "3"}, 3, false},
        {{"--sample-lists", "3"}, 3, true},
        {{"--backend", "local", "--sample-lists", "0"}, 0, true},
        {{"--backend", "local", "--sample-lists", "many"}, 0, true},
        {{"--backend", "local", "--sample-lists", "501"}, 501, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const MZRLaunchOptions options = MZRLaunchOptions::parse(QStringList{QStringLiteral("mzr-shop")} + c.arguments);
        EXPECT_EQ(!options.errorText.isEmpty(), c.error) << options.errorText.toStdString();
        if (!c.error) {
            EXPECT_EQ(options.sampleLists, c.count);
        }
    }
}

// N articles on the cart, N others on the wish list, the cart's on both histories,
// newest first and a day apart.
TEST_F(ServiceTest, TheSampleListsComeFromTheLocalBackend)
{
    // Takes the present provider out and keeps it, so that titles come from the backend's provider
    // installed next; it is put back once the lists are filled.
    const auto previous = MZRModelEnvironment::setListMetaDataProvider(nullptr);
    MZRBackendService::installArticleMetaDataProvider();
    // Success is reported as an empty text, so the start value has to be a text of its own for the
    // wait below to notice the answer.
    QString problem = QStringLiteral("not done");
    MZRDeveloperSampleLists::fill(3, [&problem](const QString& text) { problem = text; });
    ASSERT_TRUE(runUntil([&problem] { return problem != u"not done"; }));
    MZRModelEnvironment::setListMetaDataProvider(previous);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();

    EXPECT_EQ(idsOf(MZRArticleList::defaultShoppingCart()), QStringList({"1001", "1002", "2001"}));
    EXPECT_EQ(idsOf(MZRArticleList::defaultWishlist()), QStringList({"3001", "4001", "100001"}));
    for (MZRArticleList* history : {&MZRArticleList::defaultArticleHistory(), &MZRArticleList::defaultReadingSamplesHistory()}) {
        EXPECT_EQ(idsOf(*history), idsOf(MZRArticleList::defaultShoppingCart()));
        const auto& items = history->listItems();
        ASSERT_EQ(items.size(), 3u);
        // Newest first and a day apart means dates D, D-1 and D-2, so counting from the first item
        // to the third gives -2. A list in the opposite order would give 2.
        EXPECT_EQ(items[0]->dateAdded().daysTo(items[2]->dateAdded()), -2);
        EXPECT_FALSE(items[1]->article()->titel().isEmpty());
    }
}

} // namespace
