/*
 * Checks free functions that write parameters into a URL's query and read them back, compare and
 * convert dates, and sort errors into network and location errors. The query tests cover both
 * directions, so what the writer encodes must come back unchanged from the parser. Expected
 * queries list their keys alphabetically, because the parameters travel in a QVariantMap, which is
 * sorted by key. The interval test works with the clock of a temporary home, and the HTTP date
 * test changes the time zone of the whole process for a few lines and then restores it.
 */
#include "TestSupport.h"

#include "MZRDateAddition.h"
#include "MZRErrorTypes.h"
#include "MZRQueryParameters.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <ctime>

TEST(QueryParameters, AddingKeepsTheQueryAndEncodesEachComponent)
{
    const QUrl withQuery("https://shop.example/a?a=1");
    EXPECT_EQ(mzr_URLByAddingParameters(withQuery, {{"b", 2}}).toString(), "https://shop.example/a?a=1&b=2");
    EXPECT_EQ(mzr_URLByAddingParameters(QUrl("https://shop.example/a"), {{"b", 2}}).toString(), "https://shop.example/a?b=2");
    EXPECT_EQ(mzr_URLByAddingParameters(withQuery, {}), withQuery);
    EXPECT_EQ(mzr_URLByAddingParameters(QUrl("https://shop.example/a?a=1#oben"), {{"b", 2}}).toString(),
              "https://shop.example/a?a=1&b=2#oben")
        << "the parameters go into the query, not behind the fragment";

    // The map sorts "k y" before "q", whatever order they are written in. The plus has to become
    // %2B because the parser leaves a bare plus alone, and "ä" becomes its two UTF-8 bytes,
    // %C3%A4.
    const QUrl encoded = mzr_URLByAddingParameters(QUrl("https://shop.example/"),
                                                   {{"q", "Harry Potter & more=x?/+:#"}, {"k y", "ä"}});
    EXPECT_EQ(encoded.query(QUrl::FullyEncoded), "k%20y=%C3%A4&q=Harry%20Potter%20%26%20more%3Dx%3F%2F%2B%3A%23");
    const QVariantMap back = mzr_queryParameter(encoded);
    EXPECT_EQ(back.value("q").toString(), "Harry Potter & more=x?/+:#") << "delimiters in a value stay in the value";
    EXPECT_EQ(back.value("k y").toString(), QString::fromUtf8("ä"));
}

TEST(QueryParameters, OneSpellingForBooleansNumbersAndLists)
{
    struct Case {
        QVariantMap parameters;
        const char* query;
    };
    // Booleans are written as words, so true and the text "true" give the same query.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass through
    // one. A list repeats its key for each element, and an empty list leaves no trace of its key.
    const QList<Case> cases{
        {{{"werkArtikel", true}, {"leer", false}}, "leer=false&werkArtikel=true"},
        {{{"werkArtikel", "true"}}, "werkArtikel=true"},
        {{{"seite", 0}, {"preis", 12.5}, {"gross", qint64(9007199254740993)}}, "gross=9007199254740993&preis=12.5&seite=0"},
        {{{"id", QVariantList{1, "a b", true}}}, "id=1&id=a%20b&id=true"},
        {{{"id", QStringList{"x", "y"}}}, "id=x&id=y"},
        {{{"leer", QVariantList{}}, {"a", 1}}, "a=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mzr_URLByAddingParameters(QUrl("https://shop.example/s"), c.parameters).query(QUrl::FullyEncoded), c.query);
    EXPECT_EQ(mzr_URLByAddingParameters(QUrl("https://shop.example/s"), {{"an", true}}, false).query(), "an=true")
        << "the same spelling without encoding";
}

TEST(QueryParameters, WithoutEncodingParametersGoInAsTheyAre)
{
    // With the last argument false the value counts as already encoded. Encoding it again would
    // turn "a%20b" into "a%2520b".
    EXPECT_EQ(mzr_URLByAddingParameters(QUrl("https://r.example/s"), {{"p", "a%20b"}}, false).toString(QUrl::FullyEncoded),
              "https://r.example/s?p=a%20b");
    EXPECT_TRUE(mzr_URLByAddingParameters(QUrl("https://r.example/s"), {{"p", "a b"}}, false).isEmpty())
        << "an unescaped blank is no valid URL";
}

TEST(QueryParameters, ParsingTable)
{
    struct Case {
        const char* query;
        QVariantMap expected;
    };
    // This value stands for a name without "=", as the "b" in "a=1&b", so callers can tell it from
    // a name with text.
    const QVariant null = mzr_nullQueryValue();
    // A pair is split at its first "=" and decoded afterwards, so "c=x=y" gives "x=y" and "b%3Dc"
    // gives "b=c". The last of several equal names wins. A trailing "&" yields an empty name, and
    // a value that is not valid UTF-8 (%E2 must not be followed by %28) drops its pair but not the
    // others.
    const QList<Case> cases{
        {"a=1&b&c=x=y", {{"a", "1"}, {"b", null}, {"c", "x=y"}}},
        {"a=%41", {{"a", "A"}}},
        {"a=b%3Dc", {{"a", "b=c"}}},
        {"a=1&", {{"a", "1"}, {"", null}}},
        {"a=1&a=2", {{"a", "2"}}},
        {"a=1+2", {{"a", "1+2"}}},
        {"code=AbC%3D%3D&user=x", {{"code", "AbC=="}, {"user", "x"}}},
        {"bad=%E2%28&ok=1", {{"ok", "1"}}},
    };
    for (const Case& c : cases) {
        // The fragment follows every query here, so the last value of a case would show it if the
        // parser read too far.
        const QVariantMap parsed = mzr_queryParameter(QUrl(QStringLiteral("dodazazuvev://call?") + c.query + "#frag"));
        // QVariantMap::value() also gives a null for an absent key, so the null comparison below
        // means something only once the key lists agree.
        EXPECT_EQ(parsed.keys(), c.expected.keys()) << c.query;
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            EXPECT_EQ(parsed.value(it.key()).isNull(), it.value().isNull()) << c.query << " " << it.key().toStdString();
            if (!it.value().isNull()) {
                EXPECT_EQ(parsed.value(it.key()).toString(), it.value().toString()) << c.query;
            }
        }
    }
    EXPECT_TRUE(mzr_queryParameter(QUrl("https://shop.example/no-query")).isEmpty());
}

TEST(QueryParameters, BaseURLKeepsSchemeAndHostOnly)
{
    // User, port, path, query and fragment all go, so URLs that differ only in their port share
    // one base.
    EXPECT_EQ(mzr_baseURL(QUrl("https://user@auth.example:8443/oauth/token?x=1#f")).toString(), "https://auth.example");
}

TEST(DateAddition, IntervalPassedCountsDistanceEitherWay)
{
    testsupport::TemporaryHome home(true);
    // The limit is inclusive: 3600 seconds count as passed, 3599 do not. With one second between
    // the two answers, the date has to come from the test's own clock.
    const QDateTime now = home.clock().now();
    EXPECT_TRUE(mzr_isTimeIntervalPassed(now.addSecs(-3600), 3600));
    EXPECT_FALSE(mzr_isTimeIntervalPassed(now.addSecs(-3599), 3600));
    EXPECT_TRUE(mzr_isTimeIntervalPassed(now.addSecs(3600), 3600));
    EXPECT_FALSE(mzr_isTimeIntervalPassed(QDateTime(), 3600));
}

TEST(DateAddition, SameDayUsesTheLocalCalendar)
{
    // One second past midnight plus 86398 seconds is 23:59:59 of the same day, while two seconds
    // less is 23:59:59 of the day before.
    const QDateTime morning(QDate(2026, 12, 12), QTime(0, 0, 1), Qt::LocalTime);
    EXPECT_TRUE(mzr_isSameDayAsDate(morning, morning.addSecs(86398)));
    EXPECT_FALSE(mzr_isSameDayAsDate(morning, morning.addSecs(-2)));
    EXPECT_FALSE(mzr_isSameDayAsDate(morning, morning.addYears(1)));
}

TEST(DateAddition, HTTPDatesAndUnixTimeStamps)
{
    const QDateTime date(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC);
    EXPECT_EQ(mzr_httpDateString(date), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(mzr_dateFromHTTPDateString("Sun, 06 Nov 1994 08:49:37 GMT"), date);
    EXPECT_FALSE(mzr_dateFromHTTPDateString("1994-11-06T08:49:37Z").isValid());
    EXPECT_FALSE(mzr_dateFromHTTPDateString("").isValid());
    EXPECT_FALSE(mzr_dateFromHTTPDateString("Mon, 06 Nov 1994 08:49:37 GMT").isValid()) << "not that day's name";
    EXPECT_FALSE(mzr_dateFromHTTPDateString("Sun, 06 Nov 1994 08:49:37 CET").isValid());
    EXPECT_FALSE(mzr_dateFromHTTPDateString("Sun, 06 Nov 1994 25:49:37 GMT").isValid());
    {
        // A GMT time inside the local clock's spring-forward hour is a time all the same.
        const QByteArray previous = qgetenv("TZ");
        // An unset TZ and an empty one both read as empty, so this flag decides between restoring
        // and removing it.
        const bool had = qEnvironmentVariableIsSet("TZ");
        // Berlin's clocks jumped from 02:00 to 03:00 on that day, so 02:30 does not exist there as
        // a local time. Parsing the text as local time first would shift it. The C library takes
        // up the new zone with tzset().
        qputenv("TZ", "Europe/Berlin");
        tzset();
        EXPECT_EQ(mzr_dateFromHTTPDateString("Sun, 31 Mar 2024 01:30:00 GMT"), QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC));
        EXPECT_EQ(mzr_dateFromHTTPDateString("Sun, 31 Mar 2024 02:30:00 GMT"), QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC));
        if (had)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    // The argument counts milliseconds: 1400000000000 is 1400000000 seconds after the start of
    // 1970, and a remainder of 250 survives as milliseconds.
    EXPECT_EQ(mzr_dateFromUNIXTimeStamp(1400000000000.0), QDateTime(QDate(2014, 5, 13), QTime(16, 53, 20), Qt::UTC));
    EXPECT_EQ(mzr_dateFromUNIXTimeStamp(1400000000250.0).time().msec(), 250);
}

TEST(ErrorTypes, NetworkAndLocationErrors)
{
    // Network errors are recognised by code whatever the domain, whereas the location check below
    // needs both its own domain and a code from 0 to 2.
    EXPECT_TRUE(mzr_isNetworkError(platform::Error("AnyDomain", -1009)));
    EXPECT_TRUE(mzr_isNetworkError(platform::Error(kMZRURLErrorDomain, -1001)));
    EXPECT_FALSE(mzr_isNetworkError(platform::Error(kMZRURLErrorDomain, -1000)));
    EXPECT_FALSE(mzr_isNetworkError(platform::Error(kMZRURLErrorDomain, -1016)));
    EXPECT_EQ(mzr_networkErrorCodes().size(), 12);
    for (int code : {0, 1, 2})
        EXPECT_TRUE(mzr_isLocationNotAllowedError(platform::Error(kMZRGeoLocationManagerErrorDomain, code))) << code;
    EXPECT_FALSE(mzr_isLocationNotAllowedError(platform::Error(kMZRGeoLocationManagerErrorDomain, 3)));
    EXPECT_FALSE(mzr_isLocationNotAllowedError(platform::Error("OtherDomain", 1)));
}
