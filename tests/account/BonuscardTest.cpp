/*
 * Checks the card screen from three sides: the static drawing of a number as a barcode, read back
 * with ZXing; the screen loading a customer's number from the local backend; and its clock and
 * edit button on controllers built directly. In the loading tests the login comes first, then any
 * fault, then showCard, because the controller starts its request by itself once shown. The tests
 * then poll until a number or an alert has arrived and compare labels, hidden flags and the render
 * counter.
 */
#include "AccountTestSupport.h"

#include "MZRAccountSettingsCrossLinkViewController.h"
#include "MZRBonuscardViewController.h"

#include "GVKFloatingAlertMZRAddition.h"
#include "GVKFloatingAlertsViewController.h"
#include "MZRDateAddition.h"
#include "MZRScreenRegistry.h"

#include "foundation/Clock.h"
#include "foundation/LocalizedStrings.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QSet>

#include <ZXing/ReadBarcode.h>

#include <QLocale>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using accounttest::AccountTest;

// What a scanner reads from the image; empty when it finds no Code 128.
std::string decoded(const QImage& image)
{
    // The view only borrows the image's pixels, so the image must outlive it. Lum means one byte
    // per pixel, and the stride has to be passed because QImage pads its rows to multiples of four
    // bytes.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::Code128));
    return result.isValid() ? result.text() : std::string();
}

class BonuscardTest : public AccountTest {
protected:
    MZRBonuscardViewController* showCard()
    {
        MZRBonuscardViewController::registerScene();
        auto* card = qobject_cast<MZRBonuscardViewController*>(MZRScreenRegistry::create(MZRBonuscardViewController::kSceneIdentifier));
        // ASSERT macros need a void function, so a missing or wrongly typed screen is recorded
        // here and returned as null; callers assert on the result before using it.
        EXPECT_TRUE(card);
        if (card)
            show(card);
        return card;
    }
    // True when there is no indicator, no container for it, or the container is in no view. That
    // also holds before a load has begun, so callers pair it with a sign that an answer came.
    static bool loaded(MZRBonuscardViewController* card)
    {
        return !MZRViewControllerActivityIndicator::existingFor(*card)
               || !MZRViewControllerActivityIndicator::existingFor(*card)->activityIndicatorContainerView()
               || !MZRViewControllerActivityIndicator::existingFor(*card)->activityIndicatorContainerView()->superview();
    }
};

// Every drawable number gives an 8-bit grey image exactly 320 pixels wide that reads back
// as the number; what cannot be drawn gives no image and no crash.
TEST(BonuscardBarcodeTest, DrawableNumbersReadBackAndOthersGiveNoImage)
{
    // 123 modules and 2 × 7 of quiet zone: scaled by 320 / 137, 32 modules make 74 pixels.
    const QImage known = MZRBonuscardViewController::barcodeImageForNumber(QStringLiteral("3083123456789"));
    // Thirteen digits take a start, six digit pairs, a switch of code set, the odd digit and a
    // check: ten symbols of 11 modules plus a stop of 13 make 123. 32 × 320 / 137 is 74.7, cut to
    // 74.
    EXPECT_EQ(known.size(), QSize(320, 74));
    for (const QString& number : {QStringLiteral("3083123456789"), QStringLiteral("9276001234567890"), QStringLiteral("A-7"),
                                  QString(80, u'8')}) {
        const QImage image = MZRBonuscardViewController::barcodeImageForNumber(number);
        ASSERT_FALSE(image.isNull()) << number.toStdString();
        EXPECT_EQ(image.width(), 320);
        EXPECT_EQ(image.format(), QImage::Format_Grayscale8);
        // At 320 pixels a code of more modules than pixels cannot be read; card numbers
        // are far shorter.
        if (number.size() < 40) {
            // Eighty digits are 40 pairs, with start and check 42 symbols: 42 × 11 + 13 = 475
            // modules on 320 pixels, so only width, format and shades are checked for them.
            EXPECT_EQ(decoded(image), number.toStdString());
        }
        // One row is enough, as the bars run from top to bottom; the set must hold both black and
        // white, so an all-white image fails too.
        const QSet<int> shades = [&image] {
            QSet<int> found;
            for (int x = 0; x < image.width(); ++x)
                found.insert(image.constScanLine(image.height() / 2)[x]);
            return found;
        }();
        EXPECT_EQ(shades, (QSet<int>{0, 255})) << "no interpolated greys";
    }
    for (const QString& number : {QString(), QStringLiteral("92760012345Ä"), QString(81, u'8')})
        EXPECT_TRUE(MZRBonuscardViewController::barcodeImageForNumber(number).isNull()) << number.toStdString();
}

// The customer's card shows as a barcode; the same number again draws nothing new; a
// number that cannot be drawn shows without a barcode.
TEST_F(BonuscardTest, ACardShowsItsNumberAndBarcodeDrawnOncePerNumber)
{
    ASSERT_TRUE(login());
    MZRBonuscardViewController* card = showCard();
    ASSERT_TRUE(card);
    ASSERT_TRUE(runUntil([card] { return !card->bonuscardNumber().isEmpty() && loaded(card); }));
    EXPECT_EQ(card->title(), platform::localizedString(QStringLiteral("account_settings_shop_payback")));
    EXPECT_EQ(card->bonuscardNumberLabel()->text(), QStringLiteral("9276001234567890"));
    EXPECT_FALSE(card->barcodeContainerView()->isHidden());
    EXPECT_TRUE(card->noCardInfoView()->isHidden());
    EXPECT_EQ(decoded(card->barcodeImageView()->image().qimage()), "9276001234567890");
    EXPECT_EQ(card->barcodeImageView()->frame().width(), 320);
    // On screens of any density the bars stay black and white.
    for (const double ratio : {1.0, 1.5, 2.0, 3.0}) {
        // The target has the device pixels of a screen of this density: a view 320 wide gives 480
        // pixels at 1.5. Any smoothing while scaling would show up as a further grey value.
        const QSizeF size = card->barcodeImageView()->bounds().size() * ratio;
        QImage shown(size.toSize(), QImage::Format_RGB32);
        shown.setDevicePixelRatio(ratio);
        card->barcodeImageView()->render(&shown);
        QSet<int> greys;
        for (int y = 0; y < shown.height(); y += 7)
            for (int x = 0; x < shown.width(); ++x)
                greys.insert(qGray(shown.pixel(x, y)));
        EXPECT_EQ(greys, (QSet<int>{0, 255})) << "ratio " << ratio;
    }
    EXPECT_EQ(card->barcodeRenderCount(), 1);

    card->fetchBonuscardNumber();
    settle();
    // One request comes from showing the screen and one from the explicit fetch, so the unchanged
    // counter below is not due to a skipped load.
    EXPECT_EQ(requestsTo("/rest/de/bonuscard").size(), 2u);
    EXPECT_EQ(card->barcodeRenderCount(), 1) << "the same number is not drawn again";

    card->setBonuscardNumber(QStringLiteral("KARTE-Ü"));
    // A failed attempt counts as well: the number changed, and drawing it gave a null image.
    EXPECT_EQ(card->barcodeRenderCount(), 2);
    EXPECT_EQ(card->bonuscardNumberLabel()->text(), QStringLiteral("KARTE-Ü"));
    EXPECT_TRUE(card->barcodeImageView()->image().isNull());
    EXPECT_TRUE(card->barcodeImageView()->isHidden());
}

// No card (404 without body) shows the notice with the add button; a failure shows its
// alert over neither (offline only when no answer came), and its retry loads again.
TEST_F(BonuscardTest, NoCardShowsTheNoticeAndAFailureItsAlertWithRetry)
{
    struct Case {
        const char* what;
        samplebackend::Fault fault;
        bool offline;
    };
    const Case cases[] = {
        {"HTTP 500", {.path = "/rest/de/bonuscard", .count = -1, .status = 500}, false},
        {"connection dropped", {.path = "/rest/de/bonuscard", .count = -1, .drop = true}, true},
    };
    ASSERT_TRUE(login(booksellerUser()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.addFault(c.fault);
        MZRBonuscardViewController* card = showCard();
        ASSERT_TRUE(card);
        ASSERT_TRUE(runUntil([card] { return !card->floatingAlertsViewController()->floatingAlerts().isEmpty(); }));
        settle();
        EXPECT_TRUE(loaded(card));
        EXPECT_TRUE(card->barcodeContainerView()->isHidden());
        EXPECT_TRUE(card->noCardInfoView()->isHidden());
        const auto alerts = card->floatingAlertsViewController()->floatingAlerts();
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0].identifier(), c.offline ? mzr_offlineFloatingAlertWithRetryActionBlock({}).identifier()
                                                    : mzr_loadErrorFloatingAlertWithRetryActionBlock({}).identifier());

        // The fault must go before the retry, and the request list with it, so that the one
        // request counted below is the retry's own.
        backend.clearFaults();
        backend.clearRequests();
        card->floatingAlertsViewController()->performFloatingAlertAction(alerts[0].actions().value(0));
        ASSERT_TRUE(runUntil([this] { return requestsTo("/rest/de/bonuscard").size() == 1; }));
        settle();
        EXPECT_TRUE(card->floatingAlertsViewController()->floatingAlerts().isEmpty());
        EXPECT_TRUE(card->barcodeContainerView()->isHidden());
        EXPECT_FALSE(card->noCardInfoView()->isHidden());
        EXPECT_EQ(card->noCardInfoLabel()->text(), platform::localizedString(QStringLiteral("bonuscard_barcode_no_card")));
        EXPECT_FALSE(card->addBonuscardButton()->isHidden());
        EXPECT_EQ(card->barcodeRenderCount(), 0);
    }
}

// The clock reads "HH:mm:ss" of the platform clock whatever the region settings, ticks
// twice a second, and goes with the screen.
TEST_F(BonuscardTest, TheClockShowsThePlatformTimeAndStopsWithTheScreen)
{
    const QLocale previous;
    // Arabic for Egypt writes times with Arabic-Indic digits, so a time formatted through the
    // default locale would differ from the expected text. The default is process-wide, hence the
    // copy taken before.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    home.clock().setNow(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
    auto* card = new MZRBonuscardViewController;
    card->view();
    EXPECT_EQ(card->currentTimeLabel()->text(), QStringLiteral("09:05:07"));
    home.clock().advance(1);
    card->updateTimeLabel();
    EXPECT_EQ(card->currentTimeLabel()->text(), QStringLiteral("09:05:08"));
    EXPECT_EQ(mzr_timeString(), QStringLiteral("09:05:08"));
    // Put back ahead of the assertion below, which could leave the test early with the locale
    // still changed.
    QLocale::setDefault(previous);

    // A QPointer turns null when its object is destroyed, so the last check proves that deleting
    // the screen also deletes the timer.
    QPointer<QTimer> timer = card->timeUpdateTimer();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    delete card;
    EXPECT_TRUE(timer.isNull());
}

// Edit opens PayBack's page for DE and the card's page for the others, with the token.
TEST_F(BonuscardTest, EditOpensTheTenantsCardPage)
{
    struct Case {
        const char* country;
        QString identifier;
    } const cases[] = {
        {"DE", kMZRAccountSettingsCrossLinkPayback},
        {"AT", kMZRAccountSettingsCrossLinkBonuscard},
        {"CH", kMZRAccountSettingsCrossLinkBonuscard},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(useMandant(QString::fromLatin1(c.country)));
        auto* card = new MZRBonuscardViewController;
        MZRNavigationController* navigation = show(card);
        card->editBonuscardButtonAction(card->editBonuscardButton());
        // If nothing was pushed, the top controller is still the card and the cast gives null.
        auto* page = qobject_cast<MZRAccountSettingsCrossLinkViewController*>(navigation->topViewController());
        ASSERT_TRUE(page) << c.country;
        EXPECT_EQ(page->vuviCrossLinkIdentifier(), c.identifier) << c.country;
        EXPECT_EQ(page->supportedAuthenticationOptions(), 1u);
        m_window.reset();
        testsupport::drainEvents();
    }
}

} // namespace
