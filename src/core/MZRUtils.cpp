/*
 * Gathers stateless helpers that the app's screens share: layout and text measuring, app identity
 * strings, hand-offs to other apps by URL, cookie clean-up, availability icons and aspect-fit
 * geometry. Text measuring funnels into one width rule, and the phone and e-book hand-offs show
 * their alerts on the controller that currentViewController() finds. Two values can be replaced
 * from outside, the web view's user agent and the grid cell size; each lives in a function-local
 * static and has a built-in fallback while unset. They are plain shared variables without a lock.
 */
#include "MZRUtils.h"

#include "MZRArticleImageURL.h"

#include "MZRQueryParameters.h"

#include "foundation/AppInfo.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/MainQueue.h"
#include "foundation/VariantNumber.h"
#include "net/HTTPCookieStorage.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"
#include "web/WebProfile.h"

#include <QPointer>
#include <QSysInfo>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>

using platform::AppInfo;
using platform::Device;
using platform::localizedString;
using platform::ui::AlertController;
using platform::ui::Application;
using platform::ui::Font;
using platform::ui::Image;
using platform::ui::ViewController;

namespace {

// Returns a reference, so the setter assigns through it and the getter reads the same string. As a
// local static it is built on first use, whatever order the program's globals are initialised in.
QString& webViewAgentSlot()
{
    static QString agent;
    return agent;
}

// Same pattern as above; an empty function means that no provider is set.
std::function<QSizeF()>& cellSizeProviderSlot()
{
    static std::function<QSizeF()> provider;
    return provider;
}

// Sizes at least this large measure without a limit (the largest double included).
constexpr double kUnlimited = 1.0e7;

// Translates a maximum size into the limit the measuring calls take, where 0 means "no limit": a
// width of 320 stays 320, the largest double becomes 0. Negative widths end at 0 as well. The
// height is not looked at.
double widthLimit(const QSizeF& maxSize)
{
    return maxSize.width() >= kUnlimited ? 0 : std::max(0.0, maxSize.width());
}

// A web map that searches for the text of its "q" parameter.
const QString kMapsSearchURL = QStringLiteral("https://nominatim.openstreetmap.org/ui/search.html");
// Must match the scheme the reading app answers to, otherwise canOpenURL() cannot find it and the
// store offer appears instead.
const QString kEBookAppScheme = QStringLiteral("quirenEReading");
const QString kEBookAppStoreURL = QStringLiteral("https://www.mzr-shop.example/ereading-app");

} // namespace

// --- Device, orientation and layout ------------------------------------------------

bool MZRUtils::isDeviceiPad() { return Device::isPad(); }

Device::InterfaceOrientation MZRUtils::currentDeviceInterfaceOrientation() { return Device::interfaceOrientation(); }

bool MZRUtils::isInLandscapeOrientation()
{
    const Device::InterfaceOrientation orientation = currentDeviceInterfaceOrientation();
    return orientation == Device::InterfaceOrientation::LandscapeLeft
        || orientation == Device::InterfaceOrientation::LandscapeRight;
}

// Left and right change places: when the device is turned to the left, its interface has to turn
// to the right to stay upright. Positions without an interface counterpart give Unknown.
Device::InterfaceOrientation MZRUtils::interfaceOrientationFromDeviceOrientation(Device::DeviceOrientation orientation)
{
    switch (orientation) {
    case Device::DeviceOrientation::Portrait:
        return Device::InterfaceOrientation::Portrait;
    case Device::DeviceOrientation::PortraitUpsideDown:
        return Device::InterfaceOrientation::PortraitUpsideDown;
    case Device::DeviceOrientation::LandscapeLeft:
        return Device::InterfaceOrientation::LandscapeRight;
    case Device::DeviceOrientation::LandscapeRight:
        return Device::InterfaceOrientation::LandscapeLeft;
    default:
        return Device::InterfaceOrientation::Unknown;
    }
}

double MZRUtils::statusBarHeight() { return 0; }

// In landscape the longer side becomes the width, so 768 x 1024 gives 1024 x 768 and a size
// already wide stays as it is. In any other orientation the size is returned untouched, even when
// it is wider than high.
QSizeF MZRUtils::translateSizeToCurrentDeviceOrientation(const QSizeF& size)
{
    if (!isInLandscapeOrientation())
        return size;
    return QSizeF(std::max(size.width(), size.height()), std::min(size.width(), size.height()));
}

QSizeF MZRUtils::transformedSizeFromView(const platform::ui::View* view)
{
    return view ? view->transformedFrame().size() : QSizeF(0, 0);
}

// Prefers what the root controller presents over the root itself. Null when there is no key window
// or it has no root, so callers must check before presenting.
ViewController* MZRUtils::currentViewController()
{
    const platform::ui::Window* window = platform::ui::Window::keyWindow();
    ViewController* root = window ? window->rootViewController() : nullptr;
    if (root && root->presentedViewController())
        return root->presentedViewController();
    return root;
}

// Only the bottom is inset. Inside a tab bar controller the bar's real height counts; the modal
// search has no such controller and gets the constant height. A null controller gives no insets.
QMarginsF MZRUtils::viewInsetsForViewController(const ViewController* controller)
{
    double bottom = 0;
    if (platform::ui::TabBarController* tabs = controller ? controller->tabBarController() : nullptr)
        bottom = tabs->tabBar()->frame().height();
    else if (isViewControllerInSearch(controller))
        bottom = platform::ui::TabBarController::kTabBarHeight;
    return QMarginsF(0, 0, 0, bottom);
}

bool MZRUtils::isViewControllerInSearch(const ViewController* controller)
{
    // The modal search lives in the search feature, above this layer: asked by class name.
    const platform::ui::NavigationController* navigation = controller ? controller->navigationController() : nullptr;
    // inherits() compares the class name as text, so renaming that class makes this false without
    // any compile error.
    return navigation && navigation->inherits("MZRModalSearchNavigationController_iPad");
}

// The margin counts on both sides: a width of 340 with margin 10 leaves 320, which holds two cells
// of 160. The result is 0 when the cells have no width, when the margins use up the room or when
// the quotient has no integer form.
unsigned MZRUtils::numberOfArticleCellsInRowForWidth(double width, double contentMargin)
{
    const double cellWidth = defaultArticleGridCellSize().width();
    if (cellWidth <= 0)
        return 0;
    const auto cells = platform::integerFromDouble((width - 2 * contentMargin) / cellWidth);
    // Bounded before the cast, so a huge count cannot wrap round to a small one.
    return cells && *cells > 0 ? unsigned(std::min<qint64>(*cells, std::numeric_limits<unsigned>::max())) : 0;
}

QSizeF MZRUtils::defaultArticleGridCellSize()
{
    if (const auto& provider = cellSizeProviderSlot())
        return provider();
    return isDeviceiPad() ? QSizeF(160, 265) : QSizeF(100, 165);
}

// An empty function brings the built-in sizes back. The provider is asked anew on each call, so
// its answer may change over time.
void MZRUtils::setDefaultArticleGridCellSizeProvider(std::function<QSizeF()> provider)
{
    cellSizeProviderSlot() = std::move(provider);
}

// Any mode other than 1 gets the list icon.
Image MZRUtils::iconForLayoutMode(int layoutMode)
{
    return Image::imageNamed(layoutMode == 1 ? QStringLiteral("nb_gridview") : QStringLiteral("nb_listview"))
        .withRenderingMode(Image::RenderingMode::AlwaysTemplate);
}

// --- Text measuring ------------------------------------------------------------------

QSizeF MZRUtils::sizeForText(const QString& text, const Font& font, const QSizeF& maxSize)
{
    // Null text takes no room at all; an empty string that is not null is still measured.
    if (text.isNull())
        return QSizeF(0, 0);
    return platform::ui::Label::textSize(text, font, widthLimit(maxSize), 0,
                                         platform::ui::Label::LineBreakMode::WordWrap);
}

QSizeF MZRUtils::sizeForAttributedText(const platform::ui::AttributedString& text, const QSizeF& maxSize)
{
    return platform::ui::boundingSize(text, widthLimit(maxSize));
}

// Attributed text wins over plain text, and a label with neither measures 0 x 0.
QSizeF MZRUtils::sizeForLabel(const platform::ui::Label& label, const QSizeF& maxSize)
{
    const platform::AttributedString attributed = label.attributedText();
    if (!attributed.isEmpty()) {
        // Measured as the label draws it: runs without a font of their own take its font.
        platform::AttributedString drawn;
        // The runs are copied and the label's font is filled in only where a run names none; the
        // label's own text is not changed.
        for (const platform::AttributedString::Run& run : attributed.runs()) {
            QVariantMap attributes = run.attributes;
            if (!attributes.contains(platform::ui::kFontAttributeName))
                attributes.insert(platform::ui::kFontAttributeName, QVariant::fromValue(label.font()));
            drawn.append(run.text, attributes);
        }
        return sizeForAttributedText(drawn, maxSize);
    }
    if (label.text().isNull())
        return QSizeF(0, 0);
    // The label's own text layout, when it will draw it, measures the text once.
    return label.wrappedTextSize(widthLimit(maxSize));
}

bool MZRUtils::textWillFitInRect(const QString& text, const QRectF& rect, const Font& font, bool multiline)
{
    const QRectF target(rect.topLeft(), QSizeF(std::ceil(rect.width()), std::ceil(rect.height())));
    const double largest = std::numeric_limits<double>::max();
    const QSizeF maxSize(multiline ? rect.width() : largest, largest);
    const QRectF needed(rect.topLeft(), sizeForText(text, font, maxSize));
    // The text fits when cutting its rectangle with the target changes nothing. Empty rectangles
    // need the second test, because their intersection is a null rectangle at the origin, which
    // need not equal the one measured.
    return target.intersected(needed) == needed || (needed.isEmpty() && target.contains(needed.topLeft()));
}

// --- Application identity --------------------------------------------------------------

QString MZRUtils::appName() { return AppInfo::objectForInfoDictionaryKey(QStringLiteral("CFBundleDisplayName")).toString(); }

QString MZRUtils::appVersion()
{
    return AppInfo::objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString();
}

QString MZRUtils::appBuild() { return appBuildFromGitHash(AppInfo::resourceText(QStringLiteral("githash"))); }

// Takes the first two lines, trimmed and without blanks: "abc123" over "main" gives "abc123 -
// main", one line gives just that line, and empty text gives an empty string.
QString MZRUtils::appBuildFromGitHash(const QString& gitHash)
{
    const QStringList lines = gitHash.split(u'\n');
    QStringList parts;
    for (int i = 0; i < 2 && i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (!line.isEmpty())
            parts << line;
    }
    return parts.join(QStringLiteral(" - "));
}

QString MZRUtils::appVersionString()
{
    return QStringLiteral("%1 Version: %2 (%3)").arg(appName(), appVersion(), appBuild());
}

// Takes the first scheme of the first URL type. value() returns an empty variant where at() would
// run past the end, so a missing entry gives an empty string.
QString MZRUtils::appURLScheme()
{
    const QVariantList types = AppInfo::objectForInfoDictionaryKey(QStringLiteral("CFBundleURLTypes")).toList();
    const QVariantList schemes = types.value(0).toMap().value(QStringLiteral("CFBundleURLSchemes")).toList();
    return schemes.value(0).toString();
}

QString MZRUtils::userAgent()
{
    const QString executable = AppInfo::objectForInfoDictionaryKey(QStringLiteral("CFBundleExecutable")).toString();
    // The first arg() call fills the four texts in one pass and leaves %5 for the scale, which
    // gets two decimals: 2 becomes "Scale/2.00".
    return QStringLiteral("%1/%2 (%3; Qt %4; Scale/%5)")
        .arg(executable, appVersion(), QSysInfo::prettyProductName(), QString::fromLatin1(qVersion()))
        .arg(Device::scale(), 0, 'f', 2);
}

QString MZRUtils::webViewUserAgent()
{
    if (!webViewAgentSlot().isEmpty())
        return webViewAgentSlot();
    // What the bundled web engine announces; asking the engine itself would start it at launch.
    return QStringLiteral("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                          "QtWebEngine/%1 Chrome/102.0.5005.177 Safari/537.36")
        .arg(QString::fromLatin1(qVersion()));
}

// Setting an empty string brings the built-in text back.
void MZRUtils::setWebViewUserAgent(const QString& userAgent) { webViewAgentSlot() = userAgent; }

// --- Timing, hand-offs and cleaning ----------------------------------------------------

void MZRUtils::performBlockAfterDelay(std::function<void()> block, double delay)
{
    platform::dispatchMainAfter(delay, std::move(block));
}

void MZRUtils::openAppSettings() { Application::openURL(QUrl(Application::openSettingsURLString())); }

// The number is only a probe to see whether something handles "tel" URLs; nothing is dialled.
bool MZRUtils::isPhoneAvailable() { return Application::canOpenURL(QUrl(QStringLiteral("tel:+11111"))); }

// "+49 (30) 1#2" becomes "tel:+49%20(30)%201%232".
QUrl MZRUtils::phoneURL(const QString& number)
{
    // Digits, the leading "+" and the visual separators stay; anything else ("#", "?",
    // blanks) is escaped, so the number cannot end the URL's path early.
    return QUrl(QStringLiteral("tel:") + QString::fromLatin1(QUrl::toPercentEncoding(number, "+()")),
                QUrl::StrictMode);
}

// Nothing is dialled until the user confirms in the alert. The URL is captured by value, because
// the action runs after this function has returned.
void MZRUtils::callPhoneNumber(const QString& number)
{
    if (number.isEmpty())
        return;
    auto* alert = new AlertController(localizedString(QStringLiteral("store_locator_call_store_alert_title")), QString());
    const QUrl url = phoneURL(number);
    alert->addAction(localizedString(QStringLiteral("store_locator_call_store_alert_call")),
                     AlertController::ActionStyle::Default, [url] { Application::openURL(url); });
    alert->addAction(localizedString(QStringLiteral("generic_button_title_cancel")),
                     AlertController::ActionStyle::Cancel);
    // The alert is handed over to the presenting controller; with none to present it, it has to be
    // deleted here or it would leak.
    if (ViewController* current = currentViewController())
        current->presentViewController(alert);
    else
        delete alert;
}

QUrl MZRUtils::mapsURL(const QString& address)
{
    return mzr_URLByAddingParameters(QUrl(kMapsSearchURL), {{QStringLiteral("q"), address}});
}

void MZRUtils::openMapsWithAddress(const QString& address)
{
    if (address.isEmpty())
        return;
    Application::openURL(mapsURL(address));
}

// The three slashes leave the host empty, so the parameter is the whole path. A "/" inside it is
// escaped too: "a b/c" becomes the path "/a%20b%2Fc".
QUrl MZRUtils::eBookAppURL(const QString& parameter)
{
    return QUrl(kEBookAppScheme + QStringLiteral(":///") + QString::fromLatin1(QUrl::toPercentEncoding(parameter)),
                QUrl::StrictMode);
}

QUrl MZRUtils::eBookAppStoreURL() { return QUrl(kEBookAppStoreURL); }

// Opens the reading app when something handles its URL. Otherwise the user is offered its store
// page, and the parameter is dropped.
void MZRUtils::openEBookAppWithParameter(const QString& parameter)
{
    const QUrl url = eBookAppURL(parameter);
    if (Application::canOpenURL(url)) {
        Application::openURL(url);
        return;
    }
    // The last offer stays reachable until the next one replaces it.
    static QPointer<AlertController> lastOffer;
    auto* alert = new AlertController(localizedString(QStringLiteral("quiren_ereading_app_notification_title")),
                                      localizedString(QStringLiteral("quiren_ereading_app_notification_message")));
    alert->addAction(localizedString(QStringLiteral("generic_button_title_cancel")),
                     AlertController::ActionStyle::Cancel);
    alert->addAction(localizedString(QStringLiteral("quiren_ereading_app_notification_action_title")),
                     AlertController::ActionStyle::Default, [] { Application::openURL(eBookAppStoreURL()); });
    lastOffer = alert;
    // As with the phone alert, an offer that cannot be shown is deleted; the QPointer then turns
    // null by itself and does not dangle.
    if (ViewController* current = currentViewController())
        current->presentViewController(alert);
    else
        delete alert;
}

namespace {

// The app's own requests and the web engine keep separate cookies; this half clears the app's, and
// both functions below pair it with a step for the engine.
void deleteAppCookies()
{
    platform::net::HTTPCookieStorage& storage = platform::net::HTTPCookieStorage::sharedHTTPCookieStorage();
    for (const QNetworkCookie& cookie : storage.cookies())
        storage.deleteCookie(cookie);
}

} // namespace

void MZRUtils::deleteCookieCache()
{
    deleteAppCookies();
    platform::web::WebProfile::deleteAllCookies();
}

// Differs from deleteCookieCache() in the engine's part: it ends the web session where the other
// deletes all of the engine's cookies.
void MZRUtils::endWebSession()
{
    deleteAppCookies();
    platform::web::WebProfile::endSession();
}

// --- Store availability and article images -----------------------------------------

MZRStoreAvailability MZRUtils::storeAvailabilityFromString(const QString& text)
{
    // The German colour words are compared exactly, so "Gruen" or an empty text counts as unknown.
    if (text == QLatin1String("gruen"))
        return MZRStoreAvailabilityAvailable;
    if (text == QLatin1String("gelb"))
        return MZRStoreAvailabilityLimited;
    if (text == QLatin1String("rot"))
        return MZRStoreAvailabilityNotAvailable;
    return MZRStoreAvailabilityUnknown;
}

// Takes a plain int, so numbers outside the enumeration are possible and get the default icon, as
// Unknown does. Pending has an icon here although storeAvailabilityFromString() never returns it.
QString MZRUtils::availabilityImageNameFromAvailability(int availability)
{
    switch (availability) {
    case MZRStoreAvailabilityAvailable:
        return QStringLiteral("ic_vf_gruen");
    case MZRStoreAvailabilityLimited:
        return QStringLiteral("ic_vf_gelb");
    case MZRStoreAvailabilityNotAvailable:
        return QStringLiteral("ic_vf_rot");
    case MZRStoreAvailabilityPending:
        return QStringLiteral("ic_vf_pruefen");
    default:
        return QStringLiteral("ic_vf_rogation");
    }
}

QJsonValue MZRUtils::imageURLWithImageJSON(const QJsonObject& imageJSON, unsigned size)
{
    const QString url = mzr_imageURLWithImageJSON(imageJSON, size);
    // A null string becomes JSON null and not an empty string, so whoever reads the JSON can tell
    // a missing image from a URL.
    return url.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(url);
}

// --- Aspect fit --------------------------------------------------------------------------

double ScaleToAspectFitRectInRect(const QRectF& fit, const QRectF& target)
{
    // Guards the divisions below; a rectangle without area gets scale 0.
    if (fit.width() <= 0 || fit.height() <= 0)
        return 0;
    // The width is fitted first and the height corrects it: 400 x 200 into 100 x 100 gives 0.25
    // and a height of 50, which fits. 200 x 400 starts at 0.5, would be 200 high, and so drops to
    // 100 / 400 = 0.25.
    double scale = target.width() / fit.width();
    if (fit.height() * scale > target.height())
        scale = target.height() / fit.height();
    return scale;
}

// Keeps the proportions and centres the result: 400 x 200 in a 100 x 100 target at the origin
// gives 100 x 50 at (0, 25). With scale 0 it is an empty rectangle at the target's centre.
QRectF AspectFitRectInRect(const QRectF& fit, const QRectF& target)
{
    const double scale = ScaleToAspectFitRectInRect(fit, target);
    QRectF result(QPointF(), fit.size() * scale);
    result.moveCenter(target.center());
    return result;
}
