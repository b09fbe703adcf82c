/*
 * Drives the store, online and audio-book download availability views against a local backend and
 * checks what they show, how much room they take and which requests they send. Helper functions
 * build articles and stores; a test puts a store into the shared settings, hands an article to a
 * component, and the component asks the backend and fills its row. Main store, temporary store and
 * tenant are application-wide state, so their order of setting matters. Answers arrive
 * asynchronously, so the tests wait for the checking icon to stop before reading a result.
 */
#include "ServiceTestSupport.h"

#include "MZRArchivedUserSettings.h"
#include "MZRArticleDetailAudioBookDownloadComponentView.h"
#include "MZRArticleDetailOnlineAvailabilityComponentView.h"
#include "MZRArticleDetailPriceComponentView.h"
#include "MZRArticleDetailStoreAvailabilityComponentView.h"
#include "MZRAttributedTextLabel.h"
#include "MZRBootstrap.h"
#include "MZRMandant.h"
#include "MZRShopArticle.h"
#include "MZRStoreAvailabilityStateView.h"
#include "MZRStoreInfo.h"

#include "InstalledTheme.h"

#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/Label.h"

using servicetest::ServiceTest;

namespace {

QString text(const char* key)
{
    // Expected texts come from the same localized lookup as the interface, so a reworded
    // translation does not break a comparison.
    return platform::localizedString(QString::fromLatin1(key));
}

// The local backend's book and e-book; in store 4711 the book is "gelb" (1 in stock) and
// the e-book "rot"; every other store answers "gruen".
std::shared_ptr<MZRShopArticle> book()
{
    auto article = std::make_shared<MZRShopArticle>();
    article->setArtikelId(1001);
    article->setEan(QStringLiteral("9783000010010"));
    article->setShopType(MZRShopTypeBooks);
    return article;
}

std::shared_ptr<MZRShopArticle> ebook()
{
    // Starts from a fresh book, so changing it leaves no other article altered. Id and EAN must
    // both be replaced, as both travel in the availability request.
    auto article = book();
    article->setArtikelId(1002);
    article->setEan(QStringLiteral("9783000010027"));
    article->setShopType(MZRShopTypeEBooks);
    return article;
}

std::shared_ptr<MZRStoreInfo> store(qint64 id, const QString& city)
{
    auto made = std::make_shared<MZRStoreInfo>();
    made->setStoreId(id);
    // City and address are what the store label joins: "Köln" gives "Köln, Markt 1".
    made->setValueForKey(QStringLiteral("city"), city);
    made->setValueForKey(QStringLiteral("address"), QStringLiteral("Markt 1"));
    return made;
}

class AvailabilityComponents : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Comes after the base set-up, so that requests logged up to here do not enter the counts
        // the tests compare.
        backend.clearRequests();
    }
    std::size_t checksIn(qint64 storeId) const
    {
        return requestsTo("/rest/availability/store/" + std::to_string(storeId)).size();
    }
    // Sums just the three stores these tests use. A test with another store id must add it here,
    // or a check of that store would go unnoticed where zero is expected.
    std::size_t checks() const { return checksIn(4711) + checksIn(4712) + checksIn(610); }
    // Waits on the real event loop: the checking icon steps on the virtual clock every half
    // second, so moving the clock to whatever is due would race it toward the requests'
    // time-outs. The clock moves only when nothing happens for a while, by the pipeline's
    // resend delay.
    bool waitFor(const std::function<bool()>& condition)
    {
        // At most four waits, each failed one moving the clock by 2 seconds, so a call that fails
        // has moved it by 8. That stays far below the hour after which a temporary store lapses.
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (testsupport::runUntil(condition, 2000))
                return true;
            home.clock().advance(2.0);
        }
        // The last advance may itself have made the condition true, so it is tested once more
        // before giving up.
        return condition();
    }
    void useTenant(const char* country)
    {
        for (const auto& mandant : MZRBootstrap::applicationBootstrap()->availableMandants())
            if (mandant->isMandantWithIdentifier(QString::fromLatin1(country)))
                MZRMandant::setApplicationMandant(mandant);
        // Without a matching tenant the loop leaves the previous one in place, which this catches.
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_TRUE(MZRMandant::applicationMandant()->isMandantWithIdentifier(QString::fromLatin1(country)));
    }

    // As a member it is constructed before SetUp() runs and before a test creates its views, and
    // it outlives the views local to the test body.
    InstalledTheme theme;
};

TEST_F(AvailabilityComponents, WithoutAnyStoreOnlyTheHintShowsWithoutSpacingsAndNothingIsAsked)
{
    // The component needs a parent here: the later checks read from the column whether a change
    // inside the component asks for a new layout.
    platform::ui::View column(QRectF(0, 0, 345, 600));
    auto* placed = new MZRArticleDetailStoreAvailabilityComponentView(QRectF(0, 0, 345, 0));
    column.addSubview(placed);
    MZRArticleDetailStoreAvailabilityComponentView& component = *placed;
    component.setupWithArticle(book());
    settle();
    EXPECT_EQ(checks(), 0u);
    EXPECT_FALSE(component.checkAvailabilityLabel()->isHidden());
    // The casts give the list one element type, since the accessors return different view classes.
    for (platform::ui::View* line : {static_cast<platform::ui::View*>(component.storeAvailabilityViewContainer()),
                                     static_cast<platform::ui::View*>(component.storeAvailabilityLabel()),
                                     static_cast<platform::ui::View*>(component.selectedStoreLabel()),
                                     static_cast<platform::ui::View*>(component.actionButton())})
        EXPECT_TRUE(line->isHidden());
    // Hiding the lines is not enough: spacings left at their normal values would still add to the
    // height compared below, which must be that of the hint alone, rounded up to a whole number.
    EXPECT_EQ(component.verticalSpacingConstraint1()->value(), 0.0);
    EXPECT_EQ(component.verticalSpacingConstraint2()->value(), 0.0);
    EXPECT_EQ(component.verticalSpacingConstraint3()->value(), 0.0);
    EXPECT_EQ(component.sizeThatFits(QSizeF(345, 0)).height(),
              std::ceil(component.checkAvailabilityLabel()->sizeThatFits(QSizeF(345, 0)).height()));
    EXPECT_FALSE(component.selectedStore());

    // Shown again (each appearance asks), still without a store: the column, which would
    // measure all its texts again, has nothing new to lay out.
    column.layoutIfNeeded();
    component.updateAvailabilityInfo();
    // The layout just before cleared this flag, so if it were set now, the update without a store
    // would have set it.
    EXPECT_FALSE(column.needsLayout());
    EXPECT_EQ(checks(), 0u);
    MZRStoreInfo::setMainStore(store(4712, "Köln"));
    component.updateAvailabilityInfo();
    // Read before the event loop runs again: the store's lines already ask for room while the
    // check is under way, not just once the answer is in.
    EXPECT_TRUE(column.needsLayout()) << "the store's lines take room";
    EXPECT_TRUE(component.checkAvailabilityLabel()->isHidden());
    EXPECT_TRUE(waitFor([&] { return !component.storeAvailabilityStateView()->showsSpinningAnimation(); }));
}

TEST_F(AvailabilityComponents, TheTemporaryStoreBeatsTheMainStoreUntilItLapsesOrAMainStoreIsSet)
{
    // The main store has to be set first. Setting it drops a temporary store, so in the opposite
    // order 4712 would be asked and the test would lose its subject.
    MZRStoreInfo::setMainStore(store(4712, "Köln"));
    MZRArchivedUserSettings().setSelectedTemporaryStore(store(4711, "Münster"));
    MZRArticleDetailStoreAvailabilityComponentView component(QRectF(0, 0, 345, 0));
    MZRStoreAvailabilityStateView* row = component.storeAvailabilityStateView();
    component.setupWithArticle(book());

    // While the check runs: the turning checking icon with its text, the store named.
    EXPECT_TRUE(row->showsSpinningAnimation());
    EXPECT_EQ(row->statusImageName(), "ic_vf_pruefen");
    EXPECT_EQ(row->storeAvailabilityLabel()->text(), text("wishlist_store_availability_state_checking"));
    EXPECT_EQ(component.selectedStoreLabel()->text(), "Münster, Markt 1");
    EXPECT_EQ(component.verticalSpacingConstraint2()->value(), MZRArticleDetailStoreAvailabilityComponentView::kVerticalSpacing2);
    ASSERT_TRUE(waitFor([&] { return !row->showsSpinningAnimation(); }));
    EXPECT_EQ(checksIn(4711), 1u);
    EXPECT_EQ(checksIn(4712), 0u);
    // The row's codes, as these tests pin them: 0 for "gruen", 1 for "gelb", 2 for "rot" and 3
    // when there is no usable answer.
    EXPECT_EQ(row->storeAvailability(), 1u);
    EXPECT_EQ(row->statusImageName(), "ic_vf_gelb");
    const auto query = servicetest::queryOf(requestsTo("/rest/availability/store/4711").at(0));
    EXPECT_EQ(query.value("artikelid"), "1001");
    EXPECT_EQ(query.value("ean"), "9783000010010");

    // An hour after it was last read the temporary store has lapsed.
    home.clock().advance(3600);
    // The store is chosen anew in this call, so the same component moves from 4711 to 4712 without
    // another set-up.
    component.updateAvailabilityInfo();
    ASSERT_TRUE(waitFor([&] { return !row->showsSpinningAnimation(); }));
    EXPECT_EQ(checksIn(4712), 1u);
    EXPECT_EQ(component.selectedStoreLabel()->text(), "Köln, Markt 1");

    // A new main store drops a temporary one.
    MZRArchivedUserSettings().setSelectedTemporaryStore(store(4711, "Münster"));
    MZRStoreInfo::setMainStore(store(610, "Bonn"));
    component.updateAvailabilityInfo();
    ASSERT_TRUE(waitFor([&] { return !row->showsSpinningAnimation(); }));
    EXPECT_EQ(checksIn(610), 1u);
    // The log has not been cleared since the start, so this 1 is still the first check. A 2 would
    // mean that the dropped temporary store had been asked again.
    EXPECT_EQ(checksIn(4711), 1u);
    EXPECT_EQ(row->storeAvailability(), 0u);
}

TEST_F(AvailabilityComponents, AnAnswerWithoutTextShowsTheUnknownTextAndAFailureGreysTheStore)
{
    MZRStoreInfo::setMainStore(store(4711, "Münster"));
    MZRArticleDetailStoreAvailabilityComponentView component(QRectF(0, 0, 345, 0));
    MZRStoreAvailabilityStateView* row = component.storeAvailabilityStateView();
    // Taken before the first update, because that update already turns the label grey.
    const platform::ui::Color normal = component.selectedStoreLabel()->textColor();

    // Before its first set-up there is no article: no request, no statement, grey store.
    component.updateAvailabilityInfo();
    ASSERT_TRUE(waitFor([&] { return !row->showsSpinningAnimation(); }));
    EXPECT_EQ(checks(), 0u);
    EXPECT_EQ(row->storeAvailability(), 3u) << "never green for want of an article";
    EXPECT_EQ(row->statusImageName(), "ic_vf_rogation");
    EXPECT_EQ(component.selectedStoreLabel()->textColor(), platform::ui::Color::lightGrayColor());

    // The body has a colour but no text, and the fault serves one request. The colour must be kept
    // while the text falls back to the unknown one.
    backend.addFault({.path = "/rest/availability/store/4711", .count = 1, .body = R"({"ampelEnum": "gelb"})"});
    component.setupWithArticle(book());
    ASSERT_TRUE(waitFor([&] { return !row->showsSpinningAnimation(); }));
    EXPECT_EQ(row->statusImageName(), "ic_vf_gelb");
    EXPECT_EQ(row->storeAvailabilityLabel()->text(), text("wishlist_store_availability_state_unknown"));
    EXPECT_EQ(component.selectedStoreLabel()->textColor(), normal) << "the store's colour comes back";

    // With a count of -1 the fault does not run out, so the resend after the first failure gets a
    // 500 too. One failure alone could be made good by the resend.
    backend.addFault({.path = "/rest/availability/store/4711", .count = -1, .status = 500});
    component.updateAvailabilityInfo();
    ASSERT_TRUE(waitFor([&] { return !row->showsSpinningAnimation(); }));
    EXPECT_EQ(row->storeAvailability(), 3u);
    EXPECT_EQ(row->storeAvailabilityLabel()->text(), text("wishlist_store_availability_state_unknown"));
    EXPECT_EQ(component.selectedStoreLabel()->textColor(), platform::ui::Color::lightGrayColor());
}

TEST_F(AvailabilityComponents, LateAnswersForAnotherArticleOrStoreLandNowhere)
{
    MZRStoreInfo::setMainStore(store(4711, "Münster"));
    MZRArticleDetailStoreAvailabilityComponentView component(QRectF(0, 0, 345, 0));
    MZRStoreAvailabilityStateView* row = component.storeAvailabilityStateView();

    // A reused page: the book's slow "gelb" comes after the e-book's "rot".
    backend.addFault({.path = "/rest/availability/store/4711", .count = 1, .delayMs = 400});
    // The delay applies to one request, so the book's check takes it and the e-book's goes through
    // at once. This reverses the order of the answers.
    component.setupWithArticle(book());
    component.setupWithArticle(ebook());
    ASSERT_TRUE(waitFor([&] { return checksIn(4711) == 2 && !row->showsSpinningAnimation(); }));
    settle();
    // A late book answer would turn this 2 ("rot") into 1 ("gelb").
    EXPECT_EQ(row->storeAvailability(), 2u) << "the e-book's answer stays";

    // Another store chosen while the first store's answer is on its way.
    backend.addFault({.path = "/rest/availability/store/4711", .count = 1, .delayMs = 400});
    component.updateAvailabilityInfo();
    MZRArchivedUserSettings().setSelectedTemporaryStore(store(610, "Bonn"));
    component.updateAvailabilityInfo();
    ASSERT_TRUE(waitFor([&] { return checksIn(610) == 1 && !row->showsSpinningAnimation(); }));
    settle();
    // Two checks from the reused page and one from just before the switch to Bonn.
    EXPECT_EQ(checksIn(4711), 3u);
    EXPECT_EQ(row->storeAvailability(), 0u) << "Bonn's green, not Münster's red";
    EXPECT_EQ(component.selectedStoreLabel()->text(), "Bonn, Markt 1");

    // Checked again (an activation) while the check before still waits: its failure, coming
    // last, does not grey the newer answer.
    const std::string bonn = "/rest/availability/store/610";
    // The held request stays open until released, and the count of 1 lets the next check pass it.
    backend.addFault({.path = bonn, .count = 1, .status = 500, .hold = true});
    component.updateAvailabilityInfo();
    // Uses runUntil() directly, since waitFor() could move the clock and bring the held request
    // closer to its time-out.
    ASSERT_TRUE(testsupport::runUntil([&] { return backend.openRequestsTo(bonn) == 1; }));
    component.updateAvailabilityInfo();
    // The two are the check on switching to Bonn and the newer one; the held check is not in this
    // count yet.
    ASSERT_TRUE(waitFor([&] { return checksIn(610) == 2 && !row->showsSpinningAnimation(); }));
    ASSERT_EQ(row->storeAvailability(), 0u);
    // The older check fails, and so does its resend.
    backend.addFault({.path = bonn, .count = -1, .status = 500});
    // The lasting fault must be in place before the release, or the resend could succeed and the
    // late failure would never reach the component.
    backend.releaseHeldRequests();
    // Four: the switch to Bonn, the newer check, the released older one and its resend.
    ASSERT_TRUE(waitFor([&] { return checksIn(610) == 4; }));
    settle();
    backend.clearFaults();
    EXPECT_EQ(row->storeAvailability(), 0u);
    EXPECT_NE(component.selectedStoreLabel()->textColor(), platform::ui::Color::lightGrayColor());
}

TEST_F(AvailabilityComponents, AHiddenComponentAsksNothingInItsSetUpButADirectCheckStillAsks)
{
    MZRStoreInfo::setMainStore(store(4711, "Münster"));
    MZRArticleDetailStoreAvailabilityComponentView component(QRectF(0, 0, 345, 0));
    component.setComponentViewHidden(true);
    component.setupWithArticle(book());
    settle();
    EXPECT_EQ(checks(), 0u);
    // A request goes out although no visible set-up took place, so the hidden set-up must have
    // kept the article: without one, no check is sent.
    component.updateAvailabilityInfo();
    ASSERT_TRUE(waitFor([&] { return !component.storeAvailabilityStateView()->showsSpinningAnimation(); }));
    EXPECT_EQ(checksIn(4711), 1u);
}

TEST_F(AvailabilityComponents, TheOnlineLineJoinsItsPartsByTenantAndShopType)
{
    const QString free = text("article_free_shipping");
    const QString cloud = text("article_available_in_cloud");
    const QString subscription = text("aritcle_detail_subscription_info_1") + text("aritcle_detail_subscription_info_2");
    const QString dot = QStringLiteral(" \u2022 ");
    // Free shipping appears for books in "DE" but not in "AT", the cloud note for books but not
    // for e-books, and the subscription text replaces the availability of a download. Empty parts
    // bring no dot: a "DE" book with no availability but in the cloud gives the cloud text, one
    // dot and free shipping.
    const struct {
        const char* tenant;
        MZRShopType shopType;
        QString availability;
        bool cloud;
        bool subscription;
        QString line;
    } cases[] = {
        {"DE", MZRShopTypeBooks, "Sofort lieferbar", false, false, "Sofort lieferbar" + dot + free},
        {"DE", MZRShopTypeBooks, "", false, false, free},
        {"AT", MZRShopTypeBooks, "Sofort lieferbar", false, false, "Sofort lieferbar"},
        {"AT", MZRShopTypeBooks, "", false, false, ""},
        {"DE", MZRShopTypeEBooks, "Download", true, false, "Download"},
        {"DE", MZRShopTypeBooks, "", true, false, cloud + dot + free},
        {"AT", MZRShopTypeBooks, "Sofort lieferbar", true, false, "Sofort lieferbar" + dot + cloud},
        {"DE", MZRShopTypeAudioBookDownloads, "Download", false, true, subscription},
        {"DE", MZRShopTypeAudioBookDownloads, "Download", false, false, "Download"},
    };
    // One component serves all cases, so a part left over from the case before would show up in
    // the next line.
    MZRArticleDetailOnlineAvailabilityComponentView component(QRectF(0, 0, 345, 0));
    for (const auto& c : cases) {
        // The tenant is set before the set-up, which is where the line is put together.
        useTenant(c.tenant);
        auto article = book();
        article->setShopType(c.shopType);
        article->setOnlineAvailabilityText(c.availability);
        article->setAvailableInCloud(c.cloud);
        article->setAvailableViaSubscription(c.subscription);
        component.setupWithArticle(article);
        EXPECT_EQ(component.onlineAvailabilityLabel()->attributedText().string(), c.line)
            << c.tenant << " " << int(c.shopType) << " " << c.availability.toStdString();
    }
    EXPECT_EQ(component.sizeThatFits(QSizeF(345, 0)).height() > 0, true);
    // The tenant is still "DE" from the last case, so this fills the line with free shipping. The
    // zero height below then shows that the "AT" set-up emptied it.
    component.setupWithArticle(book());
    useTenant("AT");
    component.setupWithArticle(book());
    EXPECT_EQ(component.sizeThatFits(QSizeF(345, 0)).height(), 0.0) << "an empty line takes no room";
}

TEST_F(AvailabilityComponents, TheDownloadBlockSetsUpItsPriceAndOnlyALineThePageLeftShown)
{
    useTenant("DE");
    auto download = book();
    download->setShopType(MZRShopTypeAudioBookDownloads);
    download->setVerkaufspreis(QStringLiteral("9,95 €"));
    download->setOnlineAvailabilityText(QStringLiteral("Download"));

    MZRArticleDetailAudioBookDownloadComponentView block(QRectF(0, 0, 345, 0));
    // The page hides the inner line for download articles.
    block.availabilityComponentView()->setComponentViewHidden(true);
    block.setupWithArticle(download);
    EXPECT_EQ(block.priceComponentView()->priceLabel()->text(), "9,95 €");
    // The article does carry an availability text, so an empty label means the set-up passed over
    // the hidden line.
    EXPECT_TRUE(block.availabilityComponentView()->onlineAvailabilityLabel()->text().isEmpty());
    // Equal heights mean that the hidden line adds neither its own height nor a gap.
    EXPECT_EQ(block.sizeThatFits(QSizeF(345, 0)).height(), block.priceComponentView()->sizeThatFits(QSizeF(345, 0)).height());

    MZRArticleDetailAudioBookDownloadComponentView hidden(QRectF(0, 0, 345, 0));
    hidden.setComponentViewHidden(true);
    hidden.setupWithArticle(download);
    EXPECT_TRUE(hidden.priceComponentView()->priceLabel()->text().isEmpty()) << "a hidden block sets up nothing";
    // The missing article shows that the set-up was not passed on at all; an empty label alone
    // could also come from an article without a price.
    EXPECT_FALSE(hidden.priceComponentView()->article());
}

} // namespace
