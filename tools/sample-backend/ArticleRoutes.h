#pragma once

// Article records of the local backend: list and detail records by id, by work and by
// EAN, and an article's reviews. Articles the fixtures do not hold are generated from
// their id, so any list can name hundreds of them.

#include "SampleBackend.h"

#include <QJsonObject>

#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
}

namespace samplebackend {

// A fixture's text with the server's address filled in; empty when there is none.
using FixtureReader = std::function<std::string(const std::string& name)>;
// The server's own address, "http://127.0.0.1:<port>", known once it listens.
using BaseURLReader = std::function<QString()>;

// Ids 1 to 8999999 name an article; above that nothing exists.
constexpr qint64 kLastArticleId = 8999999;
// The one article whose detail answer is an empty list, as the service answers for an
// article it lists but no longer sells.
constexpr qint64 kEmptyDetailArticleId = 9101;

// An EAN the service answers with two articles (1001 and 2001), as for a code printed on
// two editions.
inline constexpr const char* kTwoArticlesEAN = "9783000099991";
// An article the shop has withdrawn: its EAN still finds it, its id is no longer answered.
inline constexpr const char* kWithdrawnArticleEAN = "9783000099984";
constexpr qint64 kWithdrawnArticleId = 9500001;
// The full record of a generated article: always the same for the same id. Its cover is
// an image of the server at `baseURL`.
QJsonObject generatedArticleRecord(qint64 articleId, const QString& baseURL);
// The price a generated article sells at, in cents: 4,99 to 43,99 EUR.
int generatedPriceInCents(qint64 articleId);
// "978" and the id in ten digits.
std::string generatedEAN(qint64 articleId);
// The title and the author's name of a generated article, as a shop's shelves would
// read: always the same for the same id.
QString generatedTitle(qint64 articleId);
QString generatedAuthorName(qint64 articleId);

// The detail record of an article, hand-written or generated; empty when none exists.
QJsonObject articleRecord(qint64 articleId, const FixtureReader& fixture, const QString& baseURL);

void installArticleRoutes(httplib::Server& server, FixtureReader fixture, BaseURLReader baseURL);

} // namespace samplebackend
