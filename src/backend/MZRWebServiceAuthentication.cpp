/*
 * Picks the object that answers for the login state, and writes and compares account texts. An
 * account text is the id, a newline and the case-folded login name: accountOf joins the parts and
 * isSameAccount splits them at the first newline, so both must keep the same separator and order.
 */
#include "MZRWebServiceAuthentication.h"

#include "MZRUserAuthenticationManager.h"

#include "foundation/SharedInstance.h"

MZRWebServiceAuthentication& MZRWebServiceAuthentication::shared()
{
    // Only what a test installs; otherwise the user's authentication manager.
    if (const auto replaced = platform::SharedInstance<MZRWebServiceAuthentication>::current())
        return *replaced;
    return MZRUserAuthenticationManager::sharedUserAuthenticationManager();
}

std::shared_ptr<MZRWebServiceAuthentication> MZRWebServiceAuthentication::setShared(
    std::shared_ptr<MZRWebServiceAuthentication> authentication)
{
    return platform::SharedInstance<MZRWebServiceAuthentication>::replace(std::move(authentication));
}

namespace {

constexpr QChar kAccountSeparator = u'\n';

} // namespace

QString MZRWebServiceAuthentication::accountOf(const QString& userId, const QString& loginName)
{
    return userId + kAccountSeparator + loginName.toCaseFolded();
}

bool MZRWebServiceAuthentication::isSameAccount(const QString& a, const QString& b)
{
    const qsizetype aSplit = a.indexOf(kAccountSeparator);
    const qsizetype bSplit = b.indexOf(kAccountSeparator);
    // Without a separator, as in the empty text of nobody logged in, only literal equality counts.
    if (aSplit < 0 || bSplit < 0)
        return a == b;
    const QStringView aId = QStringView(a).left(aSplit);
    const QStringView bId = QStringView(b).left(bSplit);
    // Names decide only when an id is missing: "7\nanna" equals "\nanna", but not "8\nanna".
    if (!aId.isEmpty() && !bId.isEmpty())
        return aId == bId;
    return QStringView(a).mid(aSplit + 1) == QStringView(b).mid(bSplit + 1);
}
