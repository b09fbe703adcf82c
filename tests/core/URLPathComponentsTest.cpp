/*
 * Checks that a list of strings is appended to a base URL's path, one encoded segment for each
 * string, and that an empty base URL gives an empty result.
 */
#include "MZRURLPathComponents.h"

#include <gtest/gtest.h>

TEST(URLPathComponents, EachComponentIsOneEncodedSegment)
{
    struct Case {
        const char* base;
        QStringList components;
        const char* expected;
    };
    // The second base already ends in a slash, which must not be doubled. In the last case b goes
    // into the path and ?q=1 stays behind it.
    const Case cases[] = {
        {"http://h/rest/reviews", {"artikel", "1001"}, "http://h/rest/reviews/artikel/1001"},
        {"http://h/rest/reviews/", {"bewerter", "77"}, "http://h/rest/reviews/bewerter/77"},
        {"http://h/rest/de/cart", {"123,456", "1"}, "http://h/rest/de/cart/123,456/1"},
        // An id cannot reach another resource or add a query.
        {"http://h/rest/reviewers", {"kunde", "../top?x=1#f"}, "http://h/rest/reviewers/kunde/..%2Ftop%3Fx=1%23f"},
        {"http://h/a?q=1", {"b"}, "http://h/a/b?q=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mzr_URLByAppendingPathComponents(QUrl(c.base), c.components).toString(QUrl::FullyEncoded), c.expected) << c.base;
}

TEST(URLPathComponents, AMissingBaseStaysMissing)
{
    EXPECT_TRUE(mzr_URLByAppendingPathComponents(QUrl(), {"artikel", "1"}).isEmpty());
}
