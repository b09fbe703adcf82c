/*
 * Builds the cart page as one HTML string on the server. sendCartPage() picks the positions to
 * show, looks up the article record of each and has line() render it, which also adds its price to
 * a running sum; the sums, the order form and the links follow. The small helpers turn record
 * fields into text or markup and treat absent fields as empty, so incomplete records still give a
 * page.
 */
#include "CartPage.h"

#include "ArticleRoutes.h"
#include "ListRoutes.h"
#include "OAuthServer.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdlib>

namespace samplebackend {

namespace {

constexpr const char* kScheme = "dodazazuvev://";

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// "22,00 €" from an amount in cents.
QString euros(qint64 cents)
{
    // The cents are padded to two digits, so 2205 becomes "22,05 €" and not "22,5 €". Amounts must
    // not be negative: -5 would read "0,-5 €". The space is a non-breaking one, which keeps the
    // sign on the number's line.
    return QStringLiteral("%1,%2\u00a0€").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

qint64 cents(const QJsonObject& record, const char* key)
{
    // Gives -1 when the key or its "betrag" is missing or not a whole number, so callers test for
    // a price above 0.
    return record.value(QLatin1String(key)).toObject().value(QLatin1String("betrag")).toInteger(-1);
}

QString coverURL(const QJsonObject& record)
{
    // A record without a cover gives an empty string, for which line() draws a blank box. The
    // ordering is padded to two digits and defaults to 1: 3 gives "-03-02/" in the path.
    const QJsonObject cover = record.value(QLatin1String("coverbild")).toObject();
    if (cover.isEmpty())
        return {};
    return QStringLiteral("%1%2-%3-02/%4.jpg")
        .arg(cover.value(QLatin1String("urlPrefix")).toString(), cover.value(QLatin1String("imageprefixid")).toString())
        .arg(cover.value(QLatin1String("ordering")).toInt(1), 2, 10, QLatin1Char('0'))
        .arg(cover.value(QLatin1String("encodedTitel")).toString());
}

QString people(const QJsonObject& record)
{
    // Authors come before performers; a missing key counts as an empty list. Someone named under
    // both keys appears twice.
    QStringList names;
    for (const char* key : {"autor", "interpret"})
        for (const QJsonValue& person : record.value(QLatin1String(key)).toArray())
            names << person.toObject().value(QLatin1String("name")).toString();
    return names.join(QStringLiteral(", "));
}

QString link(const QString& id, const QString& href, const QString& text)
{
    // Address and text are escaped here, so callers pass them raw: the "&" in the syncCart address
    // becomes "&amp;", which the browser turns back. The id goes in as it stands and has to be a
    // plain literal.
    return QStringLiteral("<a id=\"%1\" href=\"%2\">%3</a>").arg(id, escaped(href), escaped(text));
}

QString amountChoice(qint64 amount)
{
    // Offers 1 to 10, or more if the cart holds more, so that the current amount can be selected:
    // 3 gives ten options, 14 gives fourteen.
    QString options;
    for (qint64 value = 1; value <= std::max<qint64>(10, amount); ++value)
        options += QStringLiteral("<option%1>%2</option>").arg(value == amount ? QStringLiteral(" selected") : QString()).arg(value);
    return QStringLiteral("<label>Menge <select>%1</select></label>").arg(options);
}

// Renders one position and adds price times amount to the sum: two copies at 2200 cents add 4400,
// while the item itself shows the price of one copy. An article without a price adds nothing and
// its price stays blank.
QString line(const QJsonObject& record, qint64 amount, qint64* sum)
{
    const qint64 price = cents(record, "verkaufspreis");
    const qint64 before = cents(record, "streichpreis");
    if (price > 0)
        *sum += price * amount;
    QString html = QStringLiteral("<li class=\"item\">");
    const QString cover = coverURL(record);
    html += cover.isEmpty() ? QStringLiteral("<div class=\"cover\"></div>")
                            : QStringLiteral("<img class=\"cover\" alt=\"\" src=\"%1\">").arg(escaped(cover));
    html += QStringLiteral("<div class=\"details\"><p class=\"title\">%1</p>")
                .arg(escaped(record.value(QLatin1String("titel")).toString()));
    // This paragraph and the next two are left out when their text is empty, so no blank lines
    // appear.
    if (const QString names = people(record); !names.isEmpty())
        html += QStringLiteral("<p class=\"meta\">%1</p>").arg(escaped(names));
    if (const QString medium = record.value(QLatin1String("medium")).toObject().value(QLatin1String("text")).toString();
        !medium.isEmpty())
        html += QStringLiteral("<p class=\"meta\">%1</p>").arg(escaped(medium));
    if (const QString state = record.value(QLatin1String("meldeschluessel")).toObject().value(QLatin1String("text")).toString();
        !state.isEmpty())
        html += QStringLiteral("<p class=\"stock\">%1</p>").arg(escaped(state));
    html += QStringLiteral("<div class=\"row\">") + amountChoice(amount) + QStringLiteral("<span>");
    // The former price is struck through only if it is higher than a known selling price; a
    // missing one is -1 and fails the test.
    if (before > price && price > 0)
        html += QStringLiteral("<s>%1</s> ").arg(euros(before));
    html += QStringLiteral("<b class=\"price\">%1</b></span></div>").arg(price > 0 ? euros(price) : QString());
    html += QStringLiteral("<a class=\"remove\" href=\"#\">Entfernen</a> · <a class=\"remove\" href=\"#\">Auf die Wunschliste</a>");
    html += QStringLiteral("</div></li>");
    return html;
}

// Read with fromLatin1(), so keep it to ASCII: a UTF-8 character would come out as several wrong
// ones.
const char* const kStyle = R"(
body{margin:0;background:#F4F1EA;color:#222;font:15px/1.4 -apple-system,"Helvetica Neue",Arial,sans-serif}
h1{margin:0;padding:16px 16px 2px;font-size:22px}
.count{margin:0 16px 12px;color:#6B6B6B;font-size:13px}
ul{list-style:none;margin:0;padding:0}
.item{display:flex;gap:12px;margin-bottom:1px;padding:12px 16px;background:#fff}
.cover{flex:none;width:64px;height:96px;object-fit:cover;background:#E8E2D6}
.details{flex:1;min-width:0}
.details p{margin:0 0 2px}
.title{font-weight:600}
.meta{color:#6B6B6B;font-size:13px}
.stock{color:#2E6B5E;font-size:13px}
.row{display:flex;justify-content:space-between;align-items:center;margin:8px 0 6px}
.row s{color:#6B6B6B;font-size:13px}
select{margin-left:6px;padding:2px 4px;font:inherit}
a{color:#2E6B5E}
.remove{font-size:13px}
.empty{margin:0;padding:24px 16px;background:#fff}
.summary{margin:12px 0;padding:12px 16px;background:#fff}
.sum{display:flex;justify-content:space-between;margin:4px 0}
.total{margin-top:8px;padding-top:8px;border-top:1px solid #D9D4CA;font-size:17px;font-weight:700}
.vat{margin:2px 0 12px;color:#6B6B6B;font-size:12px}
.order{display:block;width:100%;padding:12px;border:0;border-radius:6px;background:#2E6B5E;color:#fff;font:inherit;font-weight:600}
.more{padding:0 16px 24px;font-size:13px}
.more p{margin:10px 0}
)";

} // namespace

void sendCartPage(const httplib::Request& req, httplib::Response& res, const std::string& country, const RouteContext& context)
{
    ListStore::Positions positions;
    // A recognised user takes precedence, and "anonym" is then ignored. Without a list store, or
    // with neither of the two, the positions stay empty and the page shows an empty cart.
    if (context.lists) {
        if (const auto user = context.oauth ? context.oauth->userForRequest(req) : std::nullopt)
            positions = context.lists->list(*user, country, "cart");
        else if (req.has_param("anonym"))
            positions = context.lists->anonymousCart(std::atoi(req.get_param_value("anonym").c_str()));
    }
    // Generated covers are images of this server, so their address uses the host name by which the
    // client reached it.
    const QString base = QStringLiteral("http://") + QString::fromStdString(req.get_header_value("Host"));

    QString items;
    qint64 sum = 0;
    qint64 count = 0;
    for (const auto& [id, amount] : positions) {
        // Positions without a record are skipped before they reach sum or count; a cart of nothing
        // else is shown as empty.
        const QJsonObject record = articleRecord(id, context.fixture, base);
        if (record.isEmpty())
            continue;
        items += line(record, amount, &sum);
        // Counts copies, not positions: two of one article and one of another make "3 Artikel".
        count += amount;
    }

    const QString c = QString::fromStdString(country);
    const QString s = QString::fromLatin1(kScheme);
    QString body = QStringLiteral("<h1>Warenkorb</h1>");
    if (count == 0) {
        body += QStringLiteral("<p class=\"empty\">Ihr Warenkorb ist leer.</p>");
    } else {
        body += QStringLiteral("<p class=\"count\">%1</p>")
                    .arg(count == 1 ? QStringLiteral("1 Artikel") : QStringLiteral("%1 Artikel").arg(count));
        body += QStringLiteral("<ul>") + items + QStringLiteral("</ul>");
    }
    // Both places marked %1 get the same amount, as shipping is free. This section and the order
    // button also appear for an empty cart, with "0,00 €".
    body += QStringLiteral("<section class=\"summary\">"
                           "<div class=\"sum\"><span>Zwischensumme</span><span>%1</span></div>"
                           "<div class=\"sum\"><span>Versand</span><span>kostenlos</span></div>"
                           "<div class=\"sum total\"><span>Gesamtsumme</span><span>%1</span></div>"
                           "<p class=\"vat\">inkl. MwSt.</p>")
                .arg(euros(sum));
    // The checkout begins with a form, as the shop's does.
    body += QStringLiteral("<form id=\"order\" method=\"get\" action=\"/web/%1/checkout\">"
                           "<button id=\"orderButton\" class=\"order\" type=\"submit\">Zur Kasse</button></form>"
                           "</section>")
                .arg(c);
    // The first two links stay on this server, the other three use the app's scheme. The syncCart
    // link carries fixed values, whatever the cart holds.
    body += QStringLiteral("<div class=\"more\">")
            + QStringLiteral("<p>") + link(QStringLiteral("continue"), QStringLiteral("/web/%1/cart?continue=1").arg(c),
                                           QStringLiteral("Weiter einkaufen"))
            + QStringLiteral("</p><p>") + link(QStringLiteral("checkout"), QStringLiteral("/web/%1/checkout").arg(c),
                                               QStringLiteral("Direkt zur Kasse"))
            + QStringLiteral("</p><p>")
            + link(QStringLiteral("syncCart"), s + QStringLiteral("syncShoppingCart?shoppingCart=12.3;;45.0&wishList=7;8"),
                   QStringLiteral("Warenkorb aktualisieren"))
            + QStringLiteral("</p><p>") + link(QStringLiteral("syncLists"), s + QStringLiteral("syncArticleLists"),
                                               QStringLiteral("Wunschliste abgleichen"))
            + QStringLiteral("</p><p>") + link(QStringLiteral("servletError"), s + QStringLiteral("servletError"),
                                               QStringLiteral("Fehlerseite"))
            + QStringLiteral("</p></div>");

    // Style and body go in with a single arg() call, which does not search the inserted text for
    // place markers. With two chained calls, a "%2" inside the first text would be replaced as
    // well.
    res.set_content(QStringLiteral("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\">"
                                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                                   "<title>Warenkorb</title><style>%1</style></head><body>%2</body></html>")
                        .arg(QString::fromLatin1(kStyle), body)
                        .toStdString(),
                    "text/html; charset=utf-8");
}

} // namespace samplebackend
