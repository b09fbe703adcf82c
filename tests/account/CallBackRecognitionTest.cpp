/*
 * Checks, from tables of literal inputs and expected outputs, how call-back URLs are recognised,
 * restored, read and masked, and how shop addresses are made https and told from foreign ones. All
 * but the last test call static functions; that one asks a default-built configuration. The tests
 * share no state and wait for no event, so a new case is just one more row. Each loop streams its
 * input into the failure message, because a failing row would otherwise show only the loop's line.
 */
#include "MZRBaseVUVITemplateViewController.h"
#include "MZRNUTSCallBackManager.h"

#include "MZRConfiguration.h"

#include <gtest/gtest.h>

namespace {

// The two expectations are independent: a URL that is no call-back still has an effective host, as
// the cart row shows with h.example.
struct HostCase {
    const char* url;
    bool callback;
    // Not necessarily the URL's own host: it can be a substitute name such as sessionTimeout, or a
    // whole nested address.
    const char* effectiveHost;
};

// Hosts are compared as written: the text decides, never a QUrl.
TEST(CallBackRecognition, TheEffectiveHostFollowsTheTextOfTheURL)
{
    // Case counts throughout: the upper-case scheme and "Karussell-App" are no call-backs. The row
    // with "next=" matches two rules, a karussell-app show path and the nested address, and the
    // nested address wins over sessionTimeout.
    const HostCase cases[] = {
        {"dodazazuvev://syncArticleLists?shoppingCart=1.1", true, "syncArticleLists"},
        {"dodazazuvev://SyncArticleLists", true, "SyncArticleLists"},
        {"https://h.example/karussell-app-at/show/x", true, "sessionTimeout"},
        {"https://h.example/home/show/start?x=1", true, "sessionTimeout"},
        {"https://h.example/karussell-app-ch/show/x", true, "sessionTimeout"},
        {"https://h.example/karussell-app/show/x", true, "sessionTimeout"},
        {"https://h.example/karussell-app-ch/show/?next=rareverazedevazod://uzoruradezaderizova", true,
         "rareverazedevazod://uzoruradezaderizova"},
        {"rareverazedevazod://uzoruradezaderizova", true, "rareverazedevazod://uzoruradezaderizova"},
        {"DODAZAZUVEV://syncArticleLists", false, "syncArticleLists"},
        {"https://h.example/Karussell-App/show/x", false, "h.example"},
        {"https://h.example/cart", false, "h.example"},
    };
    for (const HostCase& c : cases) {
        // Stays a QString because QUrl lower-cases hosts, which would turn syncArticleLists into
        // syncarticlelists.
        const QString url = QString::fromLatin1(c.url);
        EXPECT_EQ(MZRNUTSCallBackManager::isRequestVUVICallback(url), c.callback) << c.url;
        EXPECT_EQ(MZRNUTSCallBackManager::effectiveHost(url), QString::fromLatin1(c.effectiveHost)) << c.url;
    }
}

// The engine hands a navigation over with its host in lower case; a listed host comes
// back as written, anything else stays as the engine gave it.
TEST(CallBackRecognition, AListedHostLowerCasedByTheEngineIsRestored)
{
    // Only the host may change: the query keeps its encoding, so %2540 does not become %40. The
    // https row shows that a listed name in a path is left alone.
    struct Case {
        const char* engine;
        const char* text;
    } const cases[] = {
        {"dodazazuvev://syncarticlelists?shoppingCart=12.3", "dodazazuvev://syncArticleLists?shoppingCart=12.3"},
        {"dodazazuvev://loginsuccessful?authCode=abc%3D%3D&username=a%2540b", "dodazazuvev://loginSuccessful?authCode=abc%3D%3D&username=a%2540b"},
        {"dodazazuvev://somethingnew", "dodazazuvev://somethingnew"},
        {"https://h.example/loginsuccessful", "https://h.example/loginsuccessful"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MZRNUTSCallBackManager::callbackURLText(QUrl(QString::fromLatin1(c.engine))), QString::fromLatin1(c.text))
            << c.engine;
}

TEST(CallBackRecognition, ParametersAreReadFromTheEncodedQueryAndMaskedInLogs)
{
    // The value contains %26, an encoded "&". The query has to be split before it is decoded, or
    // the result would end at "x=1" and lose "y=2".
    EXPECT_EQ(MZRNUTSCallBackManager::prefixParameter(
                  QStringLiteral("dodazazuvev://openInInternalBrowser?url=https%3A%2F%2Fa.example%2Fp%3Fx%3D1%26y%3D2"),
                  QStringLiteral("url=")),
              QStringLiteral("https://a.example/p?x=1&y=2"));
    // %C3%BC is one letter in two UTF-8 bytes, so decoding byte by byte would give two wrong
    // characters.
    EXPECT_EQ(MZRNUTSCallBackManager::prefixParameter(QStringLiteral("dodazazuvev://changeUsername?username=J%C3%BCrgen%40x"),
                                                      QStringLiteral("username=")),
              QStringLiteral("Jürgen@x"));
    EXPECT_TRUE(MZRNUTSCallBackManager::prefixParameter(QStringLiteral("dodazazuvev://openInInternalBrowser"),
                                                        QStringLiteral("url="))
                    .isEmpty());
    // Names stay readable and values go; "flag" has no "=", so it is masked whole.
    EXPECT_EQ(MZRNUTSCallBackManager::maskedCallbackURL(
                  QStringLiteral("dodazazuvev://loginSuccessful?authCode=code7%3D%3D&username=kunde%2540x&flag")),
              QStringLiteral("dodazazuvev://loginSuccessful?authCode=***&username=***&***"));
}

// Configured text with scheme "http" exactly becomes https everywhere in it.
TEST(ShopPageRequest, OnlyAnHttpSchemeAsWrittenIsMadeSecure)
{
    struct Case {
        const char* configured;
        const char* result;
    } const cases[] = {
        {"http://shop.example/?r=http://x.example", "https://shop.example/?r=https://x.example"},
        {"https://shop.example/?r=http://x.example", "https://shop.example/?r=http://x.example"},
        {"HTTP://shop.example/?r=http://x.example", "HTTP://shop.example/?r=http://x.example"},
        {"http://127.0.0.1:8642/web/de/help", "http://127.0.0.1:8642/web/de/help"},
        {"http://localhost:8642/web/de/help", "https://localhost:8642/web/de/help"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MZRBaseVUVITemplateViewController::secureURLString(QString::fromLatin1(c.configured)),
                  QString::fromLatin1(c.result))
            << c.configured;
}

// Headers and credentials go to the retailer's https hosts, and in tests to the local
// backend's address, never to "localhost" (a foreign host in tests).
TEST(ShopPageRequest, ShopHostsAreHttpsToTrustedHostsAndTheLocalBackendsAddress)
{
    const MZRConfiguration configuration;
    // A domain matches only at a dot, so a longer name with the same ending is refused. Text
    // before "@" is user information, which makes evil.example the host of that row.
    struct Case {
        const char* url;
        bool shop;
    } const cases[] = {
        {"https://app.mzr-shop.example/web/de/help", true},
        {"https://mzr-shop.example/", true},
        {"http://app.mzr-shop.example/web/de/help", false},
        {"https://evilmzr-shop.example/", false},
        {"https://app.mzr-shop.example@evil.example/", false},
        {"http://127.0.0.1:8642/web/de/help", true},
        {"http://localhost:8642/web/de/help", false},
        {"http://[::1]:8642/web/de/help", false},
        {"dodazazuvev://syncArticleLists", false},
        {"", false},
    };
    // The empty text gives an invalid QUrl without a host, which must count as no shop page.
    for (const Case& c : cases)
        EXPECT_EQ(configuration.isShopWebPageURL(QUrl(QString::fromLatin1(c.url))), c.shop) << c.url;
}

} // namespace
