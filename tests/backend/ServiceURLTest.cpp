/*
 * Checks the helpers that build request URLs from values the app did not make itself. One appends
 * a value as a single percent-encoded path segment, one appends a list of such values, one takes a
 * relative path apart and appends its parts, and a digit check decides which ids count as numbers.
 * The URL tables compare encoded text, and a refused value shows as an empty URL. No backend or
 * event loop is needed.
 */
#include "MZRServiceURL.h"

#include <gtest/gtest.h>

// A value from outside is one path segment: it can neither climb out of the service's
// path nor start a query or a fragment.
TEST(ServiceURL, AValueIsAppendedAsOneSegment)
{
    const struct {
        const char* base;
        QString segment;
        const char* expected; // "" : refused
    } cases[] = {
        {"http://h/rest/stores/info", "4711", "http://h/rest/stores/info/4711"},
        {"http://h/images/booksellers/", "77.png", "http://h/images/booksellers/77.png"},
        {"http://h/rest/articles/werk", "1,22", "http://h/rest/articles/werk/1,22"},
        {"http://h/a", "x/../y", "http://h/a/x%2F..%2Fy"},
        {"http://h/a", "77.png?size=big#top", "http://h/a/77.png%3Fsize%3Dbig%23top"},
        {"http://h/a", "100%", "http://h/a/100%25"},
        {"http://h/a", "M\u00fcnster Markt", "http://h/a/M%C3%BCnster%20Markt"},
        {"http://h/a?k=v", "1", "http://h/a/1?k=v"},
        {"http://h/a", "..", ""},
        {"http://h/a", ".", ""},
        {"http://h/a", "", "http://h/a/"},
        {"", "1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mzr_URLByAppendingPathSegment(QUrl(c.base), c.segment).toString(QUrl::FullyEncoded), c.expected)
            << c.base << " + " << c.segment.toStdString();
}

TEST(ServiceURL, NumberedResourcesTakeDigitsOnly)
{
    for (const char* id : {"0", "4711", "9783000010010"})
        EXPECT_TRUE(mzr_isDecimalIdentifier(QString::fromLatin1(id))) << id;
    // The escaped pair is Arabic-Indic digits. QChar::isDigit accepts those, so the check has to
    // be for 0 to 9 alone.
    for (const QString& id : {QString(), QString(""), QString("-1"), QString("1.5"), QString(" 12"), QString("12a"),
                              QString("\u0661\u0662"), QString("1/2")})
        EXPECT_FALSE(mzr_isDecimalIdentifier(id)) << id.toStdString();
}

TEST(ServiceURL, SegmentsAreAppendedInOrderAndOneRefusalRefusesAll)
{
    EXPECT_EQ(mzr_URLByAppendingPathSegments(QUrl("http://h/rest/de/cart"), {"123,456", "1"}).toString(),
              "http://h/rest/de/cart/123,456/1");
    EXPECT_EQ(mzr_URLByAppendingPathSegments(QUrl("http://h/rest/reviewers"), {"kunde", "../top?x=1#f"}).toString(QUrl::FullyEncoded),
              "http://h/rest/reviewers/kunde/..%2Ftop%3Fx%3D1%23f");
    EXPECT_TRUE(mzr_URLByAppendingPathSegments(QUrl("http://h/a"), {"b", ".."}).isEmpty());
    EXPECT_TRUE(mzr_URLByAppendingPathSegments(QUrl(), {"artikel", "1"}).isEmpty());
}

// A path from a backend answer stays below the URL: its parts are segments, and a value
// that names another place (a scheme, a host, a way up) is refused whole.
TEST(ServiceURL, ARelativePathIsAppendedPartByPart)
{
    // The percent sign of %2e%2e is encoded again to %252e%252e, so decoding once gives back the
    // literal text and not a way up. One leading slash is dropped, while two name a host and are
    // refused.
    const struct {
        QString path;
        const char* expected; // "" : refused
    } cases[] = {
        {"petra-sommerfeld.jpg", "http://h/images/booksellers/petra-sommerfeld.jpg"},
        {"team/77.png", "http://h/images/booksellers/team/77.png"},
        {"/77.png", "http://h/images/booksellers/77.png"},
        {"77.png?size=big#top", "http://h/images/booksellers/77.png%3Fsize%3Dbig%23top"},
        {"%2e%2e/77.png", "http://h/images/booksellers/%252e%252e/77.png"},
        {"M\u00fcnster Markt.png", "http://h/images/booksellers/M%C3%BCnster%20Markt.png"},
        {"../../covers/1001.jpg?x=1#y", ""},
        {"team/../../77.png", ""},
        {"./77.png", ""},
        {"http://elsewhere/77.png", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"//elsewhere/77.png", ""},
        {"", ""},
        {"/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mzr_URLByAppendingRelativePath(QUrl("http://h/images/booksellers/"), c.path).toString(QUrl::FullyEncoded),
                  c.expected)
            << c.path.toStdString();
}
