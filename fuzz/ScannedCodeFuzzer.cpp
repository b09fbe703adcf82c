// A scanned code as the two scanners hand it to their lookups: the code scanner trims it
// and asks the article service for an EAN (8, 12 or 13 digits) in the request's path; the
// graph's scanner asks the community search for the code as read. Nothing but a plain EAN
// reaches the path, and the search asks for exactly the code, in one query value.
#include "FuzzBackend.h"
#include "FuzzSupport.h"

#include "MZRBackendService.h"
#include "MZRCodeScannerComponentViewController.h"
#include "MZRServiceURL.h"
#include "MZRStringAddition.h"

#include <QStringList>
#include <QUrl>

namespace {

fuzz::RequestRecorder* recorder = nullptr;

// Scheme, host and port of the service, and its path followed by `path`.
bool isBelow(const QUrl& sent, const QUrl& service, const QString& path)
{
    return sent.scheme() == service.scheme() && sent.host() == service.host() && sent.port() == service.port()
        && sent.path(QUrl::FullyDecoded) == service.path(QUrl::FullyDecoded) + path;
}

// Every value of the query parameter, decoded as a server does: the escapes' bytes, read as
// UTF-8. QUrlQuery's full decoding turns a noncharacter (U+FFFF, U+7FFFF) that went out
// faithfully into replacement characters, so it cannot tell what was sent.
QStringList queryValues(const QUrl& sent, const QByteArray& name)
{
    QStringList values;
    for (const QByteArray& item : sent.query(QUrl::FullyEncoded).toLatin1().split('&')) {
        const qsizetype equals = item.indexOf('=');
        if (QByteArray::fromPercentEncoding(equals < 0 ? item : item.left(equals)) == name)
            values << (equals < 0 ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(item.mid(equals + 1))));
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::setUp(argc, argv);
    recorder = new fuzz::RequestRecorder;
    fuzz::installLocalBootstrap(QStringLiteral("http://127.0.0.1:9"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString code = QString::fromUtf8(fuzz::bytes(data, size));
    const QString trimmed = mzr_stringByTrimmingWhitespaces(code);

    const bool lookedUp = MZRCodeScannerComponentViewController::isLookupCode(trimmed);
    if (lookedUp)
        MZRBackendService::fullMetaDataOfArticlesWithEANs({trimmed}, {});
    QList<QUrl> sent = recorder->takeRequests();
    fuzz::check(sent.size() == (lookedUp ? 1 : 0), "an EAN is looked up once, anything else never");
    if (lookedUp) {
        fuzz::check(mzr_isDecimalIdentifier(trimmed), "only digits are looked up", trimmed);
        fuzz::check(isBelow(sent[0], mzr_serviceURL(QStringLiteral("restArticleServiceURL")),
                            QStringLiteral("/ean/%1/detail").arg(trimmed)),
                    "the article service is asked for the EAN's details alone", sent[0].toString());
    }

    MZRBackendService::searchDovavurazuWithTerm(code, {});
    sent = recorder->takeRequests();
    const bool searched = !trimmed.isEmpty();
    fuzz::check(sent.size() == (searched ? 1 : 0), "a code is searched once, a blank one never");
    if (searched) {
        fuzz::check(isBelow(sent[0], mzr_serviceURL(QStringLiteral("restDovavurazuSearchURL")), QString()),
                    "the community search is asked", sent[0].toString());
        fuzz::check(queryValues(sent[0], "q") == QStringList{code},
                    "the community search asks for the code as read, in one value", sent[0].toString(QUrl::FullyEncoded));
    }
    return 0;
}
