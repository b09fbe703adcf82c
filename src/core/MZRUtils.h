#pragma once

#include "foundation/Device.h"
#include "ui/Image.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace platform {
class AttributedString;
}
namespace platform::ui {
class Font;
class Label;
class View;
class ViewController;
} // namespace platform::ui

// How an article stands in one store: the backend's traffic light, or no answer yet.
enum MZRStoreAvailability : int {
    MZRStoreAvailabilityAvailable = 0,
    MZRStoreAvailabilityLimited = 1,
    MZRStoreAvailabilityNotAvailable = 2,
    MZRStoreAvailabilityUnknown = 3,
    MZRStoreAvailabilityPending = 4,
};

// Shared helpers with no state: the device and its orientation, text measuring, the
// application's name, version and scheme, hand-offs to other programs, store
// availability and article images.
class MZRUtils {
public:
    MZRUtils() = delete;

    // --- Device, orientation and layout ------------------------------------------
    static bool isDeviceiPad();
    static platform::Device::InterfaceOrientation currentDeviceInterfaceOrientation();
    static bool isInLandscapeOrientation();
    // Held landscape left, the interface turns landscape right (and the other way
    // round); lying flat says nothing about the interface.
    static platform::Device::InterfaceOrientation
    interfaceOrientationFromDeviceOrientation(platform::Device::DeviceOrientation orientation);
    // A desktop window has no status bar.
    static double statusBarHeight();
    // In landscape the larger side becomes the width.
    static QSizeF translateSizeToCurrentDeviceOrientation(const QSizeF& size);
    // The box around the view's turned frame (the frame when unturned); zero for no view.
    static QSizeF transformedSizeFromView(const platform::ui::View* view);
    // The key window's root screen, or the screen it presents (one level only).
    static platform::ui::ViewController* currentViewController();
    // Bottom: the tab bar's height inside a tab bar controller, else 49 inside the
    // tablet's modal search, else 0.
    static QMarginsF viewInsetsForViewController(const platform::ui::ViewController* controller);
    static bool isViewControllerInSearch(const platform::ui::ViewController* controller);
    // How many article grid cells fit side by side: floor((width - 2 x margin) / cell
    // width), 0 when not one fits.
    static unsigned numberOfArticleCellsInRowForWidth(double width, double contentMargin);
    // The default size of an article grid cell, which the article list kit knows;
    // until it says, the book layout's (100 x 165 on a phone, 160 x 265 on a tablet).
    static QSizeF defaultArticleGridCellSize();
    static void setDefaultArticleGridCellSizeProvider(std::function<QSizeF()> provider);
    // "nb_gridview" for layout mode 1 (the list, switching to the grid), "nb_listview"
    // for any other; always a template.
    static platform::ui::Image iconForLayoutMode(int layoutMode);

    // --- Text measuring, in points ---------------------------------------------------
    // Laid out within the maximum width (the height is not limited), each side rounded
    // up; zero for no text.
    static QSizeF sizeForText(const QString& text, const platform::ui::Font& font, const QSizeF& maxSize);
    static QSizeF sizeForAttributedText(const platform::AttributedString& text, const QSizeF& maxSize);
    // The label's attributed text when it draws one, else its plain text in its font.
    static QSizeF sizeForLabel(const platform::ui::Label& label, const QSizeF& maxSize);
    // Whether the text fits into the rectangle (its size rounded up): on one line, or
    // wrapped at the rectangle's width when multiline.
    static bool textWillFitInRect(const QString& text, const QRectF& rect, const platform::ui::Font& font,
                                  bool multiline);

    // --- Application identity ----------------------------------------------------------
    static QString appName();
    static QString appVersion();
    // The two lines of the "githash" resource, trimmed, joined by " - ".
    static QString appBuild();
    // What appBuild() makes of a "githash" text; with fewer than two lines, the lines there are.
    static QString appBuildFromGitHash(const QString& gitHash);
    // "<name> Version: <version> (<build>)".
    static QString appVersionString();
    static QString appURLScheme();
    // The User-Agent the app's HTTP requests carry by default.
    static QString userAgent();
    // The User-Agent of the embedded web view's engine.
    static QString webViewUserAgent();
    static void setWebViewUserAgent(const QString& userAgent);

    // --- Timing, hand-offs and cleaning ------------------------------------------------
    // Once, on the main queue, after the delay in seconds (on the platform clock).
    static void performBlockAfterDelay(std::function<void()> block, double delay);
    static void openAppSettings();
    static bool isPhoneAvailable();
    // Asks first; an empty number does nothing.
    static void callPhoneNumber(const QString& number);
    // A web map searching for the address; an empty address does nothing.
    static void openMapsWithAddress(const QString& address);
    // Opens the e-reading app at the parameter, or offers to get the app.
    static void openEBookAppWithParameter(const QString& parameter);
    // Deletes every cookie of every cookie store the app keeps (the shared store of the
    // REST client and its web requests, and the web pages' browser profile), keeping the
    // stores themselves in place. The one place that forgets cookies: a store added later
    // is emptied here too. A web page load asked for meanwhile waits for the browser
    // profile's deletion; while no web page has been shown in this process, the profile
    // is emptied when the first one is (platform::web::WebProfile).
    static void deleteCookieCache();
    // The end of a user's session (logout, tenant switch): the cookies go as above, and
    // no web page the browser kept for the user is shown again (WebProfile::endSession).
    static void endWebSession();

    // The URLs of those hand-offs.
    static QUrl phoneURL(const QString& number);
    static QUrl mapsURL(const QString& address);
    static QUrl eBookAppURL(const QString& parameter);
    static QUrl eBookAppStoreURL();

    // --- Store availability and article images -------------------------------------
    // "gruen", "gelb", "rot" (exactly); anything else is Unknown.
    static MZRStoreAvailability storeAvailabilityFromString(const QString& text);
    static QString availabilityImageNameFromAvailability(int availability);
    // prefix + id + "-" + ordering (2 digits) + "-" + size (2 digits) + "/" + title +
    // ".jpg"; Null when the article has only a placeholder or a part is missing.
    static QJsonValue imageURLWithImageJSON(const QJsonObject& imageJSON, unsigned size);
};

// The scale that fits `fit` into `target` keeping its aspect ratio, and the fitted
// rectangle centred in the target.
double ScaleToAspectFitRectInRect(const QRectF& fit, const QRectF& target);
QRectF AspectFitRectInRect(const QRectF& fit, const QRectF& target);
