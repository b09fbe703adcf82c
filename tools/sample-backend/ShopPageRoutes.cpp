// The shop's own web pages as the app shows them: help, terms, privacy and imprint with
// links raising every call-back, registration and login forms that log a test user in
// through a code, the account pages, and the cart with its checkout. Each raises the
// real call-back URLs; every page answers under "localhost" too (a foreign host to the app).
#include "WebPageRoutes.h"

#include "CartPage.h"

#include "OAuthServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace samplebackend {

namespace {

constexpr const char* kHTMLContentType = "text/html; charset=utf-8";
constexpr const char* kScheme = "dodazazuvev://";

void sendHTML(httplib::Response& res, const std::string& title, const std::string& body)
{
    res.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title
                        + "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>",
                    kHTMLContentType);
}

std::string link(const std::string& id, const std::string& href, const std::string& text)
{
    return "<p><a id=\"" + id + "\" href=\"" + href + "\">" + text + "</a></p>";
}

std::string percentEncoded(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The port the request was addressed to, with its colon.
std::string portOf(const httplib::Request& req)
{
    const std::string host = req.get_header_value("Host");
    const std::size_t colon = host.rfind(':');
    return colon == std::string::npos ? std::string() : host.substr(colon);
}

// This server under "localhost", a foreign host to the app.
std::string foreignBase(const httplib::Request& req) { return "http://localhost" + portOf(req); }

// This server as the shop, whatever name the request came under.
std::string shopBase(const httplib::Request& req) { return "http://127.0.0.1" + portOf(req); }

// A form post from a page of the shop's own origin: another site's page may post to the
// shop's forms, and the browser names it in "Origin".
bool postedFromOwnOrigin(const httplib::Request& req)
{
    return req.get_header_value("Origin") == "http://" + req.get_header_value("Host");
}

// A row of the information pages' service list.
std::string serviceLink(const std::string& id, const std::string& href, const std::string& text)
{
    return "<li><a id=\"" + id + "\" href=\"" + href + "\">" + text + "</a></li>";
}

// The links of the information pages: every call-back they may raise, as a shop's service
// list words them.
std::string informationLinks(const httplib::Request& req)
{
    const std::string s = kScheme;
    return "<h2>Service</h2><ul class=\"links\">"
           + serviceLink("terms", s + "openTermsAndConditions", "Allgemeine Gesch&auml;ftsbedingungen")
           + serviceLink("privacy", s + "openDataPrivacy", "Datenschutz")
           + serviceLink("contact", s + "openContactSheet", "Kontakt zum Kundenservice")
           + serviceLink("internal", s + "openInInternalBrowser?url=" + percentEncoded("https://www.mzr-shop.example/faq?a=1&b=2"),
                         "H&auml;ufige Fragen")
           // Upper case "HTTP:" stays plain http, which this server speaks: the page makes
           // only "http:" https.
           + serviceLink("internalElsewhere",
                         s + "openInInternalBrowser?url=" + percentEncoded("HTTP" + foreignBase(req).substr(4) + "/web/sample/page"),
                         "Partnerseite: Lesezeichen und Geschenkkarten")
           + serviceLink("external", s + "openInExternalBrowser?url=" + percentEncoded("https://outside.example/page?x=1&y=2"),
                         "Zur Website des Verlags")
           + serviceLink("externalFile", s + "openInExternalBrowser?url=" + percentEncoded("file:///etc/passwd"),
                         "Widerrufsformular (Datei)")
           + serviceLink("close", s + "closeWebview", "Schlie&szlig;en")
           + serviceLink("article", s + "showArticleDetailPage?articleID=12345", "Buchtipp des Monats")
           + serviceLink("articleWithoutId", s + "showArticleDetailPage", "Buchtipp (ohne Artikelnummer)")
           + serviceLink("unknown", s + "doSomethingNew?x=1", "Neu in der App")
           + "</ul><h2>Schreiben Sie uns</h2>"
             "<iframe id=\"frame\" src=\"/web/shop/frame\" title=\"Kontakt\"></iframe>";
}

const char* const kInformationStyle = R"(
body{margin:0;background:#F4F1EA;color:#222;font:15px/1.45 -apple-system,"Helvetica Neue",Arial,sans-serif}
h1{margin:0;padding:16px 16px 4px;font-size:22px}
h2{margin:18px 16px 6px;font-size:16px}
section{margin:0 0 1px;padding:8px 16px;background:#fff}
section p{margin:6px 0}
.links{list-style:none;margin:0;padding:0}
.links li{margin:0 0 1px;padding:11px 16px;background:#fff}
a{color:#2E6B5E;text-decoration:none}
iframe{display:block;box-sizing:border-box;width:calc(100% - 32px);height:64px;margin:0 16px 24px;border:1px solid #D9D4CA;background:#fff}
)";

// Forms and buttons of the account, login and checkout pages.
const char* const kFormStyle = R"(
form{margin:0;padding:8px 16px 16px;background:#fff}
label{display:block;margin:10px 0 4px;font-size:13px;color:#555}
input{box-sizing:border-box;width:100%;padding:10px;border:1px solid #D9D4CA;border-radius:4px;font:inherit;background:#fff}
button{display:block;box-sizing:border-box;width:100%;margin:16px 0 0;padding:12px;border:0;border-radius:4px;background:#2E6B5E;color:#fff;font-family:inherit;font-size:15px;font-weight:600;line-height:1.2}
.summary{margin:0 0 1px;padding:8px 16px;background:#fff}
.summary p{margin:6px 0}
.action{display:block;margin:16px;padding:12px;border-radius:4px;background:#2E6B5E;color:#fff;text-align:center;font-weight:600}
)";

struct InformationPage {
    const char* path;
    const char* heading;
    const char* text;
};

// The shop's German information pages; the title names the page and country, as the
// shop's own page titles do not, so that a page can be told apart.
const InformationPage kInformationPages[] = {
    {"help", "Hilfe",
     "<p>Sie haben Fragen zu Ihrer Bestellung, zur Lieferung oder zu Ihrem Kundenkonto? Hier finden Sie "
     "Antworten auf die h&auml;ufigsten Fragen.</p><p><b>Lieferung:</b> B&uuml;cher liefern wir innerhalb Deutschlands "
     "versandkostenfrei, meist innerhalb von 1&ndash;3 Werktagen.</p><p><b>Abholung:</b> Bestellen Sie "
     "in Ihre Filiale und holen Sie Ihre B&uuml;cher dort kostenlos ab.</p>"},
    {"terms", "Allgemeine Gesch&auml;ftsbedingungen",
     "<p>&sect;&nbsp;1 Geltungsbereich: Diese Gesch&auml;ftsbedingungen gelten f&uuml;r alle Bestellungen &uuml;ber "
     "unseren Online-Shop und unsere App.</p><p>&sect;&nbsp;2 Vertragsschluss: Mit dem Absenden der Bestellung "
     "geben Sie ein verbindliches Angebot ab; der Vertrag kommt mit unserer Versandbest&auml;tigung zustande.</p>"},
    {"privacy", "Datenschutz",
     "<p>Wir verarbeiten Ihre Daten nur, soweit es f&uuml;r Ihre Bestellung, Ihr Kundenkonto und unseren Service "
     "n&ouml;tig ist.</p><p>Sie k&ouml;nnen jederzeit Auskunft &uuml;ber Ihre gespeicherten Daten verlangen.</p>"},
    {"imprint", "Impressum",
     "<p>Buchhandlung am Markt GmbH<br>Marktplatz 1<br>10115 Berlin</p><p>Gesch&auml;ftsf&uuml;hrung: "
     "Anna Lindner<br>Registergericht: Amtsgericht Berlin</p>"},
};

void sendInformationPage(const httplib::Request& req, httplib::Response& res, const InformationPage& page)
{
    res.set_content(std::string("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\">"
                                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Shop ")
                        + page.path + " " + req.matches[1].str() + "</title><style>" + kInformationStyle
                        + "</style></head><body><h1>" + page.heading + "</h1><section>" + page.text + "</section>"
                        + informationLinks(req) + "</body></html>",
                    kHTMLContentType);
}

// The account tab's pages, by the end of their cross-link identifier.
struct AccountPage {
    const char* page;
    const char* heading;
    const char* text;
};

const AccountPage kAccountPages[] = {
    {"OrderState", "Meine Bestellungen", "Hier sehen Sie den Stand Ihrer Bestellungen der letzten zwei Jahre."},
    {"Retoure", "Artikel zur&uuml;cksenden", "W&auml;hlen Sie die Bestellung, aus der Sie Artikel zur&uuml;cksenden m&ouml;chten."},
    {"EBookApp", "eBooks lesen", "Ihre eBooks lesen Sie in unserer Lese-App auf Smartphone, Tablet und Computer."},
    {"AudioBookApp", "H&ouml;rb&uuml;cher h&ouml;ren", "Ihre H&ouml;rb&uuml;cher h&ouml;ren Sie in unserer H&ouml;rbuch-App."},
    {"InvoiceAddress", "Rechnungsadresse", "Kunde Test<br>Marktplatz 1<br>10115 Berlin"},
    {"ShippingAddress", "Lieferadressen", "Kunde Test<br>Marktplatz 1<br>10115 Berlin"},
    {"UserNamePassword", "Zugangsdaten", "Ihre E-Mail-Adresse und Ihr Passwort f&uuml;r die Anmeldung."},
    {"Payment", "Zahlungsarten", "Sie bezahlen per Rechnung. Weitere Zahlungsarten w&auml;hlen Sie beim Bestellen."},
    {"Newsletter", "Newsletter", "Erhalten Sie Buchtipps, Neuerscheinungen und Angebote per E-Mail."},
    {"Payback", "PAYBACK", "Sammeln Sie bei jedem Einkauf PAYBACK Punkte."},
    {"Bonuscard", "Kundenkarte", "Ihre Kundenkarte f&uuml;r den Einkauf in unseren Filialen."},
    {"CustomerService", "Kundenservice", "Sie erreichen uns montags bis samstags von 8 bis 20 Uhr."},
    {"ReviewerProfile", "Mein Rezensentenprofil", "So sehen andere Kunden Ihr Profil bei Ihren Bewertungen."},
};

const AccountPage* accountPage(const std::string& page)
{
    for (const AccountPage& known : kAccountPages)
        if (page == known.page)
            return &known;
    return nullptr;
}

// A page of the shop in its German look: `title` tells pages apart (the app shows none),
// `heading` is what the customer reads.
void sendShopPage(httplib::Response& res, const std::string& title, const std::string& heading, const std::string& body)
{
    res.set_content("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\">"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>"
                        + title + "</title><style>" + kInformationStyle + kFormStyle + "</style></head><body><h1>" + heading
                        + "</h1>" + body + "</body></html>",
                    kHTMLContentType);
}

} // namespace

void installShopPageRoutes(httplib::Server& server, const RouteContext& context)
{
    for (const InformationPage& page : kInformationPages) {
        server.Get(std::string("/web/([a-z]{2})/") + page.path,
                   [&page](const httplib::Request& req, httplib::Response& res) { sendInformationPage(req, res, page); });
    }
    // A sub-frame that tries to drive the app.
    server.Get("/web/shop/frame", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\"><title>Frame</title></head>"
                        "<body style=\"margin:0;padding:10px 12px;font:14px/1.4 Arial,sans-serif\">"
                        + link("frameCallback", std::string(kScheme) + "openDataPrivacy",
                               "Hinweise zum Datenschutz im Kontaktformular")
                        + "</body></html>",
                        kHTMLContentType);
    });

    // Sends the page to the same server under "localhost", a foreign host to the app.
    server.Get("/web/shop/away", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(foreignBase(req) + "/web/de/help");
    });

    // Call-backs that the shop's page does not raise itself, as a foreign site would try:
    // a redirect to one, a frame of another host whose link sends the whole page to one
    // (a user's click), and a sandboxed frame allowed to navigate the page, which sends it
    // by script. Under 127.0.0.1 the page is the shop's; its frames and the redirect come
    // from "localhost". The same call-back is also raised by the shop's own link, redirect
    // and frame.
    //
    // With "road", one more frame from "localhost" sends the whole page, at a click, into
    // a shop page that raises a call-back itself: by a link ("link"), by a link to a
    // redirect into the shop ("redirect"), by a form post to that page ("post") or to the
    // shop's login ("login"); "ownPost" is the same post from the shop's own frame. The
    // frame's link may also ask for a new window, to the call-back ("newWindow") or to the
    // shop's page that raises one ("linkNewWindow"); so does the shop's own "ownNewWindow".
    const std::string foreignCallback = std::string(kScheme) + "syncShoppingCart?shoppingCart=1001.7&wishList=1002";
    server.Get("/web/shop/foreign", [foreignCallback](const httplib::Request& req, httplib::Response& res) {
        const std::string foreign = foreignBase(req);
        const std::string frameStyle = "style=\"display:block;width:300px;height:80px;border:0\"";
        std::string body = link("own", foreignCallback, "The shop's own call-back")
                           + link("ownRedirect", "/web/shop/to-callback", "The shop's redirect to a call-back")
                           + link("redirected", foreign + "/web/shop/to-callback", "A site redirecting to a call-back")
                           + "<iframe id=\"ownFrame\" src=\"/web/shop/top-link\" " + frameStyle + "></iframe>";
        // With "plain", the shop's own links and frame only.
        if (!req.has_param("plain"))
            body += "<iframe id=\"foreignFrame\" src=\"" + foreign + "/web/shop/top-link\" " + frameStyle + "></iframe>"
                    + "<p><a id=\"ownNewWindow\" target=\"_blank\" href=\"" + foreignCallback
                    + "\">The shop's own call-back in a new window</a></p>";
        if (req.has_param("sandboxed"))
            body += "<iframe sandbox=\"allow-scripts allow-top-navigation\" src=\"" + foreign + "/web/shop/top-script"
                    + (req.get_param_value("sandboxed") == "timeout" ? "?timeout=1" : "") + "\" " + frameStyle
                    + "></iframe>";
        if (req.has_param("road")) {
            const std::string road = req.get_param_value("road");
            std::string source;
            if (road == "link" || road == "redirect")
                source = foreign + "/web/shop/top-link?to=" + road;
            else if (road == "newWindow")
                source = foreign + "/web/shop/top-link?target=_blank";
            else if (road == "linkNewWindow")
                source = foreign + "/web/shop/top-link?to=link&target=_blank";
            else if (road == "post")
                source = foreign + "/web/shop/top-form?action=raises";
            else if (road == "login")
                source = foreign + "/web/shop/top-form?action=login";
            else if (road == "ownPost")
                source = "/web/shop/top-form?action=raises";
            body += "<iframe id=\"roadFrame\" src=\"" + source + "\" " + frameStyle + "></iframe>";
        }
        sendHTML(res, "Foreign call-backs", body);
    });
    server.Get("/web/shop/to-callback", [foreignCallback](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(foreignCallback);
    });
    // A link over the whole frame, so a click anywhere in it follows the link: to the
    // call-back, or with "to" to the shop's page that raises one ("link") or to this
    // host's redirect there ("redirect"); in the whole page, or with "target=_blank" in a
    // new window.
    server.Get("/web/shop/top-link", [foreignCallback](const httplib::Request& req, httplib::Response& res) {
        const std::string to = req.get_param_value("to");
        const std::string target = to == "link"       ? shopBase(req) + "/web/shop/raises"
                                   : to == "redirect" ? std::string("/web/shop/to-raises")
                                                      : foreignCallback;
        const std::string window = req.get_param_value("target") == "_blank" ? "_blank" : "_top";
        sendHTML(res, "Frame",
                 "<a id=\"top\" target=\"" + window + "\" href=\"" + target
                     + "\" style=\"position:fixed;left:0;top:0;right:0;bottom:0\">Update the cart</a>");
    });
    server.Get("/web/shop/to-raises", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(shopBase(req) + "/web/shop/raises");
    });
    // A form over the whole frame that posts to the shop, sending the whole page there: to
    // the page that raises a call-back ("raises") or to the login for another user
    // ("login"). With "auto" the page posts it at once, as a hostile site would.
    server.Get("/web/shop/top-form", [](const httplib::Request& req, httplib::Response& res) {
        const std::string action = req.get_param_value("action") == "login" ? "/web/shop/login" : "/web/shop/raises";
        std::string body = "<form id=\"form\" method=\"post\" target=\"_top\" action=\"" + shopBase(req) + action
                           + "\"><input type=\"hidden\" name=\"username\" value=\"buchhandel@test.mzr-shop.example\">"
                             "<button id=\"post\" type=\"submit\" style=\"position:fixed;left:0;top:0;width:100%;"
                             "height:100%\">Continue</button></form>";
        if (req.has_param("auto"))
            body += "<script>document.getElementById('form').submit();</script>";
        sendHTML(res, "Form", body);
    });
    // A shop page that raises a call-back by itself as it loads: the cart's, or the one
    // "callback" names. Also the answer of a form post, from anywhere: a careless page.
    const auto raises = [foreignCallback](const httplib::Request& req, httplib::Response& res) {
        std::string callback = req.get_param_value("callback");
        const bool plain = std::all_of(callback.begin(), callback.end(), [](unsigned char c) {
            return std::isalnum(c) || (c != 0 && std::strchr(":/?=&.;%_-", c));
        });
        if (callback.rfind(kScheme, 0) != 0 || !plain)
            callback = foreignCallback;
        sendHTML(res, "Raises", "<script>location.href = '" + callback + "';</script>");
    };
    server.Get("/web/shop/raises", raises);
    server.Post("/web/shop/raises", raises);
    // With "timeout", to the shop's time-out page (on this server under 127.0.0.1).
    server.Get("/web/shop/top-script", [foreignCallback](const httplib::Request& req, httplib::Response& res) {
        const std::string target = req.has_param("timeout")
                                       ? "http://127.0.0.1:' + location.port + '/web/de/karussell-app/show/start"
                                       : foreignCallback;
        sendHTML(res, "Frame", "<script>top.location.href = '" + target + "';</script>");
    });

    // Registration and login: a form for a test user whose submit issues a code.
    const auto loginForm = [](const std::string& title, const std::string& heading, const std::string& text,
                              const std::string& button) {
        return [title, heading, text, button](const httplib::Request&, httplib::Response& res) {
            sendShopPage(res, title, heading,
                         "<section><p>" + text + "</p></section>"
                         "<form id=\"login\" method=\"post\" action=\"/web/shop/login\">"
                         "<label for=\"username\">E-Mail-Adresse</label>"
                         "<input name=\"username\" id=\"username\" value=\"kunde@test.mzr-shop.example\">"
                         "<button id=\"submit\" type=\"submit\">" + button + "</button></form>");
        };
    };
    server.Get("/web/([a-z]{2})/register",
               loginForm("Register", "Kundenkonto anlegen",
                         "Mit einem Kundenkonto bestellen Sie schneller, verfolgen Ihre Bestellungen und sammeln "
                         "Ihre Wunschliste an einem Ort.",
                         "Konto anlegen"));
    server.Get("/web/([a-z]{2})/login",
               loginForm("Login", "Anmelden", "Melden Sie sich mit Ihrem Kundenkonto an.", "Anmelden"));
    server.Post("/web/shop/login", [context](const httplib::Request& req, httplib::Response& res) {
        // As a real shop does: a login posted from another site's page is refused.
        if (!postedFromOwnOrigin(req)) {
            res.status = 403;
            sendHTML(res, "Refused", "");
            return;
        }
        const std::string username =
            req.has_param("username") ? req.get_param_value("username") : std::string("kunde@test.mzr-shop.example");
        const std::string code = context.oauth->issueAuthorizationCode(username);
        // The shop encodes the name twice, as its pages always have.
        const std::string target = std::string(kScheme) + "loginSuccessful?authCode=" + percentEncoded(code)
                                   + "&username=" + percentEncoded(percentEncoded(username));
        sendShopPage(res, "Logged in", "Sie sind angemeldet",
                     "<a class=\"action\" id=\"done\" href=\"" + target + "\">Weiter</a>"
                     "<script>location.href = document.getElementById('done').href;</script>");
    });
    server.Get("/web/([a-z]{2})/account", [](const httplib::Request&, httplib::Response& res) {
        sendShopPage(res, "Account", "Mein Konto",
                     "<ul class=\"links\">"
                         + serviceLink("rename",
                                       std::string(kScheme) + "changeUsername?username="
                                           + percentEncoded("neu@test.mzr-shop.example"),
                                       "E-Mail-Adresse &auml;ndern")
                         + "</ul>");
    });

    // The account pages of the account tab, one per cross-link identifier; the one for
    // the user name and password renames the user. With "cacheSeconds" the browser may
    // keep the page that long without asking again.
    server.Get("/web/([a-z]{2})/account/kMZRAccountSettingsCrossLink([A-Za-z]+)",
               [](const httplib::Request& req, httplib::Response& res) {
                   if (req.has_param("cacheSeconds"))
                       res.set_header("Cache-Control",
                                      "private, max-age=" + std::to_string(std::atoi(req.get_param_value("cacheSeconds").c_str())));
                   const std::string page = req.matches[2].str();
                   const AccountPage* known = accountPage(page);
                   std::string body = "<section id=\"page\" data-page=\"" + page + "\"><p>"
                                      + (known ? known->text : "Diese Seite Ihres Kundenkontos ist gerade nicht verf&uuml;gbar.")
                                      + "</p></section>";
                   if (page == "UserNamePassword")
                       body += "<ul class=\"links\">"
                               + serviceLink("rename",
                                             std::string(kScheme) + "changeUsername?username="
                                                 + percentEncoded("neu@test.mzr-shop.example"),
                                             "E-Mail-Adresse &auml;ndern")
                               + "</ul>";
                   sendShopPage(res, "Account " + page + " " + req.matches[1].str(), known ? known->heading : "Mein Konto",
                                body);
               });

    // The cart: a session cookie on first sight ("remember": one kept for a day); without
    // it, a later request goes to the time-out page.
    auto sessions = std::make_shared<std::atomic<int>>(0);
    server.Get("/web/([a-z]{2})/cart", [sessions, context](const httplib::Request& req, httplib::Response& res) {
        const std::string country = req.matches[1].str();
        const bool hasSession = req.get_header_value("Cookie").find("shopSession=") != std::string::npos;
        if (req.has_param("continue") && !hasSession) {
            res.set_redirect("/web/" + country + "/karussell-app/show/start");
            return;
        }
        // "remember": the session outlives the browser, as with a shop's "stay logged in".
        if (!hasSession)
            res.set_header("Set-Cookie", "shopSession=s" + std::to_string(++*sessions) + "; Path=/"
                                             + (req.has_param("remember") ? "; Max-Age=86400" : ""));
        sendCartPage(req, res, country, context);
    });
    server.Get("/web/([a-z]{2})/checkout", [](const httplib::Request& req, httplib::Response& res) {
        sendShopPage(res, "Checkout", "Kasse",
                     "<h2>Lieferadresse</h2><div class=\"summary\"><p>Kunde Test<br>Marktplatz 1<br>10115 Berlin</p></div>"
                     "<form id=\"address\" method=\"get\" action=\"/web/" + req.matches[1].str()
                         + "/checkout\"><input type=\"hidden\" name=\"step\" value=\"address\">"
                           "<button id=\"addressButton\" type=\"submit\">Adresse &auml;ndern</button></form>"
                           "<h2>Zahlung</h2><div class=\"summary\"><p>Rechnung</p></div>"
                           "<a class=\"action\" id=\"buy\" href=\"" + std::string(kScheme)
                         + "checkoutSuccessful\">Jetzt kaufen</a>");
    });
    server.Get("/web/([a-z]{2})/karussell-app/show/start", [](const httplib::Request&, httplib::Response& res) {
        sendShopPage(res, "Session over", "Sitzung abgelaufen",
                     "<section><p>Aus Sicherheitsgr&uuml;nden wurde Ihre Sitzung beendet. Ihr Warenkorb bleibt "
                     "erhalten; bitte starten Sie den Bestellvorgang erneut.</p></section>");
    });
    server.Get("/web/password-reset", [](const httplib::Request&, httplib::Response& res) {
        sendShopPage(res, "Password reset", "Passwort vergessen?",
                     "<section><p>Geben Sie die E-Mail-Adresse Ihres Kundenkontos ein. Wir senden Ihnen einen Link, "
                     "mit dem Sie ein neues Passwort festlegen.</p></section>"
                     "<form id=\"reset\" method=\"get\" action=\"/web/password-reset\">"
                     "<label for=\"email\">E-Mail-Adresse</label><input name=\"email\" id=\"email\" type=\"email\">"
                     "<button id=\"send\" type=\"submit\">Link senden</button></form>");
    });
}

} // namespace samplebackend
