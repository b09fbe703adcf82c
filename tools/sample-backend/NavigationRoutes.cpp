/*
 * Answers questions about a category tree and about the articles in a category, mixing fixture
 * data with nodes and articles computed from their numbers. Navigation joins the fixtures into one
 * tree on first use and resolves an id to a node; the tree route then cuts that node to the asked
 * depth, renames it for the country and caches the text. The article route checks the category the
 * same way, reads sort order and price range into a ListQuery and computes one page of records.
 * Since ids, totals and order follow from the numbers alone, the same question gets the same list.
 */
#include "NavigationRoutes.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace samplebackend {

namespace {

constexpr int kGeneratedMainCategories = 20;
constexpr int kSubcategoriesPerMain = 98;

QJsonObject category(const QString& id, const QString& name, bool isCategory, QJsonArray children = {})
{
    // A node without children carries no "subElemente" at all. cut relies on this: a missing key
    // marks the edge of the listed tree, where generated children may be added.
    QJsonObject node{{"navigationsId", id}, {"bezeichnung", name}, {"kategorie", isCategory}};
    if (!children.isEmpty())
        node.insert("subElemente", children);
    return node;
}

// Main categories 1001 to 1020, each with its categories node and 98 subcategories.
QJsonArray generatedMainCategories()
{
    QJsonArray mains;
    for (int m = 1001; m <= 1000 + kGeneratedMainCategories; ++m) {
        QJsonArray subs;
        // Subcategory ids append two digits to the number of the main category: 1001 gives 100101,
        // 100102 and so on, and 100199 is the node that holds them.
        for (int j = 1; j <= kSubcategoriesPerMain; ++j)
            subs.append(category(QString::number(m * 100 + j), QStringLiteral("Kategorie %1").arg(m * 100 + j), true));
        QJsonObject categoriesNode = category(QString::number(m * 100 + 99), "Kategorien", true, subs);
        categoriesNode.insert("kennung", QStringLiteral("gen-kategorien-%1").arg(m));
        QJsonObject main = category(QString::number(m), QStringLiteral("Bereich %1").arg(m), true,
                                    QJsonArray{category(QString::number(m * 100 + 98), QStringLiteral("Tipps %1").arg(m), false),
                                               categoriesNode});
        main.insert("header", true);
        main.insert("kennung", QStringLiteral("bereich-%1").arg(m));
        mains.append(main);
    }
    return mains;
}

// Below the listed tree every numeric id of five digits or more names a category,
// unless it starts with 9: five subcategories and one editorial category each.
QJsonObject generatedCategory(const QString& id)
{
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    // An empty object means that there is no such category, and both routes turn it into a 404.
    // The test for zero and below also catches ids such as "-1234", which is long enough and reads
    // as a number.
    if (!ok || id.size() < 5 || id.startsWith(u'9') || number <= 0)
        return {};
    QJsonArray children;
    // The editorial one first: the app takes a list as complete when its last entry is a category.
    if (number < 100000000000LL) {
        children.append(category(QString::number(number * 10 + 9), QStringLiteral("Empfehlung %1").arg(number * 10 + 9), false));
        for (int j = 1; j <= 5; ++j)
            children.append(category(QString::number(number * 10 + j), QStringLiteral("Kategorie %1").arg(number * 10 + j), true));
    }
    return category(id, QStringLiteral("Kategorie %1").arg(id), true, children);
}

// Ids 800001 on; the names run through the numbers in a scattered order.
QJsonObject manySubcategories()
{
    QJsonArray children;
    for (int i = 0; i < kManySubcategoriesCount; ++i) {
        // 7919 is prime, so the numbers from 1 to the count come up once each unless the count is
        // a multiple of 7919. The product is an int, which holds for a count up to about 271,000.
        const int number = (i * 7919) % kManySubcategoriesCount + 1;
        children.append(category(QString::number(800001 + i), QStringLiteral("Thema %1").arg(number), true));
    }
    return category(QLatin1String(kManySubcategoriesCategoryId), QStringLiteral("Alle Themen"), true, children);
}

const QJsonObject* findNode(const QJsonObject& node, const QString& id, QJsonObject* storage)
{
    // Searches depth first, so the first match in document order wins. The match is copied to
    // storage because the child objects in the loop are temporaries, and a pointer to one would
    // dangle. Without a match storage stays as it was.
    if (node.value("navigationsId").toString() == id) {
        *storage = node;
        return storage;
    }
    for (const QJsonValue& child : node.value("subElemente").toArray())
        if (findNode(child.toObject(), id, storage))
            return storage;
    return nullptr;
}

// The node with its descendants to `depth` levels; listed nodes at the edge of the
// listed tree go on with generated ones.
QJsonObject cut(QJsonObject node, int depth)
{
    // Generated children are added only where the key is missing; a listed node keeps its own, and
    // one whose id generatedCategory refuses stays a leaf.
    if (!node.contains("subElemente")) {
        const QJsonObject generated = generatedCategory(node.value("navigationsId").toString());
        if (generated.contains("subElemente"))
            node.insert("subElemente", generated.value("subElemente"));
    }
    // Depth 0 is the node alone and depth 1 adds its direct children. This also ends the
    // recursion, which would otherwise follow the generated levels down to twelve digits.
    if (depth <= 0) {
        node.remove("subElemente");
        return node;
    }
    QJsonArray children;
    for (const QJsonValue& child : node.value("subElemente").toArray())
        children.append(cut(child.toObject(), depth - 1));
    if (!children.isEmpty())
        node.insert("subElemente", children);
    return node;
}

// Each tenant's tree is the same shape; names outside Germany carry the country.
QJsonObject renamed(QJsonObject node, const QString& suffix)
{
    // The suffix goes on at every level, so "Bereich 1001" becomes "Bereich 1001 (AT)". The node
    // is a copy, and the shared tree keeps its plain names.
    node.insert("bezeichnung", node.value("bezeichnung").toString() + suffix);
    if (node.contains("subElemente")) {
        QJsonArray children;
        for (const QJsonValue& child : node.value("subElemente").toArray())
            children.append(renamed(child.toObject(), suffix));
        node.insert("subElemente", children);
    }
    return node;
}

// The data that the route handlers share. Both readers must be set before the first request. The
// tree and the article page are written only inside load and just read afterwards, so they need no
// lock of their own.
struct Navigation {
    FixtureReader fixture;
    BaseURLReader baseURL;
    std::once_flag loaded;
    QJsonObject tree;
    QJsonObject articlePage;

    void load()
    {
        // Handlers on several threads may arrive here together; one does the work while the others
        // wait for it. Later changes to the fixtures are not picked up.
        std::call_once(loaded, [this] {
            tree = QJsonDocument::fromJson(QByteArray::fromStdString(fixture("navigation-tree.json"))).object();
            QJsonArray mains = tree.value("subElemente").toArray();
            for (const QJsonValue& main : generatedMainCategories())
                mains.append(main);
            // The bestseller lists and the current recommendations (docs/bookseller-lists.md).
            for (const QJsonValue& node : QJsonDocument::fromJson(QByteArray::fromStdString(fixture("inspiration-lists-tree.json"))).array())
                mains.append(node);
            tree.insert("subElemente", mains);
            articlePage = QJsonDocument::fromJson(QByteArray::fromStdString(fixture("navigation-articles.json"))).object();
        });
    }

    QJsonObject node(const QString& id)
    {
        // Must come before the tree is used. The order of the checks matters too: an empty id is
        // the root, the special categories go before the listed tree, and generated categories
        // come last, so a listed node wins over a generated one with the same id.
        load();
        if (id.isEmpty())
            return tree;
        if (id == QLatin1String(kLargeCategoryId))
            return category(id, QStringLiteral("Gro\u00dfes Sortiment"), true);
        if (id == QLatin1String(kSwipeCategoryId))
            return category(id, QStringLiteral("Zweihundert Artikel"), true);
        if (id == QLatin1String(kManySubcategoriesCategoryId))
            return manySubcategories();
        QJsonObject found;
        if (findNode(tree, id, &found))
            return found;
        return generatedCategory(id);
    }
};

void sendJSON(httplib::Response& res, const QJsonObject& object)
{
    res.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
}

QString parameter(const httplib::Request& req, const char* name)
{
    // A missing parameter gives an empty string, which toInt reads as 0; the callers count on that
    // for depth, page and page size.
    return QString::fromStdString(req.get_param_value(name));
}

} // namespace

ListQuery ListQuery::of(const httplib::Request& req)
{
    ListQuery query;
    query.sort = QString::fromStdString(req.get_param_value("sortierung"));
    // The names are tried in this order and the first readable range wins; an unreadable one is
    // passed over for the next name.
    for (const char* name : {"P2", "PREIS", "filterPREIS"}) {
        if (!req.has_param(name))
            continue;
        const QStringList ends = QString::fromStdString(req.get_param_value(name)).split(u'-');
        bool lowOK = false;
        const qint64 low = ends.value(0).toLongLong(&lowOK);
        // There must be exactly two parts and a whole number in front: "10-20" and "10-" pass,
        // while "10", "-20" and "10-20-30" do not.
        if (ends.size() != 2 || !lowOK)
            continue;
        bool highOK = false;
        const qint64 high = ends.value(1).toLongLong(&highOK);
        query.priceFiltered = true;
        query.minimumCents = low * 100;
        // The ends arrive in whole units and are kept in cents, so "10-20" becomes 1000 to 2000.
        // An upper end that is no number, as in "10-", is stored as -1 for no limit.
        query.maximumCents = highOK ? high * 100 : -1;
        break;
    }
    return query;
}

bool ListQuery::sortsByPrice() const { return sort == u"Preis_asc" || sort == u"Preis_desc"; }

bool ListQuery::admits(qint64 priceCents) const
{
    // Both ends belong to the range: with 1000 to 2000, a price of 2000 is admitted and 2001 is
    // not.
    return !priceFiltered || (priceCents >= minimumCents && (maximumCents < 0 || priceCents <= maximumCents));
}

namespace {

// The fixture's sort options with the asked one active; as they are when none is asked
// or the asked one is not among them.
QJsonObject sortOptionsFor(const QJsonObject& fixtureOptions, const QString& sort)
{
    QJsonArray options = fixtureOptions.value("verfuegbareSortieroptionen").toArray();
    const bool known = std::any_of(options.begin(), options.end(),
                                   [&sort](const QJsonValue& option) { return option["parameterwert"].toString() == sort; });
    // Without this return an unknown sort value would switch every option to inactive.
    if (!known)
        return fixtureOptions;
    for (qsizetype i = 0; i < options.size(); ++i) {
        QJsonObject option = options[i].toObject();
        option.insert("aktiv", option.value("parameterwert").toString() == sort);
        options[i] = option;
    }
    QJsonObject answer = fixtureOptions;
    answer.insert("verfuegbareSortieroptionen", options);
    return answer;
}

} // namespace

QJsonObject generatedArticlePage(qint64 seed, int page, int pageSize, const QJsonObject& fixturePage, const QString& baseURL,
                                 const ListQuery& query)
{
    // Each of the 8000 possible blocks spans 1000 ids and a list has 100 to 500 articles, so lists
    // from different blocks never share an id. The seed must not be negative, as the remainder
    // would be negative too. Seed 7926919 gives remainders 6919 and 352, hence 452 articles from
    // id 6919001.
    return generatedArticlePageOfRange((seed % 8000) * 1000 + 1, 100 + int(seed % 401), page, pageSize, fixturePage, baseURL,
                                       query);
}

QJsonObject generatedArticlePageOfRange(qint64 firstId, int total, int page, int pageSize, const QJsonObject& fixturePage,
                                        const QString& baseURL, const ListQuery& query)
{
    // A missing page arrives as 0 and becomes 1. The lower bound for the page size also keeps the
    // page count below from dividing by zero.
    page = std::max(page, 1);
    pageSize = std::clamp(pageSize, 1, 500);
    QJsonArray articles;
    // Computed in 64 bits, because a large page number times the page size would overflow an int.
    // A start beyond the end leaves the article list empty.
    const qint64 from = qint64(page - 1) * pageSize;
    if (query.changesTheList()) {
        // The whole list is ordered and filtered by the price, which follows from the id.
        std::vector<qint64> ids;
        ids.reserve(std::size_t(total));
        for (qint64 id = firstId; id < firstId + total; ++id)
            if (query.admits(generatedPriceInCents(id)))
                ids.push_back(id);
        if (query.sortsByPrice()) {
            const bool descending = query.sort == u"Preis_desc";
            // The stable sort keeps equal prices in id order in both directions, so articles do
            // not move between pages from one request to the next.
            std::stable_sort(ids.begin(), ids.end(), [descending](qint64 a, qint64 b) {
                return descending ? generatedPriceInCents(a) > generatedPriceInCents(b)
                                  : generatedPriceInCents(a) < generatedPriceInCents(b);
            });
        }
        // From here on the total counts only the admitted articles, so the page count and the
        // "next page" flag fit the filtered list.
        total = int(ids.size());
        for (qint64 i = from; i < std::min<qint64>(total, qint64(page) * pageSize); ++i)
            articles.append(generatedArticleRecord(ids[std::size_t(i)], baseURL));
    } else {
        // Only the page's own records are made, so a page of a long list costs no more than one of a short list.
        for (qint64 i = from; i < std::min<qint64>(total, qint64(page) * pageSize); ++i)
            articles.append(generatedArticleRecord(firstId + i, baseURL));
    }
    // Rounds up: 452 articles at 20 a page make 471 / 20 = 23 pages, the last with 12. An empty
    // list has 0 pages and no next one.
    const int pages = (total + pageSize - 1) / pageSize;
    return QJsonObject{
        {"artikelliste", articles},
        {"gesamtanzahlArtikel", total},
        {"asn", fixturePage.value("asn")},
        {"sortieroptionen", sortOptionsFor(fixturePage.value("sortieroptionen").toObject(), query.sort)},
        {"paginierung", QJsonObject{{"aktuelleSeite", page},
                                    {"anzahlArtikelProSeite", pageSize},
                                    {"naechsteSeiteVerfuegbar", page < pages},
                                    {"anzahlSeiten", pages}}},
    };
}

void installNavigationRoutes(httplib::Server& server, FixtureReader fixture, BaseURLReader baseURL)
{
    auto navigation = std::make_shared<Navigation>();
    navigation->fixture = fixture;
    navigation->baseURL = baseURL;

    // Answers are made once per question: the whole tree is asked at every start.
    auto answers = std::make_shared<std::pair<std::mutex, std::map<std::string, std::string>>>();
    server.Get(R"(/rest/(de|at|ch)/navigation/tree)", [navigation, answers](const httplib::Request& req, httplib::Response& res) {
        // Tenant, start and depth are all that the answer depends on. They go in as sent, so a
        // missing depth and "0" are stored separately although they give the same tree.
        const std::string key = std::string(req.matches[1]) + '|' + req.get_param_value("start") + '|' + req.get_param_value("tiefe");
        {
            // The lock covers just the lookup, so building a large tree does not hold up other
            // requests. Two equal questions at once may both build the answer; emplace then keeps
            // the first.
            std::lock_guard lock(answers->first);
            if (const auto found = answers->second.find(key); found != answers->second.end()) {
                res.set_content(found->second, kJSONContentType);
                return;
            }
        }
        const QJsonObject node = navigation->node(parameter(req, "start"));
        if (node.isEmpty()) {
            res.status = 404;
            return;
        }
        const QString country = QString::fromStdString(req.matches[1]);
        // Cutting comes before renaming, so that only the nodes in the answer are renamed and
        // generated children get the suffix as well.
        QJsonObject answer = cut(node, parameter(req, "tiefe").toInt());
        if (country != u"de")
            answer = renamed(answer, QStringLiteral(" (%1)").arg(country.toUpper()));
        const std::string body = QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
        std::lock_guard lock(answers->first);
        answers->second.emplace(key, body);
        res.set_content(body, kJSONContentType);
    });

    server.Get("/rest/navigation/articles", [navigation](const httplib::Request& req, httplib::Response& res) {
        const QString categoryId = parameter(req, "bereich");
        // The empty id needs its own test, since node returns the whole tree for it. The call to
        // node must also stay ahead of the code below, because it loads the article page used
        // there.
        if (navigation->node(categoryId).isEmpty() || categoryId.isEmpty()) {
            res.status = 404;
            return;
        }
        // The hand-written page, for the fields generated articles do not carry.
        // Its first page is hand-written only as listed: a price order or range comes from
        // the generated list, as its later pages do.
        const ListQuery query = ListQuery::of(req);
        if (categoryId == u"101" && parameter(req, "seite").toInt() <= 1 && !query.changesTheList()) {
            sendJSON(res, navigation->articlePage);
            return;
        }
        if (categoryId == QLatin1String(kLargeCategoryId)) {
            sendJSON(res, generatedArticlePageOfRange(kLargeCategoryFirstArticleId, kLargeCategoryArticleCount,
                                                      parameter(req, "seite").toInt(),
                                                      parameter(req, "artikelProSeite").toInt(), navigation->articlePage,
                                                      navigation->baseURL(), query));
            return;
        }
        if (categoryId == QLatin1String(kSwipeCategoryId)) {
            sendJSON(res, generatedArticlePageOfRange(kSwipeCategoryFirstArticleId, kSwipeCategoryArticleCount,
                                                      parameter(req, "seite").toInt(),
                                                      parameter(req, "artikelProSeite").toInt(), navigation->articlePage,
                                                      navigation->baseURL(), query));
            return;
        }
        // Ids of the listed tree are short; spread them over the article range.
        const qint64 seed = categoryId.toLongLong() * 7919;
        sendJSON(res, generatedArticlePage(seed, parameter(req, "seite").toInt(), parameter(req, "artikelProSeite").toInt(),
                                           navigation->articlePage, navigation->baseURL(), query));
    });
}

} // namespace samplebackend
