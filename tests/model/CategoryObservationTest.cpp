/*
 * Checks which writes to a shop category reach its change observers and when observation ends. The
 * fixture builds a category tree in the store; the tests look categories up by id, write to them
 * and record what the callbacks receive. An observer is registered with a QObject as its context,
 * which bounds its life and is also the handle for removing it.
 */
#include "ModelTestSupport.h"
#include "TestSupport.h"

#include "MZRShopCategory.h"
#include "MZRSortOption.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Key = MZRShopCategory::ObservedKey;

class CategoryObservation : public ::testing::Test {
protected:
    CategoryObservation()
    {
        // Members are initialised before this body runs, so the home, the environment and the
        // store are in place when the tree is made.
        MZRShopCategory::createShopCategoriesWithDictionary(modeltest::fixtureObject("navigation-tree.json"));
    }
    std::shared_ptr<MZRShopCategory> category(const QString& id) { return MZRShopCategory::findCategoryWithID(id); }
    QJsonObject asn() const { return modeltest::fixtureObject("navigation-articles.json").value("asn").toObject(); }

    testsupport::TemporaryHome home;
    modeltest::ModelEnvironment environment;
    modeltest::ObjectStore store;
};

} // namespace

TEST_F(CategoryObservation, EveryWriteOfTheObservedCategoryIsToldAlsoEqualValuesAndFailedAnswers)
{
    const auto ebooks = category("201");
    ASSERT_TRUE(ebooks);
    QObject context;
    std::vector<Key> heard;
    ebooks->addChangeObserver(&context, [&heard](Key key) { heard.push_back(key); });

    ebooks->updateWithFiltersJSON(asn());
    ebooks->setTotalNumberOfArticles(12);
    ebooks->setTotalNumberOfArticles(12);
    ebooks->setSortOptions({});
    ebooks->updateWithFiltersJSON(std::nullopt);
    // Five writes give five entries in call order; an update from a filter answer reports Filters
    // alone.
    EXPECT_EQ(heard, std::vector<Key>({Key::Filters, Key::TotalNumberOfArticles, Key::TotalNumberOfArticles,
                                       Key::SortOptions, Key::Filters}))
        << "an equal total and a failed answer's emptied filters are told too";

    heard.clear();
    category("202")->setTotalNumberOfArticles(3);
    category("202")->updateWithFiltersJSON(asn());
    EXPECT_TRUE(heard.empty()) << "another category's writes are not this observer's";
}

TEST_F(CategoryObservation, ObservationEndsWithItsContextOrOnRemoval)
{
    const auto ebooks = category("201");
    int told = 0;
    auto gone = std::make_unique<QObject>();
    QObject kept;
    // The two observers add 100 and 1, so the sum tells who was called: 1 means only the kept one,
    // 101 would mean both.
    ebooks->addChangeObserver(gone.get(), [&told](Key) { told += 100; });
    ebooks->addChangeObserver(&kept, [&told](Key) { ++told; });
    gone.reset();
    ebooks->setTotalNumberOfArticles(1);
    EXPECT_EQ(told, 1);

    ebooks->removeChangeObservers(&kept);
    ebooks->setTotalNumberOfArticles(2);
    EXPECT_EQ(told, 1);
}
