/*
 * Checks the backend service's favourites calls: adding, removing and listing answer through
 * completions that run before the call returns. The fixture swaps in a usage event logger that
 * collects events as text, so a test can compare what was stored with what was reported.
 */
#include "BackendServiceFixture.h"

#include "MZRBackendService.h"
#include "MZRFavorite.h"
#include "MZRFavorites.h"

using platform::Error;

namespace {

class FavoritesServicesTest : public BackendServiceFixture {
protected:
    void SetUp() override
    {
        BackendServiceFixture::SetUp();
        // The lambda holds this fixture's address, so the earlier logger is kept and put back in
        // TearDown. An event reads as name, "Name" and "Parameter", for example "Add favorite
        // category Romane 101".
        previousLogger = MZRModelEnvironment::setUsageEventLogger([this](const QString& name, const QVariantMap& attributes) {
            events << name + " " + attributes.value("Name").toString() + " " + attributes.value("Parameter").toString();
        });
    }
    void TearDown() override
    {
        MZRModelEnvironment::setUsageEventLogger(previousLogger);
        BackendServiceFixture::TearDown();
    }
    QStringList events;
    MZRModelEnvironment::UsageEventLogger previousLogger;
};

TEST_F(FavoritesServicesTest, AddingAndRemovingAlwaysSucceedAndAreReported)
{
    const auto bookseller = MZRFavorite::favoriteWithType(0, "Anna Buch", 0, "42");
    const auto category = MZRFavorite::favoriteWithType(1, "Romane", 1, "101");
    int successes = 0;
    const auto count = [&successes](bool success, const Error& error) {
        EXPECT_FALSE(error);
        // A bool adds 1 or 0, so four successful calls give 4.
        successes += success;
    };
    MZRBackendService::addFavorite(bookseller, count);
    MZRBackendService::addFavorite(bookseller, count); // already stored
    MZRBackendService::removeFavorite(category, count); // never stored
    MZRBackendService::addFavorite(category, count);
    EXPECT_EQ(successes, 4) << "within the call";
    EXPECT_EQ(events, (QStringList{"Add favorite bookseller Anna Buch 42", "Add favorite bookseller Anna Buch 42",
                                   "Remove favorite category Romane 101", "Add favorite category Romane 101"}));
    std::vector<std::shared_ptr<MZRFavorite>> stored;
    MZRBackendService::favoritesWithCompletion([&stored](const auto& favorites, const Error&) { stored = favorites; });
    // Three adds leave two entries: adding the same bookseller twice stores no duplicate.
    ASSERT_EQ(stored.size(), 2u);
    // The category was added last and is listed first.
    EXPECT_EQ(stored[0]->title(), "Romane");
}

TEST_F(FavoritesServicesTest, EmptyStoreGivesNothing)
{
    bool called = false;
    MZRBackendService::favoritesWithCompletion([&called](const auto& favorites, const Error& error) {
        EXPECT_TRUE(favorites.empty());
        EXPECT_FALSE(error);
        called = true;
    });
    EXPECT_TRUE(called);
}

} // namespace
