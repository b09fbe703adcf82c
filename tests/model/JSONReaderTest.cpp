/*
 * Checks that JSON text is read into ordinary Qt values while the members of a "topTitel" object
 * can still be listed in the order of the text, which QJsonObject alone loses because it sorts by
 * key. The cases parse a text, walk to one object by a dotted path and compare the names that
 * membersInDocumentOrder gives. The last test follows that order through to a reviewer's favourite
 * titles.
 */
#include "MZRJSONReader.h"
#include "MZRReviewer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The value at a dotted path; numbers index arrays.
QJsonValue at(QJsonValue value, const QString& path)
{
    // Empty parts are skipped, so an empty path gives the value itself.
    for (const QString& step : path.split(u'.', Qt::SkipEmptyParts)) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        // A step that reads as a number always indexes an array, so a member named "2" cannot be
        // reached this way. A wrong step gives an undefined value, which memberNames turns into an
        // empty list.
        value = isIndex ? value.toArray().at(index) : value.toObject().value(step);
    }
    return value;
}

QStringList memberNames(const QJsonValue& object)
{
    QStringList names;
    for (const auto& [name, value] : MZRJSONReader::membersInDocumentOrder(object.toObject()))
        names << name;
    return names;
}

} // namespace

TEST(JSONReader, OrderedMembersComeBackInTheOrderOfTheText)
{
    struct Case {
        const char* what;
        QByteArray json;
        QString path;
        QStringList names;
    };
    // Except in the last case the names stand in an order that sorting would change: "2", "10",
    // "1" would come back as "1", "10", "2". The last case is the counterpart, an object under
    // another name that does come back sorted.
    const QList<Case> cases{
        {"names that sort otherwise", R"({"topTitel":{"2":{},"10":{},"1":{}}})", "topTitel", {"2", "10", "1"}},
        {"under reviews in an array",
         R"({"bewertungen":[{"bewerterProfil":{"topTitel":{"z":1,"y":2}}},{"bewerterProfil":{"topTitel":{"b":1,"a":2}}}]})",
         "bewertungen.1.bewerterProfil.topTitel", {"b", "a"}},
        {"escaped names", R"({"topTitel":{"\u0062":1,"a":2,"\"q\"":3}})", "topTitel", {"b", "a", "\"q\""}},
        {"braces and the name inside a text", R"({"x":"}{\"topTitel\":{\"a\":1,","topTitel":{"q":1,"p":2}})", "topTitel",
         {"q", "p"}},
        {"a repeated member counts once, at its first place", R"({"topTitel":{"b":1,"a":2,"b":3}})", "topTitel",
         {"b", "a"}},
        {"a repeated ordered member: the last one, as Qt keeps it",
         R"({"topTitel":{"a":1},"topTitel":{"d":1,"c":2}})", "topTitel", {"d", "c"}},
        {"a byte-order mark before the text", "\xEF\xBB\xBF{\"topTitel\":{\"b\":1,\"a\":2}}", "topTitel", {"b", "a"}},
        {"whitespace everywhere", " {\n \"topTitel\" :\t{ \"b\" : [ 1 , { \"z\" : 0 } ] ,\r\n \"a\" : null } } ",
         "topTitel", {"b", "a"}},
        {"other objects keep name order", R"({"q":{"b":1,"a":2},"topTitel":{}})", "q", {"a", "b"}},
    };
    for (const Case& c : cases) {
        QJsonParseError error;
        const QJsonValue value = MZRJSONReader::valueWithData(c.json, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.what;
        EXPECT_EQ(memberNames(at(value, c.path)), c.names) << c.what;
    }
}

TEST(JSONReader, ValuesStayAsQtReadsThemAndBadTextIsAnError)
{
    const QJsonValue value = MZRJSONReader::valueWithData(R"({"topTitel":{"b":{"identifier":"B"},"a":[1]},"n":[1,2]})");
    // Each member is a pair of name and value, and the values must travel with their names: sorted
    // by key, "a" with its array would come first.
    const auto members = MZRJSONReader::membersInDocumentOrder(value["topTitel"].toObject());
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].second.toObject().value("identifier"), "B");
    EXPECT_EQ(members[1].second, QJsonArray{1});
    EXPECT_EQ(value["n"], (QJsonArray{1, 2}));

    // Only objects get the special treatment; an array under the same name stays a plain array.
    const QJsonValue notAnObject = MZRJSONReader::valueWithData(R"({"topTitel":["b","a"]})");
    EXPECT_EQ(notAnObject["topTitel"], (QJsonArray{"b", "a"}));

    QJsonParseError error;
    // Text that breaks off gives an undefined value along with the error, not the part read so
    // far.
    EXPECT_TRUE(MZRJSONReader::valueWithData(R"({"topTitel":{"b":1,)", &error).isUndefined());
    EXPECT_NE(error.error, QJsonParseError::NoError);
}

TEST(ReviewerMapping, FavouriteTitlesKeepTheReviewersOrder)
{
    // Sorted by name the members would give 978-3, 978-1, 978-2. The entry without an "identifier"
    // is left out and does not disturb the order of the others.
    const QJsonValue json = MZRJSONReader::valueWithData(
        R"({"identNr":5,"topTitel":{"zweiter":{"identifier":"978-2"},"erster":{"identifier":"978-1"},
            "ohne":{"titel":"kein Identifier"},"dritter":{"identifier":"978-3"}}})");
    const auto reviewer = MZRReviewer::mzr_objectWithJSONDictionary(json.toObject());
    EXPECT_EQ(reviewer->favoriteArticleEANs(), (QVariantList{"978-2", "978-1", "978-3"}));
}
