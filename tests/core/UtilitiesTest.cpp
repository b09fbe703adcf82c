/*
 * Exercises the helper functions behind the app's screens: conversions, layout sums, text
 * measuring, URL hand-offs, delayed blocks, number parsing and cookies. Pure functions are run
 * through tables of inputs and expected values. Tests that need a screen share a fixture with a
 * root controller in a window and a URL opener that records instead of opening. There a helper
 * either hands a URL to that opener or presents an alert on the root, and the test taps a button
 * to carry on. The opener, the cell size provider and the device orientation outlive a single
 * test, so whoever changes them has to set them back.
 */
#include "SyntheticTap.h"
#include "TestSupport.h"

#include "MZRQueryParameters.h"
#include "MZRStringAddition.h"
#include "MZRUtils.h"

#include "foundation/Device.h"
#include "foundation/LocalizedStrings.h"
#include "net/HTTPCookieStorage.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform::ui;
using platform::Device;

// The tablet's modal search belongs to the search feature; its class name is what counts.
class MZRModalSearchNavigationController_iPad : public NavigationController {
    Q_OBJECT
public:
    using NavigationController::NavigationController;
};

namespace {

// Takes every URL handed to the desktop and keeps it.
class RecordingOpener : public URLOpener {
public:
    // Empty until a test adds a scheme, so at first canOpenURL() refuses everything, as if no
    // matching app were installed.
    QStringList openableSchemes;
    QList<QUrl> opened;
    bool canOpenURL(const QUrl& url) override { return openableSchemes.contains(url.scheme(), Qt::CaseInsensitive); }
    // Succeeds for URLs that canOpenURL() would refuse, too. The list therefore shows what a
    // helper asked for, whether or not it checked first.
    bool openURL(const QUrl& url) override
    {
        opened << url;
        return true;
    }
};

// --- Store availability and article images -------------------------------------------

TEST(Utilities, StoreAvailabilityFromTheBackendsTrafficLight)
{
    // The match is case-sensitive: "gruen" means available, while "Gruen" ends up as unknown, like
    // an unlisted colour or a null string.
    const QList<std::pair<QString, MZRStoreAvailability>> cases{
        {"gruen", MZRStoreAvailabilityAvailable}, {"gelb", MZRStoreAvailabilityLimited},
        {"rot", MZRStoreAvailabilityNotAvailable}, {"Gruen", MZRStoreAvailabilityUnknown},
        {"blau", MZRStoreAvailabilityUnknown},    {QString(), MZRStoreAvailabilityUnknown},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(MZRUtils::storeAvailabilityFromString(text), expected) << text.toStdString();
}

TEST(Utilities, AvailabilityIconsExistForEveryValue)
{
    // Values without an icon of their own, here 7 and -1, share the icon of value 3. Each name is
    // also loaded as an image, so a name with no resource behind it fails here.
    const QList<std::pair<int, QString>> cases{
        {0, "ic_vf_gruen"},    {1, "ic_vf_gelb"},     {2, "ic_vf_rot"},      {3, "ic_vf_rogation"},
        {4, "ic_vf_pruefen"},  {7, "ic_vf_rogation"}, {-1, "ic_vf_rogation"},
    };
    for (const auto& [value, name] : cases) {
        EXPECT_EQ(MZRUtils::availabilityImageNameFromAvailability(value), name) << value;
        EXPECT_FALSE(Image::imageNamed(name).isNull()) << name.toStdString();
    }
}

TEST(Utilities, ArticleImageURLFromImageJSON)
{
    const QJsonObject image = QJsonDocument::fromJson(R"({"urlPrefix": "https://img.example/cover/",
        "imageprefixid": "A1b2", "ordering": 12, "encodedTitel": "Der-Fänger%20im-Roggen",
        "platzhalter": false})")
                                  .object();
    // The folder joins the id, the ordering and the second argument, with both numbers padded to
    // two digits: A1b2, 12 and 7 give A1b2-12-07. The title is taken over as it comes, so its %20
    // must not be encoded again to %2520.
    EXPECT_EQ(MZRUtils::imageURLWithImageJSON(image, 7),
              QJsonValue("https://img.example/cover/A1b2-12-07/Der-Fänger%20im-Roggen.jpg"));

    QJsonObject first = image;
    first["ordering"] = 1;
    EXPECT_EQ(MZRUtils::imageURLWithImageJSON(first, 3).toString(),
              "https://img.example/cover/A1b2-01-03/Der-Fänger%20im-Roggen.jpg");

    QJsonObject placeholder = image;
    placeholder["platzhalter"] = true;
    EXPECT_TRUE(MZRUtils::imageURLWithImageJSON(placeholder, 7).isNull()) << "a placeholder even with every part";
    // Every part is required. Each one is first left out and then set to JSON null, and both must
    // give a null result rather than a URL with a gap in it.
    for (const char* key : {"urlPrefix", "imageprefixid", "ordering", "encodedTitel"}) {
        QJsonObject missing = image;
        missing.remove(QLatin1String(key));
        EXPECT_TRUE(MZRUtils::imageURLWithImageJSON(missing, 7).isNull()) << key;
        missing[QLatin1String(key)] = QJsonValue::Null;
        EXPECT_TRUE(MZRUtils::imageURLWithImageJSON(missing, 7).isNull()) << key << " as null";
    }
    QJsonObject noFlag = image;
    noFlag.remove("platzhalter");
    EXPECT_TRUE(MZRUtils::imageURLWithImageJSON(noFlag, 7).isString()) << "no flag is no placeholder";
}

// --- Layout ------------------------------------------------------------------------

TEST(Utilities, ArticleCellsPerRow)
{
    // The margin comes off both sides and the rest is divided by the cell width. A width of 770
    // leaves 770 - 20 = 750, exactly five cells of 150, while 768 leaves 748 and so only four. A
    // width of 10 leaves less than nothing and must still give 0, since the count is unsigned.
    MZRUtils::setDefaultArticleGridCellSizeProvider([] { return QSizeF(150, 240); });
    struct Case {
        double width, margin;
        unsigned cells;
    };
    for (const Case& c : {Case{768, 10, 4}, Case{770, 10, 5}, Case{320, 10, 2}, Case{100, 10, 0}, Case{10, 10, 0}})
        EXPECT_EQ(MZRUtils::numberOfArticleCellsInRowForWidth(c.width, c.margin), c.cells) << c.width;
    // Clearing the provider keeps the 150-point cells out of later tests and brings back the
    // built-in size: 375 - 20 = 355 holds three cells of 100.
    MZRUtils::setDefaultArticleGridCellSizeProvider({});
    EXPECT_EQ(MZRUtils::numberOfArticleCellsInRowForWidth(375, 10), 3u) << "the book layout's 100-point cells";
}

TEST(Utilities, OrientationMappingsAndSizes)
{
    using DO = Device::DeviceOrientation;
    using IO = Device::InterfaceOrientation;
    // The landscape sides are crossed because the interface turns against the device to stay
    // upright. Positions that say nothing about up and down, and numbers outside the enum, give
    // Unknown.
    const QList<std::pair<DO, IO>> cases{
        {DO::Portrait, IO::Portrait},         {DO::PortraitUpsideDown, IO::PortraitUpsideDown},
        {DO::LandscapeLeft, IO::LandscapeRight}, {DO::LandscapeRight, IO::LandscapeLeft},
        {DO::FaceUp, IO::Unknown},            {DO::FaceDown, IO::Unknown},
        {DO::Unknown, IO::Unknown},           {static_cast<DO>(9), IO::Unknown},
    };
    for (const auto& [device, interface] : cases)
        EXPECT_EQ(MZRUtils::interfaceOrientationFromDeviceOrientation(device), interface) << static_cast<int>(device);

    Device::setOrientation(Device::Orientation::Landscape);
    EXPECT_TRUE(MZRUtils::isInLandscapeOrientation());
    EXPECT_EQ(MZRUtils::translateSizeToCurrentDeviceOrientation(QSizeF(768, 1024)), QSizeF(1024, 768));
    // Going back to portrait also leaves later tests with the upright device. In portrait a size
    // comes back as given, even one that is wider than tall.
    Device::setOrientation(Device::Orientation::Portrait);
    EXPECT_FALSE(MZRUtils::isInLandscapeOrientation());
    EXPECT_EQ(MZRUtils::translateSizeToCurrentDeviceOrientation(QSizeF(1024, 768)), QSizeF(1024, 768));
}

TEST(Utilities, LayoutModeIconsAreTemplates)
{
    const Image grid = MZRUtils::iconForLayoutMode(1);
    EXPECT_EQ(grid.qimage(), Image::imageNamed("nb_gridview").qimage());
    EXPECT_EQ(grid.renderingMode(), Image::RenderingMode::AlwaysTemplate);
    // Mode 1 alone selects the grid icon. An unexpected number falls back to the list icon, so a
    // button never ends up without an image for it.
    for (const int mode : {0, 2, -1})
        EXPECT_EQ(MZRUtils::iconForLayoutMode(mode).qimage(), Image::imageNamed("nb_listview").qimage()) << mode;
}

TEST(Utilities, AspectFit)
{
    // The scale is the smaller of the two side ratios. For the 50 by 50 square they are 200 / 50 =
    // 4 and 100 / 50 = 2, so 2 wins. For the 400 by 100 strip they are 0.5 and 1, so 0.5 wins.
    const QRectF target(10, 20, 200, 100);
    EXPECT_EQ(ScaleToAspectFitRectInRect(QRectF(0, 0, 50, 50), target), 2.0) << "height limits";
    EXPECT_EQ(ScaleToAspectFitRectInRect(QRectF(0, 0, 400, 100), target), 0.5) << "width limits";
    // Scaled by 2 the square measures 100 by 100. The 100 points of spare width are split evenly,
    // so x is 10 + 50 = 60, and y stays at 20.
    EXPECT_EQ(AspectFitRectInRect(QRectF(0, 0, 50, 50), target), QRectF(60, 20, 100, 100));
}

// --- Text measuring -----------------------------------------------------------------

TEST(Utilities, TextSizesAreRoundedUpAndNoTextTakesNoSpace)
{
    const Font font = Font::systemFontOfSize(15);
    const QSizeF size = MZRUtils::sizeForText("Warenkorb", font, QSizeF(1000, 1000));
    // Applying ceil a second time must change nothing, which holds only if both sides are whole
    // numbers already.
    EXPECT_EQ(size, QSizeF(std::ceil(size.width()), std::ceil(size.height())));
    EXPECT_EQ(size, Label::textSize("Warenkorb", font, 0));
    EXPECT_EQ(MZRUtils::sizeForText(QString(), font, QSizeF(100, 100)), QSizeF(0, 0));

    // The same word in the same font now goes through the label and the attributed text. Both must
    // arrive at the size found for the plain string, or layouts would shift with the helper used.
    Label label;
    label.setText("Warenkorb");
    label.setFont(font);
    EXPECT_EQ(MZRUtils::sizeForLabel(label, QSizeF(1000, 1000)), size);
    const AttributedString attributed("Warenkorb", {{kFontAttributeName, font.toVariant()}});
    EXPECT_EQ(MZRUtils::sizeForAttributedText(attributed, QSizeF(1000, 1000)), size);
}

namespace {

// A label that draws its text in runs of their own, as the kit's attributed labels do.
class RunsLabel : public Label {
public:
    // The plain text is set as well, so text() and attributedText() hold the same characters and
    // differ only in their fonts.
    explicit RunsLabel(const AttributedString& runs) : m_runs(runs) { setText(runs.string()); }
    AttributedString attributedText() const override { return m_runs; }

private:
    AttributedString m_runs;
};

} // namespace

TEST(Utilities, LabelsAreMeasuredByTheTextTheyDraw)
{
    const Font small = Font::systemFontOfSize(12);
    const Font large = Font::boldSystemFontOfSize(30);
    const QString price = QStringLiteral("12,99 €");
    AttributedString styled(QStringLiteral("Preis "), {{kFontAttributeName, small.toVariant()}});
    styled.append(price, {{kFontAttributeName, large.toVariant()}});
    const QSizeF unlimited(1000, 1000);
    // Two points wider than the price in the large font: the price fits on a line, but not with
    // "Preis " in front of it. That forces the wrap in the third case.
    const QSizeF narrow(MZRUtils::sizeForText(price, large, unlimited).width() + 2, 1000);

    struct Case {
        const char* name;
        // Shared, because two of the cases measure the same label at different widths.
        std::shared_ptr<Label> label;
        QSizeF maxSize;
        QSizeF expected;
    };
    auto plain = std::make_shared<Label>();
    plain->setFont(small);
    plain->setText(styled.string());
    auto runs = std::make_shared<RunsLabel>(styled);
    runs->setFont(small);
    // Runs without a font of their own are drawn, and so measured, in the label's font.
    auto unstyled = std::make_shared<RunsLabel>(AttributedString(price, {}));
    unstyled->setFont(large);
    const Case cases[] = {
        {"plain text in the label's font", plain, unlimited, MZRUtils::sizeForText(styled.string(), small, unlimited)},
        {"runs in their own fonts", runs, unlimited, MZRUtils::sizeForAttributedText(styled, unlimited)},
        {"runs wrapped at the width", runs, narrow, MZRUtils::sizeForAttributedText(styled, narrow)},
        {"runs in the label's font", unstyled, unlimited, MZRUtils::sizeForText(price, large, unlimited)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MZRUtils::sizeForLabel(*c.label, c.maxSize), c.expected);
    }
    // The cases differ where the branches would: a label measured by its plain text
    // and font would come out smaller than the runs it draws, and on one line.
    EXPECT_GT(cases[1].expected.width(), cases[0].expected.width());
    EXPECT_GT(cases[2].expected.height(), cases[1].expected.height());
}

TEST(Utilities, TextFitsExactlyIntoItsOwnSizeAndNotOnePointLess)
{
    const Font font = Font::systemFontOfSize(15);
    const QString text = QStringLiteral("Lieferbar in 2 Tagen");
    // With a limit this large nothing wraps, so this is the size of the whole text on one line, in
    // whole points.
    const QSizeF line = MZRUtils::sizeForText(text, font, QSizeF(1e9, 1e9));

    EXPECT_TRUE(MZRUtils::textWillFitInRect(text, QRectF(QPointF(3, 4), line), font, false));
    EXPECT_FALSE(MZRUtils::textWillFitInRect(text, QRectF(QPointF(3, 4), line - QSizeF(0, 1)), font, false));
    EXPECT_FALSE(MZRUtils::textWillFitInRect(text, QRectF(QPointF(3, 4), line - QSizeF(1, 0)), font, false));
    // Half a point less rounds up to the very size in line, so the text still fits. A full point
    // less, as in the two checks before, is already a whole number and stays too small.
    EXPECT_TRUE(MZRUtils::textWillFitInRect(text, QRectF(QPointF(3, 4), line - QSizeF(0.5, 0.5)), font, false))
        << "the rectangle is rounded up first";

    // Two lines at half the width fit a multi-line test, never a single-line one.
    const QRectF twoLines(0, 0, line.width() * 0.6, line.height() * 2);
    // At 0.6 of the width rather than half, there is some slack for a line break that doesn't fall
    // in the middle of the text.
    EXPECT_TRUE(MZRUtils::textWillFitInRect(text, twoLines, font, true));
    EXPECT_FALSE(MZRUtils::textWillFitInRect(text, twoLines, font, false));
}

// --- Application identity -------------------------------------------------------------

TEST(Utilities, BuildTextFromTheGitHashFile)
{
    // The first two lines are trimmed and joined with " - ", and later lines are ignored. Trimming
    // also removes the carriage return of a Windows line ending. With one line there is no
    // dangling dash, and an empty file gives an empty text.
    const QList<std::pair<QString, QString>> cases{
        {"3f2a9c1 \n 2024-05-02\n", "3f2a9c1 - 2024-05-02"},
        {"\t3f2a9c1\r\n2024-05-02  \nmore\n", "3f2a9c1 - 2024-05-02"},
        {"3f2a9c1\n", "3f2a9c1"},
        {"", ""},
    };
    for (const auto& [file, build] : cases)
        EXPECT_EQ(MZRUtils::appBuildFromGitHash(file), build) << file.toStdString();
    EXPECT_FALSE(MZRUtils::appBuild().isEmpty()) << "the build writes the file";
}

// --- Screens, insets and hand-offs ----------------------------------------------------

class UtilitiesOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The replaced opener is kept so that TearDown() can put it back; otherwise later tests
        // would go on recording into this one. The helpers are given no controller, so the window
        // has to be key and visible for them to find root as the current screen.
        previousOpener = Application::setURLOpener(opener);
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }
    void TearDown() override { Application::setURLOpener(previousOpener); }

    // Null when nothing is presented and also when the presented controller is not an alert,
    // because qobject_cast gives null in both cases.
    AlertController* shownAlert() const { return qobject_cast<AlertController*>(root->presentedViewController()); }
    // Taps the alert's button with the title and lets the action run.
    void tapAlertButton(const QString& title)
    {
        AlertController* alert = shownAlert();
        // A failed ASSERT or FAIL leaves only this function. The calling test runs on and needs
        // its own check of the outcome.
        ASSERT_NE(alert, nullptr);
        // Layout comes first so that the buttons have their frames before one of them is tapped.
        alert->view()->layoutIfNeeded();
        for (int i = 0; i < alert->actions().size(); ++i) {
            if (alert->actions()[i].title == title) {
                testsupport::tap(alert->buttonForAction(i));
                testsupport::drainEvents();
                return;
            }
        }
        FAIL() << "no button " << title.toStdString();
    }

    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::shared_ptr<URLOpener> previousOpener;
    Window window{QRectF(0, 0, 375, 667)};
    // QPointer doesn't own the controller, and it turns null by itself once the controller is
    // deleted.
    QPointer<ViewController> root = new ViewController;
};

TEST_F(UtilitiesOnScreen, TheCurrentScreenIsTheRootOrWhatItPresentsOneLevelDeep)
{
    EXPECT_EQ(MZRUtils::currentViewController(), root);
    auto* modal = new ViewController;
    root->presentViewController(modal);
    modal->presentViewController(new ViewController);
    EXPECT_EQ(MZRUtils::currentViewController(), modal);
}

TEST_F(UtilitiesOnScreen, InsetsLeaveRoomForTheTabBarOrTheModalSearch)
{
    // This controller sits in neither a tab bar nor the search, so no room is reserved for it. A
    // null controller is accepted and gets the same zero margins.
    auto* loose = new ViewController(root);
    EXPECT_EQ(MZRUtils::viewInsetsForViewController(loose), QMarginsF(0, 0, 0, 0));
    EXPECT_EQ(MZRUtils::viewInsetsForViewController(nullptr), QMarginsF(0, 0, 0, 0));

    auto* inTab = new ViewController;
    TabBarController tabs;
    tabs.setViewControllers({new NavigationController(inTab)});
    // A height of 56 differs from the 49 expected for the search below, so the test can tell a bar
    // that was measured from a fixed number.
    tabs.tabBar()->setFrame(QRectF(0, 600, 375, 56));
    EXPECT_EQ(MZRUtils::viewInsetsForViewController(inTab), QMarginsF(0, 0, 0, 56)) << "the tab bar's own height";

    auto* inSearch = new ViewController;
    // Q_OBJECT in the class above gives its meta-object this very name. Without it className()
    // would return the parent's name, and the search would look like the plain navigation
    // controller below.
    MZRModalSearchNavigationController_iPad search(inSearch);
    EXPECT_TRUE(MZRUtils::isViewControllerInSearch(inSearch));
    EXPECT_EQ(MZRUtils::viewInsetsForViewController(inSearch), QMarginsF(0, 0, 0, 49));

    NavigationController plain(new ViewController);
    EXPECT_FALSE(MZRUtils::isViewControllerInSearch(plain.topViewController()));
}

TEST_F(UtilitiesOnScreen, CallingAStoreAsksFirstAndDialsAnEscapedNumber)
{
    // QString distinguishes null from empty, so both are tried.
    MZRUtils::callPhoneNumber(QString());
    MZRUtils::callPhoneNumber(QStringLiteral(""));
    EXPECT_EQ(shownAlert(), nullptr) << "no number, no question";

    MZRUtils::callPhoneNumber(QStringLiteral("+49 (89) 123-456#9?x=1"));
    AlertController* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), platform::localizedString("store_locator_call_store_alert_title"));
    EXPECT_TRUE(alert->message().isEmpty());
    ASSERT_EQ(alert->actions().size(), 2);
    EXPECT_EQ(alert->actions()[1].style, AlertController::ActionStyle::Cancel);
    EXPECT_TRUE(opener->opened.isEmpty()) << "nothing is dialled before the answer";

    tapAlertButton(platform::localizedString("store_locator_call_store_alert_call"));
    ASSERT_EQ(opener->opened.size(), 1);
    const QUrl dialled = opener->opened[0];
    // A raw # would end the number after 456 and turn the rest into a fragment, and a raw ? would
    // start a query. They come out as %23 and %3F and the spaces as %20, while the plus sign,
    // brackets and hyphen stay as they are.
    EXPECT_EQ(dialled.toString(QUrl::FullyEncoded), "tel:+49%20(89)%20123-456%239%3Fx%3D1");
    EXPECT_FALSE(dialled.hasQuery()) << "the number cannot add a query";
    EXPECT_FALSE(dialled.hasFragment());
}

TEST_F(UtilitiesOnScreen, CancellingTheCallDialsNothing)
{
    MZRUtils::callPhoneNumber(QStringLiteral("0891234"));
    tapAlertButton(platform::localizedString("generic_button_title_cancel"));
    EXPECT_TRUE(opener->opened.isEmpty());
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(UtilitiesOnScreen, TheMapsQueryKeepsTheWholeAddress)
{
    MZRUtils::openMapsWithAddress(QString());
    EXPECT_TRUE(opener->opened.isEmpty());

    // Several characters here have a meaning of their own in a query: & starts another parameter,
    // # a fragment, and a bare + is often read back as a space. All of them have to survive inside
    // the one value.
    const QString address = QStringLiteral("Kaiser & Co. #3, Hauptstr. 1+2 ?x=y München");
    MZRUtils::openMapsWithAddress(address);
    ASSERT_EQ(opener->opened.size(), 1);
    const QUrl url = opener->opened[0];
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_FALSE(url.hasFragment());
    // Parsing the URL again checks the round trip, so the test doesn't depend on how each
    // character was encoded.
    const QVariantMap query = mzr_queryParameter(url);
    EXPECT_EQ(query.keys(), QStringList{"q"}) << "no parameter smuggled in";
    EXPECT_EQ(query.value("q").toString(), address);
}

TEST_F(UtilitiesOnScreen, TheEReadingAppOpensWhenInstalled)
{
    // With the scheme listed, canOpenURL() says yes, just as it would with the app installed.
    opener->openableSchemes << "quirenEReading";
    MZRUtils::openEBookAppWithParameter("eBookLibrary");
    ASSERT_EQ(opener->opened.size(), 1);
    // QUrl turns a scheme into lower case, hence the comparison without regard to case. The three
    // slashes leave the host empty, which puts eBookLibrary into the path.
    EXPECT_EQ(opener->opened[0].toString().compare("quirenEReading:///eBookLibrary", Qt::CaseInsensitive), 0)
        << opener->opened[0].toString().toStdString();
    EXPECT_EQ(shownAlert(), nullptr);
}

TEST_F(UtilitiesOnScreen, WithoutTheEReadingAppItsStorePageIsOffered)
{
    // No scheme is listed, so the app counts as not installed. The store page may open only after
    // the user has agreed in the alert.
    MZRUtils::openEBookAppWithParameter("eBookLibrary");
    EXPECT_TRUE(opener->opened.isEmpty());
    AlertController* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), platform::localizedString("quiren_ereading_app_notification_title"));
    EXPECT_EQ(alert->message(), platform::localizedString("quiren_ereading_app_notification_message"));

    tapAlertButton(platform::localizedString("quiren_ereading_app_notification_action_title"));
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened[0], MZRUtils::eBookAppStoreURL());
}

TEST_F(UtilitiesOnScreen, ThePhoneIsAvailableOnlyWhereSomethingTakesTelURLs)
{
    EXPECT_FALSE(MZRUtils::isPhoneAvailable());
    opener->openableSchemes << "tel";
    EXPECT_TRUE(MZRUtils::isPhoneAvailable());
    // Only "tel" is listed at this point, yet the settings URL still has to reach the opener.
    MZRUtils::openAppSettings();
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened[0].toString(), Application::openSettingsURLString());
}

// --- Timing and cookies -------------------------------------------------------------------

TEST(Utilities, ABlockRunsOnceOnTheMainQueueAfterItsDelay)
{
    testsupport::TemporaryHome home(true);
    int runs = 0;
    MZRUtils::performBlockAfterDelay([&] { ++runs; }, 0.5);
    // The test moves the clock itself, so no real time is spent waiting. 0.49 seconds is just
    // short of the delay, another 0.01 reaches it, and the 5 seconds at the end would expose a
    // block that repeats.
    home.clock().advance(0.49);
    // The block arrives through the event queue. Without draining it, a count of 0 would prove
    // nothing, as a block already due might still be waiting there.
    testsupport::drainEvents();
    EXPECT_EQ(runs, 0);
    home.clock().advance(0.01);
    testsupport::drainEvents();
    EXPECT_EQ(runs, 1);
    home.clock().advance(5);
    testsupport::drainEvents();
    EXPECT_EQ(runs, 1);
}

TEST(StringAddition, IntegerValueReadsTheLeadingNumberAndStopsAtTheLimits)
{
    struct Case {
        QString text;
        qint64 value;
    };
    // Leading white space and one sign are accepted, reading stops at the first character that is
    // no digit, and a text without digits gives 0. Numbers beyond the range stick to its end
    // instead of wrapping round: one above the maximum gives the maximum, one below the minimum
    // gives the minimum.
    const QList<Case> cases{
        {"42", 42},
        {"  \t-17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"1 2", 1},
        {"00042", 42},
        {QString::fromUtf8("\u0661\u0662"), 0}, // other scripts' digits are no number here
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::numeric_limits<qint64>::max()},
        {"99999999999999999999999", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"-9223372036854775809", std::numeric_limits<qint64>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mzr_integerValue(c.text), c.value) << c.text.toStdString();

    // The second argument limits the length: ten digits pass with 10 and fail with 9. Unlike
    // mzr_integerValue(), this takes the whole text or nothing, so a sign, a space, a decimal
    // point or an exponent is enough to refuse it.
    EXPECT_TRUE(mzr_isPlainDecimalNumber("0123456789", 10));
    EXPECT_FALSE(mzr_isPlainDecimalNumber("0123456789", 9));
    for (const char* text : {"", "-1", "+1", " 1", "1 ", "1.0", "1e3", "\xd9\xa1"})
        EXPECT_FALSE(mzr_isPlainDecimalNumber(QString::fromUtf8(text), 19)) << text;
}

TEST(Utilities, DeletingTheCookieCacheEmptiesTheSharedStore)
{
    auto& storage = platform::net::HTTPCookieStorage::sharedHTTPCookieStorage();
    QNetworkCookie session("session", "abc");
    session.setDomain("shop.example");
    QNetworkCookie basket("basket", "3");
    basket.setDomain("shop.example");
    storage.insertCookie(session);
    storage.insertCookie(basket);
    // The store is shared, so a count of 2 also shows that no other cookies were in it. Were it
    // empty, the last check would pass without anything having been deleted.
    ASSERT_EQ(storage.cookies().size(), 2);

    MZRUtils::deleteCookieCache();
    EXPECT_TRUE(storage.cookies().isEmpty());
}

} // namespace

#include "UtilitiesTest.moc"

TEST(Utilities, TheTransformedSizeOfAViewIsTheBoxAroundItsTurn)
{
    // No view gives an empty size, and an unturned view gives its own size, whatever its position.
    EXPECT_EQ(MZRUtils::transformedSizeFromView(nullptr), QSizeF(0, 0));
    platform::ui::View view(QRectF(5, 5, 90, 145));
    EXPECT_EQ(MZRUtils::transformedSizeFromView(&view), QSizeF(90, 145));
    // This is a turn of 3 degrees. The box around it is w * cos + h * sin wide and h * cos + w *
    // sin high, about 97.47 by 149.51 for the 90 by 145 view. The negative angle checks that the
    // direction of the turn doesn't shrink the box.
    view.setRotation(-M_PI / 60);
    const QSizeF turned = MZRUtils::transformedSizeFromView(&view);
    EXPECT_NEAR(turned.width(), 90 * std::cos(M_PI / 60) + 145 * std::sin(M_PI / 60), 1e-9);
    EXPECT_NEAR(turned.height(), 145 * std::cos(M_PI / 60) + 90 * std::sin(M_PI / 60), 1e-9);
}
