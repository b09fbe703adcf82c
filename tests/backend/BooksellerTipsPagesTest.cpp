/*
 * Checks how MZRWebService::booksellerReviewsWithURL turns an address and a page number into a
 * request. A table pairs addresses with the query the local backend should record, or with an
 * empty one where the call must end in an error and send nothing. Each row clears the record,
 * makes the call, waits for the callback and then compares.
 */
#include "ServiceTestSupport.h"

#include "MZRWebService.h"

#include <QJsonValue>

namespace {

using servicetest::ServiceTest;

const std::string kModulePath = "/rest/reviews/module";

class BooksellerTipsPagesTest : public ServiceTest {};

// The module's reviews address comes from the server; the page is put into its query.
TEST_F(BooksellerTipsPagesTest, ThePageJoinsTheModulesQueryOfATrustedAddressOnly)
{
    struct Case {
        const char* name;
        QString url; // {base}: the local backend
        qint64 page;
        std::string query; // the query the backend received; empty: nothing was sent
    };
    // Parameters already in the address stay unless the call sets them itself. In the fourth row
    // seite=9 and ohneDubletten=false drop out, typ stays, and seite=2 and ohneDubletten=true are
    // appended. A fragment does not end up in the query.
    const QList<Case> cases{
        {"a query of its own", "{base}/rest/reviews/module?typ=buchhaendler", 0,
         "typ=buchhaendler&seite=0&ohneDubletten=true"},
        {"no query", "{base}/rest/reviews/module", 3, "seite=3&ohneDubletten=true"},
        {"a fragment", "{base}/rest/reviews/module?typ=buchhaendler#oben", 1, "typ=buchhaendler&seite=1&ohneDubletten=true"},
        {"a page of its own", "{base}/rest/reviews/module?seite=9&typ=buchhaendler&ohneDubletten=false", 2,
         "typ=buchhaendler&seite=2&ohneDubletten=true"},
        {"a host the app does not trust", "https://backend.example.org/rest/reviews/module?typ=buchhaendler", 0, {}},
        {"plain http to the retailer", "http://www.mzr-shop.example/rest/reviews/module?typ=buchhaendler", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        // replace() changes the string in place, so it works on a copy of the constant row.
        const QString url = QString(c.url).replace(QStringLiteral("{base}"), QString::fromStdString(backend.baseURL()));
        bool done = false;
        platform::Error failure;
        QJsonValue answer;
        MZRWebService::booksellerReviewsWithURL(url, c.page, [&](const QJsonValue& object, const platform::Error& error) {
            answer = object;
            failure = error;
            done = true;
        });
        // Has to stand before the loop is turned. It holds for refused addresses too: their error
        // also arrives after the call has returned.
        EXPECT_FALSE(done) << "the answer comes on a later turn";
        ASSERT_TRUE(runUntil([&done] { return done; }));
        settle();
        const auto requests = requestsTo(kModulePath);
        // Looks at all recorded requests, not just those to the module path, and leaves the row
        // before at(0) would read an empty list.
        if (c.query.empty()) {
            EXPECT_TRUE(backend.requests().empty());
            EXPECT_TRUE(failure);
            EXPECT_FALSE(answer.isObject());
            continue;
        }
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests.at(0).query, c.query);
        EXPECT_FALSE(failure);
        EXPECT_TRUE(answer.isObject());
    }
}

} // namespace
