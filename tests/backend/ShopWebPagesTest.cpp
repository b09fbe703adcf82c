// The local backend's web pages read as the shop's: German, in its look, with no
// address of a file on them.
#include "ServiceTestSupport.h"

#include "MZRServiceURL.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <memory>

namespace {

// Fetches each page with a network manager of its own, outside the app's REST pipeline, so the
// checks see the markup as the backend delivers it.
class ShopWebPagesTest : public servicetest::ServiceTest {
protected:
    // Runs the event loop until the reply is finished and returns its body as text. A timeout
    // gives a null string, which the caller's check for empty text catches. The HTTP status plays
    // no part here, so an error page has to fail by its content.
    QString fetch(const QUrl& url)
    {
        QNetworkAccessManager manager;
        // The reply is a child of the manager. Declared after it, the reply is destroyed first;
        // the other way round it would be deleted twice.
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
        if (!testsupport::runUntil([&] { return reply->isFinished(); }))
            return {};
        return QString::fromUtf8(reply->readAll());
    }
};

TEST_F(ShopWebPagesTest, ThePagesTheAppOpensAreGermanInTheShopsLook)
{
    QUrl reader = mzr_serviceURL(QStringLiteral("restOnlineReaderURL"));
    reader.setQuery(QUrlQuery{{QStringLiteral("epuburl"), QStringLiteral("https://leseprobe.example.org/1001/leseprobe.epub")},
                              {QStringLiteral("lang"), QStringLiteral("de")}});
    const struct {
        const char* name;
        QUrl url;
        const char* heading;
    } pages[] = {
        {"password reset", mzr_serviceURL(QStringLiteral("webPasswordResetURL")), "Passwort vergessen?"},
        {"registration", backend.url(QStringLiteral("/web/de/register")), "Kundenkonto anlegen"},
        {"login", backend.url(QStringLiteral("/web/de/login")), "Anmelden"},
        {"account", backend.url(QStringLiteral("/web/de/account")), "Mein Konto"},
        {"orders", backend.url(QStringLiteral("/web/de/account/kMZRAccountSettingsCrossLinkOrderState")), "Meine Bestellungen"},
        {"user name", backend.url(QStringLiteral("/web/de/account/kMZRAccountSettingsCrossLinkUserNamePassword")),
         "Zugangsdaten"},
        {"checkout", backend.url(QStringLiteral("/web/de/checkout")), "Kasse"},
        {"session over", backend.url(QStringLiteral("/web/de/karussell-app/show/start")), "Sitzung abgelaufen"},
        {"reading sample", reader, "Leseprobe"},
    };
    // The stubs' words, and the sample's file shown as text.
    const QStringList foreign{QStringLiteral(">Log in<"), QStringLiteral(">Buy<"), QStringLiteral(">Next<"),
                              QStringLiteral("Change the user name"), QStringLiteral(">Continue<"),
                              QStringLiteral("Datei:"), QStringLiteral(">https://leseprobe")};
    for (const auto& page : pages) {
        // An ASSERT ends the whole test at the first page without an address or a body, while the
        // EXPECT lines below gather every mark a page lacks.
        ASSERT_TRUE(page.url.isValid()) << page.name;
        const QString html = fetch(page.url);
        ASSERT_FALSE(html.isEmpty()) << page.name;
        EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"de\">"))) << page.name;
        EXPECT_TRUE(html.contains(QStringLiteral("name=\"viewport\""))) << page.name << ": laid out for the phone";
        EXPECT_TRUE(html.contains(QStringLiteral("#2E6B5E"))) << page.name << ": the shop's colour";
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>%1</h1>").arg(QString::fromUtf8(page.heading)))) << page.name;
        for (const QString& word : foreign) {
            EXPECT_FALSE(html.contains(word)) << page.name << ": " << word.toStdString();
        }
    }
}

} // namespace
