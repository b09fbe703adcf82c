// App URLs as other programs hand them over, and the query helpers behind them.
// Input: the URL on the first line; each further line is a query parameter "key=value"
// that goes through the query writer and must come back from the query reader unchanged.
#include "FuzzSupport.h"

#include "MZRAppDelegate.h"
#include "MZRQueryParameters.h"

#include <QStringList>
#include <QUrl>

namespace {

MZRAppDelegate* delegate = nullptr;

bool isPlainNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 19)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void checkAppURL(const QString& url)
{
    const QString host = MZRAppDelegate::hostOfURL(url);
    (void)MZRAppDelegate::schemeOfURL(url);
    const QString resourceId = delegate->mzr_resourceIdFromURL(url);
    (void)mzr_queryParameter(QUrl(url));
    (void)mzr_baseURL(QUrl(url));
    // Without a window nothing opens, but the answer says whether a screen would.
    const bool handled = delegate->mzr_handleAppURL(url);
    if (handled && (host == MZRURLResourceTypeArticle || host == MZRURLResourceTypeBookseller))
        fuzz::check(isPlainNumber(resourceId), "an article or bookseller URL is handled only with a plain decimal id",
                    resourceId.left(200));
}

void checkQueryRoundTrip(const QStringList& lines)
{
    // The URL's own parameter first; an added key of the same name comes later and wins.
    QVariantMap expected{{MZRURLParameterKeyAction, MZRURLActionTypeShow}};
    QVariantMap parameters;
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        parameters.insert(equals < 0 ? line : line.left(equals), equals < 0 ? QString() : line.mid(equals + 1));
    }
    if (parameters.isEmpty())
        return;
    expected.insert(parameters);
    const QUrl url = mzr_URLByAddingParameters(QUrl(QStringLiteral("mzrshop://article/1?action=show")), parameters);
    const QVariantMap read = mzr_queryParameter(url);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        fuzz::check(read.contains(it.key()) && read.value(it.key()).toString() == it.value().toString(),
                    "a parameter reads back as it was added",
                    it.key() + QStringLiteral(" = ") + it.value().toString() + QStringLiteral(" in ") + url.toString(QUrl::FullyEncoded));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    delegate = new MZRAppDelegate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList lines = QString::fromUtf8(fuzz::bytes(data, size)).split(u'\n');
    checkAppURL(lines.takeFirst());
    checkQueryRoundTrip(lines);
    return 0;
}
