// App URLs from other programs and web pages: an article, a category or a bookseller
// profile, opened on the inspiration tab.

#include "MZRAppDelegate.h"

#include "MZRAppURLTargets.h"
#include "MZRNavigationController.h"
#include "MZRQueryParameters.h"
#include "MZRStringAddition.h"
#include "MZRViewController.h"

#include "foundation/Log.h"

#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QUrl>

namespace {

// Handed to the tab bar controller to choose the tab on which every app URL opens its target.
const QString kInspirationIdentifier = QStringLiteral("MZRInspirationViewController");

// Article and bookseller ids go to screens and into backend paths as text: only a plain
// decimal number as long as a 64-bit id at most is one.
constexpr qsizetype kMaxIdDigits = 19;

} // namespace

// Chooses by the host alone and compares it case-sensitively: "article" is known, "Article" falls
// through to false. The scheme is not looked at here, so a caller to whom it matters compares
// schemeOfURL() itself.
bool MZRAppDelegate::mzr_handleAppURL(const QString& url)
{
    const QString type = hostOfURL(url);
    if (type == MZRURLResourceTypeArticle)
        return mzr_handleArticleURL(url);
    if (type == MZRURLResourceTypeCategory)
        return mzr_handleCategoryURL(url);
    if (type == MZRURLResourceTypeBookseller)
        return mzr_handleBooksellerURL(url);
    return false;
}

bool MZRAppDelegate::mzr_handleArticleURL(const QString& url)
{
    return handleResourceURL(url, &MZRAppDelegate::mzr_showArticleWithId, true);
}

bool MZRAppDelegate::mzr_handleCategoryURL(const QString& url)
{
    // No digit check for categories: mzr_showCategoryWithId() turns the id into an integer before
    // passing it on, while the other two pass on the text itself.
    return handleResourceURL(url, &MZRAppDelegate::mzr_showCategoryWithId, false);
}

bool MZRAppDelegate::mzr_handleBooksellerURL(const QString& url)
{
    return handleResourceURL(url, &MZRAppDelegate::mzr_showBooksellerWithId, true);
}

bool MZRAppDelegate::handleResourceURL(const QString& url, void (MZRAppDelegate::*show)(const QString&),
                                       bool needsPlainNumber)
{
    const QString resourceId = mzr_resourceIdFromURL(url);
    if (resourceId.isEmpty() || (needsPlainNumber && !mzr_isPlainDecimalNumber(resourceId, kMaxIdDigits))) {
        MZR_LOG_ERROR(QStringLiteral("no resource ID"));
        return false;
    }
    // Without an action in the query the value is an invalid QVariant; its text is empty, so it is
    // refused like a wrong action, and isValid() only changes the log text.
    const QVariant action = mzr_queryParameter(QUrl(url)).value(MZRURLParameterKeyAction);
    if (action.toString() != MZRURLActionTypeShow) {
        MZR_LOG_ERROR(QStringLiteral("unknown action: %1").arg(action.isValid() ? action.toString() : QStringLiteral("(null)")));
        return false;
    }
    // A mere check goes through the same tests as a real opening and stops just short of it, so
    // the two answers cannot drift apart.
    if (!m_onlyCheckingAppURL)
        (this->*show)(resourceId);
    return true;
}

bool MZRAppDelegate::acceptsAppURL(const QString& url)
{
    // The flag is state of the whole delegate. The rollback resets it on leaving the scope; if it
    // stayed set, later URLs would be accepted but never opened.
    const QScopedValueRollback checking(m_onlyCheckingAppURL, true);
    return mzr_handleAppURL(url);
}

QString MZRAppDelegate::mzr_resourceIdFromURL(const QString& url) const
{
    // Component 0 is the leading "/"; further components are ignored.
    const QString path = QUrl(url).path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    // Escapes are decoded before this split. "/42/more" gives "42", and so does "//42" since empty
    // parts are skipped; "/" alone leaves an empty list.
    const QStringList components = path.mid(1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.isEmpty())
        return {};
    return components.first();
}

QString MZRAppDelegate::schemeOfURL(const QString& url)
{
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    return colon > 0 ? url.left(colon) : QString();
}

QString MZRAppDelegate::hostOfURL(const QString& url)
{
    const qsizetype slashes = url.indexOf(QStringLiteral("://"));
    if (slashes < 0)
        return {};
    QString authority = url.mid(slashes + 3);
    const qsizetype end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0)
        authority.truncate(end);
    // Without user info and port, as a parsed URL's host.
    authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    const qsizetype port = authority.lastIndexOf(QLatin1Char(':'));
    // A closing bracket ends an IPv6 host without a port, whose last colon belongs to the host
    // itself.
    if (port >= 0 && !authority.endsWith(QLatin1Char(']')))
        authority.truncate(port);
    return QUrl::fromPercentEncoding(authority.toUtf8());
}

// Asking for the controller already switches to the tab. Null when there is no tab bar controller,
// so callers test the result before use.
MZRNavigationController* MZRAppDelegate::mzr_inspirationNavigationController()
{
    MZRViewController* tabBarController = MZRViewController::mainTabBarController();
    return tabBarController ? tabBarController->moveToViewControllerWithIdentifier(kInspirationIdentifier) : nullptr;
}

void MZRAppDelegate::mzr_showArticleWithId(const QString& articleId)
{
    Q_ASSERT_X(!articleId.isEmpty(), Q_FUNC_INFO, "articleId is nil");
    if (MZRNavigationController* navigationController = mzr_inspirationNavigationController())
        MZRAppURLTargets::shared().showArticle(articleId, *navigationController);
}

void MZRAppDelegate::mzr_showCategoryWithId(const QString& categoryId)
{
    Q_ASSERT_X(!categoryId.isEmpty(), Q_FUNC_INFO, "categoryId is nil");
    MZRNavigationController* navigationController = mzr_inspirationNavigationController();
    // The root controller is passed on by reference, so a null one has to be caught here.
    if (!navigationController || !navigationController->rootViewController())
        return;
    MZRAppURLTargets::shared().showCategory(*navigationController->rootViewController(), mzr_integerValue(categoryId),
                                            kCategoryURLShopType);
}

void MZRAppDelegate::mzr_showBooksellerWithId(const QString& booksellerId)
{
    Q_ASSERT_X(!booksellerId.isEmpty(), Q_FUNC_INFO, "booksellerId is nil");
    if (MZRNavigationController* navigationController = mzr_inspirationNavigationController())
        MZRAppURLTargets::shared().showBookseller(booksellerId, *navigationController);
}
