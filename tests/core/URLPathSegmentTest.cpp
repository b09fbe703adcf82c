/*
 * Checks that a string appended to a URL's path stays one segment, so that a slash, question mark
 * or hash in it creates no further segment, query or fragment.
 */
#include "MZRURLPathSegment.h"

#include <gtest/gtest.h>

TEST(URLPathSegment, AnIdStaysOneSegmentWhateverItHolds)
{
    const QUrl base(QStringLiteral("http://127.0.0.1:8080/rest/articles"));
    struct Case {
        QString segment;
        QString path;
    };
    for (const Case& c : {Case{"1,22", "/rest/articles/1,22"}, Case{"1/detail", "/rest/articles/1%2Fdetail"},
                          Case{"7?x=1#y", "/rest/articles/7%3Fx%3D1%23y"}, Case{"..", "/rest/articles/.."}}) {
        const QUrl url = mzr_URLByAppendingPathSegment(base, c.segment);
        // QUrl::path() decodes by default, which would show %2F as a plain slash.
        EXPECT_EQ(url.path(QUrl::FullyEncoded), c.path) << qPrintable(c.segment);
        EXPECT_FALSE(url.hasQuery()) << qPrintable(c.segment);
        EXPECT_FALSE(url.hasFragment()) << qPrintable(c.segment);
    }
    EXPECT_EQ(mzr_URLByAppendingPathSegments(QUrl("http://h/a/"), {"werk", "1 2"}).path(QUrl::FullyEncoded), "/a/werk/1%202");
}
