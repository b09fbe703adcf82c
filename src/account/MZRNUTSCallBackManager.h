#pragma once

#include "MZRBackendService.h"

#include "foundation/Error.h"

#include <QString>
#include <QUrl>

#include <functional>

class MZRBaseVUVITemplateViewController;
namespace platform::ui {
class NavigationController;
class ViewController;
} // namespace platform::ui

// The protocol through which shop web pages drive the app (its values are shared with
// the web shop).
inline const QString MZRNUTSCallBackScheme = QStringLiteral("dodazazuvev");
inline const QString MZRNUTSCallBackSyncArticleLists = QStringLiteral("syncArticleLists");
inline const QString MZRNUTSCallBackSyncShoppingCart = QStringLiteral("syncShoppingCart");
inline const QString MZRNUTSCallBackCheckoutSuccessful = QStringLiteral("checkoutSuccessful");
inline const QString MZRNUTSCallBackOpenTermsAndConditions = QStringLiteral("openTermsAndConditions");
inline const QString MZRNUTSCallBackOpenDataPrivacy = QStringLiteral("openDataPrivacy");
inline const QString MZRNUTSCallBackOpenContactSheet = QStringLiteral("openContactSheet");
inline const QString MZRNUTSCallBackOpenInInternalBrowser = QStringLiteral("openInInternalBrowser");
inline const QString MZRNUTSCallBackOpenInExternalBrowser = QStringLiteral("openInExternalBrowser");
inline const QString MZRNUTSCallBackCloseWebview = QStringLiteral("closeWebview");
inline const QString MZRNUTSCallBackOpenPasswordReset = QStringLiteral("openPasswordReset");
inline const QString MZRNUTSCallBackLoginSuccessfull = QStringLiteral("loginSuccessful");
inline const QString MZRNUTSCallBackChangeUserName = QStringLiteral("changeUsername");
inline const QString MZRNUTSCallBackSessionTimeout = QStringLiteral("sessionTimeout");
inline const QString MZRNUTSCallBackServletError = QStringLiteral("servletError");
inline const QString MZRNUTSCallBackShowArticleDetailPage = QStringLiteral("showArticleDetailPage");
inline const QString MZRNUTSCallBackSessionTimeout_substring = QStringLiteral("/home/show/");
inline const QString MZRNUTSCallBackSessionTimeout_DE_substring = QStringLiteral("/karussell-app/show/");
inline const QString MZRNUTSCallBackSessionTimeout_AT_substring = QStringLiteral("/karussell-app-at/show/");
inline const QString MZRNUTSCallBackSessionTimeout_CH_substring = QStringLiteral("/karussell-app-ch/show/");
inline const QString MZRNUTSCallBackCloseBooksellerBookReview = QStringLiteral("rareverazedevazod://uzoruradezaderizova");
// The list parameters ("shoppingCart", "wishList") and their separators live with the
// cart import of the backend services.

// Where the manager meets features built on the shop pages, which install their own.
struct MZRNUTSCallBackHooks {
    // Pushes the article page for the id onto the navigation controller; by default a
    // stand-in screen titled with the id.
    std::function<void(qint64 articleID, platform::ui::NavigationController* navigationController)>
        showArticleDetailPage;

    static MZRNUTSCallBackHooks& shared();
};

// Recognises the call-back URLs a shop page raises and carries them out for the page.
// URLs are handled as text: hosts are compared exactly, and QUrl would lower-case them.
class MZRNUTSCallBackManager {
public:
    MZRNUTSCallBackManager() = delete;

    using Completion = std::function<void(bool success, const platform::Error& error)>;

    // The call-back scheme, a session time-out page, or the review close.
    static bool isRequestVUVICallback(const QString& urlText);
    // The scheme of call-backs or of the review close, in any letter case.
    static bool isCallbackScheme(const QString& scheme);
    // The host as written ("scheme://host/..."); empty without one.
    static QString hostOfURLText(const QString& urlText);
    // The action the URL names: its host, "sessionTimeout" for a time-out page, the
    // review-close URL itself for that (which wins).
    static QString effectiveHost(const QString& urlText);
    // Whether the action changes what the app holds (a login, the lists, the user name),
    // rather than closing the page or showing another; an unknown one does.
    static bool changesState(const QString& effectiveHost);
    // The text of a URL the engine hands over. The engine lower-cases hosts: a host of
    // the call-back scheme that equals a listed one but for case gets the listed one back.
    static QString callbackURLText(const QUrl& url);
    // For log lines and the developer toast: every query value is masked.
    static QString maskedCallbackURL(const QString& urlText);
    // The query with every "<prefix>" deleted, percent-decoded.
    static QString prefixParameter(const QString& urlText, const QString& prefix);
    // A user name a page sent, as the app stores it: trimmed, without control and format
    // characters (line breaks, direction marks), empty when longer than any address.
    static QString storableUserName(const QString& name);
    static constexpr qsizetype kMaximumUserNameLength = 254;

    // Carries out the call-back for the page; the completion (may be empty) runs at
    // most once.
    static void handleCallBack(const QString& urlText, MZRBaseVUVITemplateViewController* page, Completion completion);
    // Presents one of the fixed page classes by name from a shop page that presents
    // nothing yet; false when it did not.
    static bool presentVUVITemplateController(const QString& className, platform::ui::ViewController* presenter);
    // Opens the call-back's "url=" target, an http or https address: outside the app or
    // in a new page inside it that loads addresses elsewhere too. False when there was
    // nothing to open, or the presenter presents another screen already.
    static bool openURLFromCallback(const QString& urlText, platform::ui::ViewController* presenter, bool external);
};
