// App URLs from other programs and web pages: an article, a category or a bookseller
// profile, opened on the inspiration tab.

#include "MZRAppDelegate.h"

#include "MZRAppURLTargets.h"
#include "MZRNavigationController.h"
#include "MZRQueryParameters.h"
#include "MZRViewController.h"

#include "foundation/Log.h"

#include <QRegularExpression>
#include <QUrl>

#include <limits>

namespace {

const QString kInspirationIdentifier = QStringLiteral("MZRInspirationViewController");
// Category links always open in the display of this shop type.
constexpr int kCategoryURLShopType = 6;

// Leading white space, a sign and digits, as far as they go; 0 when there are none.
qint64 integerValueOfString(const QString& text)
{
    int position = 0;
    while (position < text.size() && text.at(position).isSpace())
        ++position;
    bool negative = false;
    if (position < text.size() && (text.at(position) == QLatin1Char('-') || text.at(position) == QLatin1Char('+')))
        negative = text.at(position++) == QLatin1Char('-');
    qint64 value = 0;
    for (; position < text.size() && text.at(position).isDigit(); ++position) {
        const int digit = text.at(position).digitValue();
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace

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

bool MZRAppDelegate::mzr_handleArticleURL(const QString& url) { return handleResourceURL(url, &MZRAppDelegate::mzr_showArticleWithId); }

bool MZRAppDelegate::mzr_handleCategoryURL(const QString& url)
{
    return handleResourceURL(url, &MZRAppDelegate::mzr_showCategoryWithId);
}

bool MZRAppDelegate::mzr_handleBooksellerURL(const QString& url)
{
    return handleResourceURL(url, &MZRAppDelegate::mzr_showBooksellerWithId);
}

bool MZRAppDelegate::handleResourceURL(const QString& url, void (MZRAppDelegate::*show)(const QString&))
{
    const QString resourceId = mzr_resourceIdFromURL(url);
    if (resourceId.isEmpty()) {
        MZR_LOG_ERROR(QStringLiteral("no resource ID"));
        return false;
    }
    const QVariant action = mzr_queryParameter(QUrl(url)).value(MZRURLParameterKeyAction);
    if (action.toString() != MZRURLActionTypeShow) {
        MZR_LOG_ERROR(QStringLiteral("unknown action: %1").arg(action.isValid() ? action.toString() : QStringLiteral("(null)")));
        return false;
    }
    (this->*show)(resourceId);
    return true;
}

QString MZRAppDelegate::mzr_resourceIdFromURL(const QString& url) const
{
    // Component 0 is the leading "/"; further components are ignored.
    const QString path = QUrl(url).path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')))
        return {};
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
    if (port >= 0 && !authority.endsWith(QLatin1Char(']')))
        authority.truncate(port);
    return QUrl::fromPercentEncoding(authority.toUtf8());
}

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
    if (!navigationController || !navigationController->rootViewController())
        return;
    MZRAppURLTargets::shared().showCategory(*navigationController->rootViewController(), integerValueOfString(categoryId),
                                            kCategoryURLShopType);
}

void MZRAppDelegate::mzr_showBooksellerWithId(const QString& booksellerId)
{
    Q_ASSERT_X(!booksellerId.isEmpty(), Q_FUNC_INFO, "booksellerId is nil");
    if (MZRNavigationController* navigationController = mzr_inspirationNavigationController())
        MZRAppURLTargets::shared().showBookseller(booksellerId, *navigationController);
}
