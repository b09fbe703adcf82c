/*
 * Follows the store availability check of an article page through its triggers: the page
 * appearing, the application becoming active, a store chosen in the picker and a new main store.
 * After each trigger the test waits for the answer, then counts the requests the backend received
 * for that store's id and compares the store label.
 */
#include "ArticlePageFixture.h"

#include "MZRArchivedUserSettings.h"
#include "MZRArticleDetailStoreAvailabilityComponentView.h"
#include "MZRBackendService.h"
#include "MZRFormSheetViewController.h"
#include "MZRStoreAvailabilityStateView.h"
#include "MZRStoreInfo.h"
#include "MZRStoreSelectionTableViewController.h"

#include "SyntheticTap.h"

#include "ui/ApplicationLifecycle.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

using namespace articletest;

namespace {

std::shared_ptr<MZRStoreInfo> store(qint64 id, const QString& city)
{
    auto made = std::make_shared<MZRStoreInfo>();
    made->setStoreId(id);
    made->setValueForKey(QStringLiteral("city"), city);
    // The address is the same for each store, so the labels expected below differ in the city
    // alone.
    made->setValueForKey(QStringLiteral("address"), QStringLiteral("Markt 1"));
    return made;
}

class ArticlePageAvailability : public ArticlePageTest {
protected:
    std::size_t checksIn(qint64 storeId) const
    {
        return requestsTo("/rest/availability/store/" + std::to_string(storeId)).size();
    }
    bool answered(MZRArticleDetailBaseViewController* page)
    {
        // The answer counts as there once the state view stops spinning. A view that is not
        // spinning passes at once, so the check must have been triggered before this is called.
        return waitFor([page] { return !page->storeAvailabilityComponentView()->storeAvailabilityStateView()->showsSpinningAnimation(); });
    }
};

TEST_F(ArticlePageAvailability, TheStoreIsCheckedOnAppearanceActivationAndEveryStoreChange)
{
    // Set before the page opens, so that its first check already has a store to ask about.
    MZRStoreInfo::setMainStore(store(4711, "Münster"));
    auto* page = open(QStringLiteral("1101"));
    ASSERT_TRUE(loaded(page));
    ASSERT_TRUE(answered(page));
    MZRArticleDetailStoreAvailabilityComponentView* component = page->storeAvailabilityComponentView();
    EXPECT_FALSE(component->isHidden()) << "a book shows its store availability";
    // Appearing may cause more than one check, so the number is kept as a base and the activation
    // is measured as exactly one more.
    const std::size_t onAppearance = checksIn(4711);
    EXPECT_GE(onAppearance, 1u);
    EXPECT_EQ(servicetest::queryOf(requestsTo("/rest/availability/store/4711").back()).value("artikelid"), "1101");

    Q_EMIT platform::ui::ApplicationLifecycle::shared().didBecomeActive();
    ASSERT_TRUE(answered(page));
    EXPECT_EQ(checksIn(4711), onAppearance + 1) << "an activation checks again";

    // The store button opens the picker for the article; the store chosen there is checked.
    testsupport::tap(component->actionButton());
    auto* sheet = qobject_cast<MZRFormSheetViewController*>(page->presentedViewController());
    ASSERT_TRUE(sheet);
    auto* picker = qobject_cast<MZRStoreSelectionTableViewController*>(sheet->viewControllers().value(0));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->referenceArticle(), page->article());
    ASSERT_TRUE(picker->delegate());
    // Stands in for a tap on a table row: the picker's delegate is told of the choice directly.
    picker->delegate()->didSelectStore(*picker, store(610, "Bonn"));
    ASSERT_TRUE(answered(page));
    // A newly made settings object sees the choice, so it was stored and not just kept by the
    // page.
    EXPECT_EQ(MZRArchivedUserSettings().selectedTemporaryStore()->storeId().toInt(), 610);
    EXPECT_EQ(checksIn(610), 1u);
    EXPECT_EQ(component->selectedStoreLabel()->text(), "Bonn, Markt 1");

    // A new main store (it drops the temporary one) is checked as soon as it is announced.
    MZRBackendService::setMainStoreAndNotify(store(4712, "Köln"));
    ASSERT_TRUE(answered(page));
    EXPECT_EQ(checksIn(4712), 1u);
    // The label moves from Bonn to Köln, so the store picked earlier no longer takes precedence.
    EXPECT_EQ(component->selectedStoreLabel()->text(), "Köln, Markt 1");
}

} // namespace
