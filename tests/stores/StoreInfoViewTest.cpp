/*
 * Checks the view that presents one store: its text lines, its phone, mail and map links, the
 * button that makes it the main store, and the table cell that wraps it. The fixture places one
 * view in a key window and the tests feed it stores with more or fewer fields. Which links are
 * active depends on the URL schemes the application's opener accepts, so tests install their
 * recording opener before they set the store. The main store is shared static state, which the
 * view compares with its own store to choose the icon.
 */
#include "MZRStoreInfoTableViewCell.h"
#include "MZRStoreInfoView.h"

#include "GVKTheming.h"
#include "InstalledTheme.h"
#include "MZRActionSheetController.h"
#include "MZRAttributedTextLabel.h"
#include "MZRBackendService.h"
#include "StoreFixtures.h"
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using storetests::fullStore;
using storetests::makeStore;
using storetests::OpenerScope;

namespace {

class StoreInfoViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = new platform::ui::ViewController;
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        view = MZRStoreInfoView::storeInfoView();
        root->view()->addSubview(view);
        view->setFrame(QRectF(0, 0, 375, 300));
    }

    // Tells the two icons apart by rendering mode: the main store's icon is a template image and
    // the ordinary one is not. Both would need another test if that ever changed.
    bool iconIsMainStoreIcon() const
    {
        const platform::ui::Image image = view->selectAsMainStoreButton()->imageForState(platform::ui::Button::Normal);
        return image.renderingMode() == platform::ui::Image::RenderingMode::AlwaysTemplate;
    }

    // Declared first, so it is built before the theme and the window and destroyed after them.
    testsupport::TemporaryHome home;
    InstalledTheme theme;
    platform::ui::Window window;
    platform::ui::ViewController* root = nullptr;
    // The view is added to the root view, and the fixture does not delete it.
    MZRStoreInfoView* view = nullptr;
};

TEST_F(StoreInfoViewTest, MissingFieldsLeaveNoGapsSeparatorsOrOldValues)
{
    OpenerScope scope({"tel", "mailto", "https"});
    view->setStoreInfo(fullStore(1));
    EXPECT_EQ(view->storeNameAddionLabel()->text(), "im Zentrum");
    EXPECT_EQ(view->storeAddressLabel()->text(), "Marktplatz 1\n80331 München");
    EXPECT_EQ(view->storePhoneLabel()->attributedText().string(),
              platform::localizedString("store_info_tel_label") + ": +49 89 123456");
    EXPECT_TRUE(view->phoneButton()->isEnabled());
    EXPECT_TRUE(view->mailButton()->isEnabled());
    // Measured with every field present. It serves as the frame in which the last line must still
    // fit, and later as the height a sparser store has to stay below.
    const double fullHeight = view->heightThatFits(375);
    view->setFrame(QRectF(0, 0, 375, fullHeight));
    view->layoutIfNeeded();
    EXPECT_LE(view->storeEmailLabel()->frame().bottom(), fullHeight);
    testsupport::screenshot(view, testsupport::screenshotPath("store-info-view.png"));

    // The same view gets a store with a name and a city only: no stray parts, no old numbers.
    view->setStoreInfo(makeStore(2, {{"name", "Filiale Bahnhof"}, {"city", "Graz"}}));
    EXPECT_EQ(view->storeNameAddionLabel()->text(), "Graz") << "the city stands in for a missing addition";
    EXPECT_EQ(view->storeAddressLabel()->text(), "Graz");
    // These lines held values from store 1 a moment ago, so a line that is merely skipped for a
    // missing field would still show the old number.
    for (MZRAttributedTextLabel* line : {view->storePhoneLabel(), view->storeFaxLabel(), view->storeEmailLabel()})
        EXPECT_TRUE(line->attributedText().isEmpty());
    EXPECT_FALSE(view->phoneButton()->isEnabled());
    EXPECT_FALSE(view->mailButton()->isEnabled());
    EXPECT_LT(view->heightThatFits(375), fullHeight);
    // Guards against a missing value being printed as the word "null".
    for (const auto* label : {view->storeNameLabel(), view->storeNameAddionLabel(), view->storeAddressLabel()})
        EXPECT_FALSE(label->text().contains("null")) << label->text().toStdString();

    // The map query is built from the present parts only.
    view->setStoreInfo(makeStore(3, {{"name", "Ohne Straße"}, {"city", "Wien"}}));
    view->openMap(view->mapButton());
    ASSERT_EQ(scope.opener->opened.size(), 1);
    // With neither street nor postal code the query is exactly the city, with no leading comma or
    // space. The opener has recorded one URL, so this is the map's.
    EXPECT_EQ(QUrlQuery(scope.opener->opened[0]).queryItemValue("q"), "Wien");
}

TEST_F(StoreInfoViewTest, LinksAreActiveOnlyWhereTheDesktopTakesThem)
{
    const auto activeFont = gvk_attributesForFontName(MZRActiveLinkFontClass)->value(platform::ui::kFontAttributeName);
    const auto inactiveFont = gvk_attributesForFontName(MZRInactiveLinkFontClass)->value(platform::ui::kFontAttributeName);
    // A line reads "field: value", so the last character lies in the value and the first in the
    // field name. For "...: +49 89 123456" this looks at the 6. The text must not be empty, or the
    // index would be -1.
    const auto valueFont = [](MZRAttributedTextLabel* label) {
        const platform::AttributedString& text = label->attributedText();
        return text.attributesAtIndex(text.length() - 1).value(platform::ui::kFontAttributeName);
    };
    const auto fieldFont = [](MZRAttributedTextLabel* label) {
        return label->attributedText().attributesAtIndex(0).value(platform::ui::kFontAttributeName);
    };
    {
        // Each opener lives in its own block, so the previous one is back before the next is
        // installed.
        OpenerScope scope({"mailto"});
        view->setStoreInfo(fullStore(1));
        EXPECT_FALSE(view->phoneButton()->isEnabled()) << "no program takes tel: here";
        EXPECT_EQ(valueFont(view->storePhoneLabel()), inactiveFont);
        EXPECT_TRUE(view->mailButton()->isEnabled());
        EXPECT_EQ(valueFont(view->storeEmailLabel()), activeFont);
        EXPECT_EQ(valueFont(view->storeFaxLabel()), inactiveFont) << "fax is never a link";
        EXPECT_NE(fieldFont(view->storeEmailLabel()), activeFont) << "the field name keeps the label's font";

        view->composeEmail(view->mailButton());
        ASSERT_EQ(scope.opener->opened.size(), 1);
        EXPECT_EQ(scope.opener->opened[0].toString(), "mailto:markt@example.com");
    }
    {
        OpenerScope scope({"tel"});
        // A new store object is needed here: the view ignores an object it already has, and the
        // links would keep the state they got from the mailto opener.
        view->setStoreInfo(fullStore(1));
        EXPECT_TRUE(view->phoneButton()->isEnabled());
        EXPECT_FALSE(view->mailButton()->isEnabled());
        // Called directly, past the disabled button. The recorder notes a URL even when it refuses
        // the scheme, so an empty list proves that the view did not try to open anything.
        view->composeEmail(view->mailButton());
        EXPECT_TRUE(scope.opener->opened.isEmpty());
    }
    // An address cannot add headers or recipients to the mail.
    const QUrl crafted = MZRStoreInfoView::mailURL("a@b.de?cc=x@y.de&body=hi");
    // The question mark ends up as part of the address: path() gives the whole text back decoded,
    // and no query part exists that a mail program could read cc or body from.
    EXPECT_EQ(crafted.path(), "a@b.de?cc=x@y.de&body=hi");
    EXPECT_FALSE(crafted.hasQuery());
}

TEST_F(StoreInfoViewTest, TheSameObjectDoesNotRefreshAnEqualCopyDoes)
{
    auto store = fullStore(1, "Alt");
    view->setStoreInfo(store);
    // The view holds the same shared object, yet its labels keep the text from the first call. To
    // show an edited store, pass a new object, as the copy below does.
    store->setValueForKey("name", "Neu");
    view->setStoreInfo(store);
    EXPECT_EQ(view->storeNameLabel()->text(), "Alt");
    view->setStoreInfo(std::make_shared<MZRStoreInfo>(*store));
    EXPECT_EQ(view->storeNameLabel()->text(), "Neu");
}

TEST_F(StoreInfoViewTest, TheMainStoreIconComparesIdsAsNumbers)
{
    view->setStoreInfo(fullStore(4711));
    EXPECT_FALSE(view->isActiveStore()) << "no main store stored";
    EXPECT_FALSE(iconIsMainStoreIcon());

    // The stored id is a double and the view's id a 64-bit integer. 4711.0 and 4711 have to count
    // as the same store although the variants differ in type.
    MZRStoreInfo::setMainStore(makeStore(QVariant(4711.0), {{"name", "Markt"}}));
    view->updateStoreIconState();
    EXPECT_TRUE(view->isActiveStore());
    EXPECT_TRUE(iconIsMainStoreIcon());

    // A tap on the main store's icon offers nothing.
    view->layoutIfNeeded();
    testsupport::tap(view->selectAsMainStoreButton());
    EXPECT_FALSE(view->actionSheetController());

    MZRStoreInfo::setMainStore(makeStore(4712));
    view->updateStoreIconState();
    EXPECT_FALSE(view->isActiveStore());
}

TEST_F(StoreInfoViewTest, SettingTheMainStoreAsksFirstAndNotifiesOnSuccess)
{
    MZRStoreInfo::setMainStore(makeStore(1));
    int notifications = 0;
    platform::NotificationCenter::defaultCenter().addObserver(this, MZRMainStoreChangeNotification,
                                                              [&](const platform::Notification&) { ++notifications; });
    view->setStoreInfo(fullStore(2));

    // Plays one full choice: tap the icon, check that the sheet offers two actions, tap the one at
    // the index, then wait until the sheet is gone. The events are drained last so that work
    // queued by the choice is done before the caller looks at the result.
    const auto chooseOnSheet = [&](int index) {
        view->layoutIfNeeded();
        testsupport::tap(view->selectAsMainStoreButton());
        ASSERT_TRUE(view->actionSheetController());
        platform::ui::AlertController* sheet = view->actionSheetController()->alertController();
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->actions().size(), 2);
        testsupport::tap(sheet->buttonForAction(index));
        ASSERT_TRUE(testsupport::runUntil([&] { return !root->presentedViewController(); }));
        testsupport::drainEvents();
    };
    // Cancelling has to come first: once store 2 is the main store, a tap on its icon opens no
    // sheet and the second choice could not be made.
    chooseOnSheet(0); // cancel
    EXPECT_EQ(notifications, 0);
    EXPECT_FALSE(view->isActiveStore());
    EXPECT_EQ(MZRStoreInfo::mainStore()->storeId().toInt(), 1);

    chooseOnSheet(1); // set (logged out: kept on the device)
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(view->isActiveStore());
    EXPECT_EQ(MZRStoreInfo::mainStore()->storeId().toInt(), 2);
}

TEST_F(StoreInfoViewTest, WithoutTheIconTheTextTakesItsRoom)
{
    view->setStoreInfo(fullStore(1));
    view->layoutIfNeeded();
    // Kept for comparison: without the button the name has to start further left.
    const double withIcon = view->storeNameLabel()->frame().x();
    view->setSelectableAsMainStore(false);
    view->layoutIfNeeded();
    EXPECT_FALSE(view->isSelectableAsMainStore());
    EXPECT_LT(view->storeNameLabel()->frame().x(), withIcon);
    EXPECT_TRUE(view->selectAsMainStoreButton()->isHidden());
}

TEST_F(StoreInfoViewTest, ACellShowsStoresAndIgnoresOtherObjects)
{
    MZRStoreInfoTableViewCell cell;
    cell.prepareWithObject(QVariant::fromValue(fullStore(1, "Erste")));
    EXPECT_EQ(cell.infoView()->storeNameLabel()->text(), "Erste");
    // A string holds no store, so the cell keeps showing the previous one instead of going blank.
    // Only prepareForReuse() below empties it.
    cell.prepareWithObject(QVariant(QStringLiteral("kein Laden")));
    EXPECT_EQ(cell.infoView()->storeNameLabel()->text(), "Erste");
    cell.prepareForReuse();
    EXPECT_FALSE(cell.infoView()->storeInfo());
}

} // namespace
