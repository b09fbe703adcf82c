/*
 * Turns addresses that a shop page navigates to into actions of the app, such as list syncs,
 * logins, opening or closing pages and alerts. An address is recognised by its scheme or by a
 * known substring, and then reduced to one effective host, by which handleCallBack picks its
 * branch. Hosts are compared exactly, so the text should first pass through callbackURLText, which
 * restores their spelling. Results go to a completion that runs at most once, either before
 * handleCallBack returns or later from the backend.
 */
#include "MZRNUTSCallBackManager.h"

#include "MZRBaseVUVITemplateViewController.h"
#include "MZRShopWebPages.h"

#include "MZRAlertController.h"
#include "MZRBackendService.h"
#include "MZRBootstrap.h"
#include "MZRNotImplemented.h"
#include "MZRPlaceholderViewController.h"
#include "MZRQueryParameters.h"
#include "MZRUserAuthenticationManager.h"

#include "foundation/Log.h"
#include "foundation/LocalizedStrings.h"
#include "foundation/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "web/WebProfile.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

// The call-back schemes reach the page's navigation decision only when registered
// before the application object, which every program linking the shop pages gets here.
void registerCallbackSchemes()
{
    // Literals: other globals of the program may not be made yet.
    platform::web::WebProfile::registerCallbackSchemes({QByteArrayLiteral("dodazazuvev"), QByteArrayLiteral("rareverazedevazod")});
}
// The macro makes a static object whose constructor calls the function, so the registration
// happens during start-up, ahead of main.
Q_CONSTRUCTOR_FUNCTION(registerCallbackSchemes)

const QStringList& timeoutPaths()
{
    // Built on the first call, so the list does not depend on the order in which globals are made
    // at start-up.
    static const QStringList paths{MZRNUTSCallBackSessionTimeout_substring, MZRNUTSCallBackSessionTimeout_DE_substring,
                                   MZRNUTSCallBackSessionTimeout_AT_substring, MZRNUTSCallBackSessionTimeout_CH_substring};
    return paths;
}

// The spellings that callbackURLText restores. A host newly handled in handleCallBack needs an
// entry here too if it contains capitals, or its exact comparison there will fail.
const QStringList& listedHosts()
{
    static const QStringList hosts{
        MZRNUTSCallBackSyncArticleLists,       MZRNUTSCallBackSyncShoppingCart,      MZRNUTSCallBackCheckoutSuccessful,
        MZRNUTSCallBackOpenTermsAndConditions, MZRNUTSCallBackOpenDataPrivacy,       MZRNUTSCallBackOpenContactSheet,
        MZRNUTSCallBackOpenInInternalBrowser,  MZRNUTSCallBackOpenInExternalBrowser, MZRNUTSCallBackCloseWebview,
        MZRNUTSCallBackOpenPasswordReset,      MZRNUTSCallBackLoginSuccessfull,      MZRNUTSCallBackChangeUserName,
        MZRNUTSCallBackSessionTimeout,         MZRNUTSCallBackServletError,          MZRNUTSCallBackShowArticleDetailPage,
    };
    return hosts;
}

// Takes what stands before the first colon, in its original case. Text without a colon, or with
// one at the very start, has no scheme and gives an empty string.
QString schemeOfText(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    return colon > 0 ? text.left(colon) : QString();
}

// The encoded query of URL text, without its fragment.
QString queryOfText(const QString& text)
{
    // The first question mark opens the query and later ones belong to it: "x?a=1?b#c" gives
    // "a=1?b".
    const qsizetype question = text.indexOf(u'?');
    if (question < 0)
        return {};
    QString query = text.mid(question + 1);
    const qsizetype hash = query.indexOf(u'#');
    return hash < 0 ? query : query.left(hash);
}

// Only percent sequences are decoded and a plus sign stays as it is: "a%20b+c" becomes "a b+c".
QString percentDecoded(const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); }

// These errors share one domain and one code, so only the description tells them apart.
platform::Error callbackError(const QString& description)
{
    return platform::Error(QStringLiteral("MZRNUTSCallBackErrorDomain"), 1,
                           {{platform::Error::LocalizedDescriptionKey, description}});
}

// The screen a covered root shows its alerts on: the topmost one presented above it.
platform::ui::ViewController* topmostPresentedController()
{
    // Follows the chain of presented screens to its end. The result is null when there is no key
    // window or the window has no root.
    platform::ui::Window* window = platform::ui::Window::keyWindow();
    platform::ui::ViewController* controller = window ? window->rootViewController() : nullptr;
    while (controller && controller->presentedViewController())
        controller = controller->presentedViewController();
    return controller;
}

// The page hears of the sync's start before the call-back is reported, and of its end.
void syncListsForPage(int method, const QPointer<MZRBaseVUVITemplateViewController>& page)
{
    if (page)
        page->callbackListsSyncBegan();
    // The outcome is ignored: the page hears of the end after a failed sync as well. It is held
    // weakly, because it may be closed while the sync runs.
    MZRBackendService::syncShoppingCartAndWishListWithMethod(method, [page](bool, const platform::Error&) {
        if (page)
            page->callbackListsSyncEnded();
    });
}

} // namespace

// A single set of hooks, made on first use and handed out by reference, so that its entry can be
// replaced. The default pushes a placeholder that carries the article number.
MZRNUTSCallBackHooks& MZRNUTSCallBackHooks::shared()
{
    static MZRNUTSCallBackHooks hooks{
        [](qint64 articleID, platform::ui::NavigationController* navigationController) {
            // Checked before the placeholder is made, so that none is created with nowhere to go.
            if (!navigationController)
                return;
            auto* standIn = new MZRPlaceholderViewController(QStringLiteral("MZRArticleDetailViewController"),
                                                             QString::number(articleID));
            navigationController->pushViewController(standIn, true);
        },
    };
    return hooks;
}

// The scheme has to match in case, which suits text that came through QUrl, as that lowers
// schemes. Session timeouts and the closed book review are found as substrings anywhere in the
// address, whatever its scheme.
bool MZRNUTSCallBackManager::isRequestVUVICallback(const QString& urlText)
{
    if (schemeOfText(urlText) == MZRNUTSCallBackScheme)
        return true;
    for (const QString& path : timeoutPaths()) {
        if (urlText.contains(path))
            return true;
    }
    return urlText.contains(MZRNUTSCallBackCloseBooksellerBookReview);
}

// Expects a bare scheme without its colon. The second accepted one is cut out of the book review
// constant, so the two cannot fall out of step.
bool MZRNUTSCallBackManager::isCallbackScheme(const QString& scheme)
{
    return scheme.compare(MZRNUTSCallBackScheme, Qt::CaseInsensitive) == 0
           || scheme.compare(schemeOfText(MZRNUTSCallBackCloseBooksellerBookReview), Qt::CaseInsensitive) == 0;
}

QString MZRNUTSCallBackManager::hostOfURLText(const QString& urlText)
{
    const qsizetype start = urlText.indexOf(QStringLiteral("://"));
    if (start < 0)
        return {};
    QString authority = urlText.mid(start + 3).section(QRegularExpression(QStringLiteral("[/?#]")), 0, 0);
    authority = authority.section(u'@', -1);
    // A bracketed IPv6 address contains colons itself: "[::1]" would shrink to "[".
    if (!authority.startsWith(u'['))
        authority = authority.section(u':', 0, 0);
    return authority;
}

// A known substring outranks the real host. All timeout paths, whatever the country, end up as one
// host, and the book review is tested last, so it wins if both match. Its result is the whole
// constant, the same value that handleCallBack compares with.
QString MZRNUTSCallBackManager::effectiveHost(const QString& urlText)
{
    QString host = hostOfURLText(urlText);
    for (const QString& path : timeoutPaths()) {
        if (urlText.contains(path))
            host = MZRNUTSCallBackSessionTimeout;
    }
    if (urlText.contains(MZRNUTSCallBackCloseBooksellerBookReview))
        host = MZRNUTSCallBackCloseBooksellerBookReview;
    return host;
}

// Expects the result of effectiveHost: timeouts and the book review appear in this list only in
// the form that method gives them.
bool MZRNUTSCallBackManager::changesState(const QString& effectiveHost)
{
    // The ones known to close or show pages only; a host added later counts as changing
    // state until it is listed here.
    static const QStringList showing{
        MZRNUTSCallBackCloseWebview,          MZRNUTSCallBackOpenTermsAndConditions, MZRNUTSCallBackOpenDataPrivacy,
        MZRNUTSCallBackOpenContactSheet,      MZRNUTSCallBackOpenInInternalBrowser,  MZRNUTSCallBackOpenInExternalBrowser,
        MZRNUTSCallBackOpenPasswordReset,     MZRNUTSCallBackShowArticleDetailPage,  MZRNUTSCallBackSessionTimeout,
        MZRNUTSCallBackServletError,          MZRNUTSCallBackCloseBooksellerBookReview,
    };
    return !showing.contains(effectiveHost);
}

// QUrl has lowered the host, while the comparisons elsewhere are exact. If "openPage" were a
// listed host, "openpage" in the address would be turned back into "openPage". Addresses with
// another scheme are returned as they are.
QString MZRNUTSCallBackManager::callbackURLText(const QUrl& url)
{
    QString text = QString::fromUtf8(url.toEncoded());
    if (url.scheme() != MZRNUTSCallBackScheme)
        return text;
    const QString host = hostOfURLText(text);
    for (const QString& listed : listedHosts()) {
        // A host that already has the listed spelling needs no change; only one that differs
        // purely in case is replaced.
        if (host != listed && host.compare(listed, Qt::CaseInsensitive) == 0) {
            const qsizetype at = text.indexOf(host);
            text.replace(at, host.size(), listed);
            break;
        }
    }
    return text;
}

// Keeps the parameter names readable and hides their values: "x?a=1&b&c=" becomes
// "x?a=***&***&c=***". A part without an equals sign is hidden whole, as it may itself be a value.
// A fragment after the query is dropped.
QString MZRNUTSCallBackManager::maskedCallbackURL(const QString& urlText)
{
    const qsizetype question = urlText.indexOf(u'?');
    if (question < 0)
        return urlText;
    QStringList parts = queryOfText(urlText).split(u'&');
    for (QString& part : parts) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals >= 0)
            part = part.left(equals + 1) + QStringLiteral("***");
        else if (!part.isEmpty())
            part = QStringLiteral("***");
    }
    return urlText.left(question + 1) + parts.join(u'&');
}

// Treats the whole query as one value, so an unencoded "&" inside it survives: with the prefix
// "url=", the query "url=a%2Fb&c=1" gives "a/b&c=1".
QString MZRNUTSCallBackManager::prefixParameter(const QString& urlText, const QString& prefix)
{
    return percentDecoded(queryOfText(urlText).remove(prefix));
}

// Removes invisible characters and outer spaces. A name that is still too long gives an empty text
// and not a shortened one, which would be a different name. The log receives its length only.
QString MZRNUTSCallBackManager::storableUserName(const QString& name)
{
    QString kept;
    for (const QChar c : name) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            // Inside the switch this continues the loop, so the character is skipped. Characters
            // stored as two surrogates fall in none of these categories and are kept whole.
            continue;
        default:
            kept.append(c);
        }
    }
    kept = kept.trimmed();
    // Measured after the clean-up, so removed characters do not count towards the limit.
    if (kept.size() > kMaximumUserNameLength) {
        MZR_LOG_WARNING(QStringLiteral("a page sent a user name of %1 characters").arg(kept.size()));
        return {};
    }
    return kept;
}

bool MZRNUTSCallBackManager::presentVUVITemplateController(const QString& className,
                                                           platform::ui::ViewController* presenter)
{
    // The presenter has to be a shop page itself; a null presenter fails the cast as well.
    if (!qobject_cast<MZRBaseVUVITemplateViewController*>(presenter))
        return false;
    MZRBaseVUVITemplateViewController* page = MZRShopWebPages::makePage(className);
    if (!page)
        return false;
    if (page->presentOnViewController(presenter))
        return true;
    // A page that was not shown has not been taken over by a presenter, so it is still this
    // method's to delete.
    delete page;
    return false;
}

// Answers true only when an address was handed on or a page was shown. A missing address, a scheme
// other than the two web ones, or a presenter that is already busy gives false, and each of these
// is logged.
bool MZRNUTSCallBackManager::openURLFromCallback(const QString& urlText, platform::ui::ViewController* presenter,
                                                 bool external)
{
    const QString target = prefixParameter(urlText, QStringLiteral("url="));
    if (target.isEmpty()) {
        MZR_LOG_WARNING(QStringLiteral("a call-back to open an address named none"));
        return false;
    }
    // Only web addresses: the desktop would open files and programs too, and the page
    // would show nothing for another kind.
    const QString scheme = schemeOfText(target).toLower();
    if (scheme != u"http" && scheme != u"https") {
        MZR_LOG_WARNING(QStringLiteral("a call-back asked to open a %1 address %2 the app")
                            .arg(scheme, external ? QStringLiteral("outside") : QStringLiteral("inside")));
        return false;
    }
    if (external) {
        // The address is handed to the desktop, and that alone counts as success; whether a
        // browser really opened is not checked.
        platform::ui::Application::openURL(QUrl(target));
        return true;
    }
    // A browser inside the app: any web address loads, the shop's headers and the
    // token go to the shop's own addresses only (the request decides).
    auto* page = new MZRBaseVUVITemplateViewController();
    page->setSupportedAuthenticationOptions(MZRNUTSAuthenticationOptionBearer);
    page->setKeepCookieCache(true);
    page->setAllowsAnyWebAddress(true);
    page->setVuviTemplateURLString(target);
    if (page->presentOnViewController(presenter))
        return true;
    MZR_LOG_WARNING(QStringLiteral("a call-back's page was not shown: another screen is shown already"));
    delete page;
    return false;
}

void MZRNUTSCallBackManager::handleCallBack(const QString& urlText, MZRBaseVUVITemplateViewController* page,
                                            Completion completion)
{
    // At most once, and never into a page that has gone.
    auto done = [completion = std::make_shared<Completion>(std::move(completion))](bool success,
                                                                                     const platform::Error& error) {
        if (!*completion)
            return;
        // Copies of this function share one stored completion. It is emptied before the call, so a
        // completion that leads back here finds nothing to run twice.
        const Completion call = std::move(*completion);
        *completion = nullptr;
        call(success, error);
    };
    const QString host = effectiveHost(urlText);
    MZR_LOG(QStringLiteral("Callback: %1").arg(maskedCallbackURL(urlText)));
    // For the callbacks that run after this method has returned, when the plain pointer may no
    // longer be valid.
    QPointer<MZRBaseVUVITemplateViewController> pagePointer(page);
    // Holds done by reference, so it may be used only within this call and never be passed to the
    // backend.
    const auto reportPresented = [&done](bool presented) {
        done(presented, presented ? platform::Error() : callbackError(QStringLiteral("nothing was opened")));
    };

    if (host == MZRNUTSCallBackSyncArticleLists || host == MZRNUTSCallBackSyncShoppingCart) {
        // A logged-in user's lists are synced with the account; otherwise the cart is filled from
        // the parameters of the address. In both cases the backend receives done, so the answer
        // comes when its work ends.
        if (MZRBackendService::isUserAuthenticated())
            MZRBackendService::syncShoppingCartAndWishListWithMethod(1, done);
        else
            MZRBackendService::updateShoppingCartWithContentsFromVUVICallback(mzr_queryParameter(QUrl(urlText)), done);
    } else if (host == MZRNUTSCallBackCheckoutSuccessful) {
        if (MZRBackendService::isUserAuthenticated())
            syncListsForPage(1, pagePointer);
        // Reported without waiting for the sync, whose end the page learns of separately. A user
        // who is not logged in gets no sync.
        done(true, {});
    } else if (host == MZRNUTSCallBackOpenTermsAndConditions) {
        reportPresented(presentVUVITemplateController(QStringLiteral("MZRAGBViewController"), page));
    } else if (host == MZRNUTSCallBackOpenDataPrivacy) {
        reportPresented(presentVUVITemplateController(QStringLiteral("MZRPrivacyPolicyViewController"), page));
    } else if (host == MZRNUTSCallBackOpenContactSheet) {
        reportPresented(presentVUVITemplateController(QStringLiteral("MZRImprintViewController"), page));
    } else if (host == MZRNUTSCallBackOpenInInternalBrowser || host == MZRNUTSCallBackOpenInExternalBrowser) {
        reportPresented(openURLFromCallback(urlText, page, host == MZRNUTSCallBackOpenInExternalBrowser));
    } else if (host == MZRNUTSCallBackOpenPasswordReset) {
        const auto bootstrap = MZRBootstrap::applicationBootstrap();
        const QUrl reset = bootstrap ? bootstrap->URLForService(QStringLiteral("webPasswordResetURL")) : QUrl();
        // Empty both when there is no bootstrap document and when it knows no address for this
        // service.
        if (reset.isEmpty()) {
            MZR_LOG_WARNING(QStringLiteral("no password reset page is known"));
            done(false, callbackError(QStringLiteral("no password reset page")));
            return;
        }
        // The reset address is added to the call-back as its "url" parameter, so that
        // openURLFromCallback can read it like any other target and apply the same checks. Full
        // encoding keeps its own special characters from breaking the query.
        const QUrl withTarget =
            mzr_URLByAddingParameters(QUrl(urlText), {{QStringLiteral("url"), reset.toString(QUrl::FullyEncoded)}});
        reportPresented(openURLFromCallback(QString::fromUtf8(withTarget.toEncoded()), page, false));
    } else if (host == MZRNUTSCallBackLoginSuccessfull) {
        const QVariantMap parameters = mzr_queryParameter(QUrl(urlText));
        const QString code = parameters.value(QStringLiteral("authCode")).toString();
        // The shop encodes the name twice.
        const QString userName = storableUserName(percentDecoded(parameters.value(QStringLiteral("username")).toString()));
        // The lists made while logged out go to the account first, as after the login
        // form; a download alone would replace them.
        const int syncMethod = MZRBackendService::isUserAuthenticated() ? 1 : 0;
        // The sync method was chosen before this call: asked inside the callback,
        // isUserAuthenticated would already reflect the new login.
        MZRUserAuthenticationManager::sharedUserAuthenticationManager().authenticateWithCodeUserName(
            code, userName, [done, syncMethod, pagePointer](const platform::Error& error) {
                if (!error.isNull()) {
                    MZR_LOG_ERROR(QStringLiteral("Authentication failed through VUVI-Template: %1")
                                      .arg(error.localizedDescription()));
                } else {
                    syncListsForPage(syncMethod, pagePointer);
                }
                // Success here means the login alone; the sync may still be running and its
                // outcome is not reported to the caller.
                done(error.isNull(), error);
            });
    } else if (host == MZRNUTSCallBackChangeUserName) {
        const QString name = storableUserName(prefixParameter(urlText, QStringLiteral("username=")));
        // An empty name would wipe the stored login name.
        if (!name.isEmpty())
            MZRBackendService::updateUserProfileWithLoginName(name);
        // A name that was empty or too long is reported as a failure with an empty error, so the
        // caller has to look at the flag and not at the error.
        done(!name.isEmpty(), {});
    } else if (host == MZRNUTSCallBackCloseWebview) {
        platform::ui::NavigationController* navigation = page ? page->navigationController() : nullptr;
        // The page may have been presented itself or sit in a navigation controller that was. The
        // whole presented stack is then dismissed, and success is reported only once the dismissal
        // has finished.
        if (page && (page->presentingViewController() || (navigation && navigation->presentingViewController()))) {
            platform::ui::ViewController* presented = navigation ? static_cast<platform::ui::ViewController*>(navigation)
                                                                 : page;
            presented->dismissViewController([done] { done(true, {}); });
            return;
        }
        platform::ui::TabBarController* tabs = page ? page->tabBarController() : nullptr;
        // The first entry of this stack is the tab bar's own list of further tabs. Entry 1 is the
        // screen opened from it, so going back to the root would leave the tab's content
        // altogether.
        if (navigation && tabs && navigation == tabs->moreNavigationController()) {
            if (navigation->viewControllers().size() > 1)
                navigation->popToViewController(navigation->viewControllers().at(1), true);
        } else if (navigation) {
            navigation->popToRootViewController(true);
        }
        done(true, {});
    } else if (host == MZRNUTSCallBackCloseBooksellerBookReview) {
        // Goes back a single step to the screen beneath, unlike the close call-back, which returns
        // to the start of the stack.
        if (platform::ui::NavigationController* navigation = page ? page->navigationController() : nullptr)
            navigation->popViewController(true);
        done(true, {});
    } else if (host == MZRNUTSCallBackSessionTimeout || host == MZRNUTSCallBackServletError) {
        if (page)
            page->reloadTemplate();
        // The wording depends on the page and not on the host: the shopping cart has its own text,
        // while other pages, or none, get the general one.
        const bool cart = page && page->viewControllerIdentifier() == u"MZRShoppingCartViewController";
        auto alert = MZRAlertController::controllerWithTitle(
            QString(), platform::localizedString(cart ? QStringLiteral("vuvi_template_shopping_cart_session_timeout_text")
                                                      : QStringLiteral("vuvi_template_unknown_error")));
        alert->addOKAction();
        // The page may be covered by another screen, so the alert goes on whatever is presented on
        // top.
        alert->showOnViewController(topmostPresentedController());
        done(true, {});
    } else if (host == MZRNUTSCallBackShowArticleDetailPage) {
        // What is left must be a number as a whole: "articleID=123" gives 123, while an empty id
        // or "12a" is reported as an error.
        const QString idText = queryOfText(urlText).remove(QStringLiteral("articleID="));
        bool isNumber = false;
        const qint64 articleID = idText.toLongLong(&isNumber);
        if (!isNumber) {
            done(false, callbackError(QStringLiteral("no article id")));
            return;
        }
        // The hook may be empty, in which case nothing is shown, yet the call-back still counts as
        // handled.
        if (auto& show = MZRNUTSCallBackHooks::shared().showArticleDetailPage)
            show(articleID, page ? page->navigationController() : nullptr);
        done(true, {});
    } else {
        // A host that no branch knows is announced by a notification with its address as the
        // title, and the page is told that it succeeded.
        platform::NotificationCenter::defaultCenter().post(MZRNotImplementedNotification, nullptr,
                                                           {{QStringLiteral("title"), urlText}});
        done(true, {});
    }
}
