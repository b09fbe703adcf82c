/*
 * Runs an HTTP server on a thread of its own while the owner steers and inspects it from outside.
 * A request first meets the pre-routing handler, which counts it as open and looks for a matching
 * fault; unless the fault answers, a route does; the post-routing handler then records it and ends
 * the count. Paths under /__admin/ skip that bookkeeping. Worker threads and callers share the
 * faults, the record and the counters, all under one mutex. Routes are installed in the
 * constructor, before start() can listen, and stop() joins the thread before the state goes away.
 */
#include "SampleBackend.h"

#include "ArticleRoutes.h"
#include "AudioSampleRoutes.h"
#include "NavigationRoutes.h"
#include "OAuthServer.h"
#include "RouteContext.h"
#include "InspirationRoutes.h"
#include "ListRoutes.h"
#include "ReviewRoutes.h"
#include "SearchRoutes.h"
#include "TrackingRoutes.h"
#include "WebPageRoutes.h"

#include <algorithm>
#include <httplib.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <atomic>
#include <thread>

namespace samplebackend {

namespace {

std::string lower(std::string text)
{
    // std::tolower is undefined for negative values, which a plain char may hold for bytes above
    // 127; hence the cast.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A file that can't be opened gives the same empty result as an empty file, which callers take as
// "no such fixture".
QByteArray readFixture(const std::string& directory, const std::string& name)
{
    QFile file(QString::fromStdString(directory + "/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Works for any spelling of the name because record() stores the names in lower case and the
// lookup lowers its argument too. Of a repeated header it returns one value.
std::string RecordedRequest::header(const std::string& name) const
{
    auto found = headers.find(lower(name));
    return found == headers.end() ? std::string() : found->second;
}

bool RecordedRequest::hasHeader(const std::string& name) const { return headers.count(lower(name)) > 0; }

// The handlers capture this object's address, so it must not move while the server exists; it sits
// on the heap behind SampleBackend::d.
struct SampleBackend::Private {
    std::string dataDirectory;
    httplib::Server server;
    std::unique_ptr<OAuthServer> oauth;
    std::shared_ptr<ListStore> lists = std::make_shared<ListStore>();
    std::thread thread;
    // Set when listening returns, for whatever reason, so that start() doesn't wait for ever on a
    // server that failed to run.
    std::atomic<bool> listenEnded{false};
    // 0 before the first start, -1 after a failed bind. Written before the server thread begins,
    // so the handlers read it without the mutex.
    int port = 0;
    // Guards the faults, the requests, both maps of open requests, releases and stopping. It is
    // not recursive: no method that locks it may be called while it is held.
    mutable std::mutex mutex;
    std::vector<Fault> faults;
    std::vector<RecordedRequest> requests;
    // Entries fall back to 0 but stay in the map.
    std::map<std::string, int> openByPath;
    // Keyed by the request's address, which is the same in the pre- and post-routing handlers.
    // record() erases the entry, since a later request may get the same address.
    std::map<const httplib::Request*, int> openAtArrival;
    std::condition_variable released;
    // A counter rather than a flag: a flag would need resetting and could let later requests
    // through or miss earlier ones.
    quint64 releases = 0;
    bool stopping = false;
    // Atomic and shared, because the store routes read it while setListsGeneratedRegion() may
    // write it from another thread without the mutex.
    std::shared_ptr<std::atomic<bool>> listsGeneratedRegion = std::make_shared<std::atomic<bool>>(false);

    // The server's own address, which its answers name for its images and pages.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    // Fixtures name the server's own address as {{base}}.
    std::string fixture(const std::string& name) const
    {
        // Replaced on every read, since the port may differ from one start to the next.
        QByteArray text = readFixture(dataDirectory, name);
        text.replace("{{base}}", base().toUtf8());
        return text.toStdString();
    }

    // The oldest matching fault wins and is copied out before its count drops. With count 2 the
    // first request leaves 1, the second leaves 0 and erases it, the third finds nothing. A count
    // that starts at -1 is never lowered, so that fault stays until it is cleared.
    bool takeFault(const httplib::Request& req, Fault* out)
    {
        std::lock_guard lock(mutex);
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            if (it->path != req.path || (!it->method.empty() && it->method != req.method))
                continue;
            // The search starts at the question mark, so text in the path can't match; without one
            // it finds nothing. It is a substring test: "seite=1" also fits "seite=10".
            if (!it->query.empty() && req.target.find(it->query, req.target.find('?')) == std::string::npos)
                continue;
            *out = *it;
            // Erasing invalidates the iterator, which is harmless only because the method returns
            // right after.
            if (it->count > 0 && --it->count == 0)
                faults.erase(it);
            return true;
        }
        return false;
    }

    // Waits for a release later than the request's arrival: a request counted as open is
    // let go by the next release even if that comes before the request reaches this wait.
    void waitForRelease(quint64 before)
    {
        std::unique_lock lock(mutex);
        // If a request arrived at release 4 and the counter is 5 by now, it doesn't wait at all.
        // The stopping flag lets stop() join workers that are still held.
        released.wait(lock, [&] { return releases != before || stopping; });
    }

    // Copies the request before taking the lock, so large bodies don't keep other threads waiting.
    void record(const httplib::Request& req)
    {
        RecordedRequest recorded;
        recorded.method = req.method;
        recorded.path = req.path;
        const auto queryStart = req.target.find('?');
        if (queryStart != std::string::npos)
            recorded.query = req.target.substr(queryStart + 1);
        for (const auto& [name, value] : req.headers)
            recorded.headers.emplace(lower(name), value);
        recorded.body = req.body;
        std::lock_guard lock(mutex);
        // A request that never reached the pre-routing handler has no entry; it keeps 0 and must
        // not lower a count it didn't raise. The count drops under the same lock that adds the
        // record, so an observer sees both or neither.
        if (const auto arrival = openAtArrival.find(&req); arrival != openAtArrival.end()) {
            recorded.openOnPathAtArrival = arrival->second;
            openAtArrival.erase(arrival);
            --openByPath[req.path];
        }
        requests.push_back(std::move(recorded));
    }

    // Runs without the mutex, as it may sleep. Drop goes before truncate, and both before a whole
    // body.
    static void applyFault(const Fault& fault, httplib::Response& res)
    {
        if (fault.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
        res.status = fault.status > 0 ? fault.status : 200;
        if (!fault.location.empty())
            res.set_header("Location", fault.location);
        if (fault.drop) {
            // 1024 bytes are announced, but the provider gives up at once, so the client sees the
            // headers and then a closed connection.
            res.set_content_provider(1024, kJSONContentType, [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        const std::string body = fault.body.empty() ? std::string("{\"error\":\"injected\"}") : fault.body;
        if (fault.truncate) {
            // The body is captured by value because the provider runs after this function has
            // returned. For the default body 20 bytes are announced and 10 sent; returning false
            // then ends the transfer.
            res.set_content_provider(body.size(), fault.contentType, [body](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0)
                    sink.write(body.data(), body.size() / 2);
                return false;
            });
            return;
        }
        res.set_content(body, fault.contentType);
        if (!fault.contentEncoding.empty())
            res.set_header("Content-Encoding", fault.contentEncoding);
    }

    void installRoutes()
    {
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            // True only for paths that begin with the prefix. The exemption keeps reading the
            // record from changing it, and keeps a fault from blocking the reset.
            if (req.path.rfind("/__admin/", 0) == 0)
                return httplib::Server::HandlerResponse::Unhandled;
            quint64 releasesAtArrival = 0;
            {
                // The count and the release number are taken in one step: whoever sees the request
                // as open and then releases is sure to let it go. The block ends before
                // takeFault(), which locks the same mutex.
                std::lock_guard lock(mutex);
                openAtArrival[&req] = ++openByPath[req.path];
                releasesAtArrival = releases;
            }
            Fault fault;
            if (!takeFault(req, &fault))
                return httplib::Server::HandlerResponse::Unhandled;
            if (fault.hold)
                waitForRelease(releasesAtArrival);
            // A fault that only holds or delays leaves the answer to the real route. A status of
            // 200 is not such a fault: it counts as an answer of its own and sends the default
            // error body.
            if (fault.status == 0 && fault.body.empty() && !fault.truncate && !fault.drop) {
                // Only a delay: wait, then answer normally.
                std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
                return httplib::Server::HandlerResponse::Unhandled;
            }
            applyFault(fault, res);
            return httplib::Server::HandlerResponse::Handled;
        });

        // Recorded once answered: only then has the server read the body. A request that a
        // fault answers is recorded without its body.
        server.set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            if (req.path.rfind("/__admin/", 0) != 0)
                record(req);
        });

        server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"status\":\"ok\"}", kJSONContentType);
        });
        // Answers any method with what it received, for checking what a client sends.
        const auto echo = [](const httplib::Request& req, httplib::Response& res) {
            QJsonObject answer{{"method", QString::fromStdString(req.method)},
                               {"body", QString::fromStdString(req.body)}};
            res.set_content(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
        };
        server.Get("/echo", echo);
        server.Post("/echo", echo);
        server.Put("/echo", echo);
        server.Delete("/echo", echo);
        server.Get("/rest/bootstrap", [this](const httplib::Request&, httplib::Response& res) {
            // Sent as text without parsing, so the client gets exactly what the file holds, apart
            // from the address.
            const std::string body = fixture("bootstrap.json");
            if (body.empty()) {
                res.status = 404;
                return;
            }
            res.set_content(body, kJSONContentType);
        });

        // Handed over as functions because the port is still unknown here: the address has to be
        // worked out when a request comes.
        const FixtureReader reader = [this](const std::string& name) { return fixture(name); };
        const BaseURLReader baseURL = [this] { return base(); };
        installArticleRoutes(server, reader, baseURL);
        installNavigationRoutes(server, reader, baseURL);
        installSearchRoutes(server, reader, baseURL);

        // Administration for running the app by hand: faults and the request record.
        server.Post("/__admin/faults", [this](const httplib::Request& req, httplib::Response& res) {
            const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
            Fault fault;
            fault.path = json.value("path").toString().toStdString();
            fault.method = json.value("method").toString().toStdString();
            // One request when "count" is absent. A body that is no JSON object leaves the path
            // empty and ends in the 400 below. The hold flag, content type and encoding are not
            // read from the JSON and keep their defaults.
            fault.count = json.value("count").toInt(1);
            fault.status = json.value("status").toInt();
            fault.delayMs = json.value("delayMs").toInt();
            fault.body = json.value("body").toString().toStdString();
            fault.truncate = json.value("truncate").toBool();
            fault.query = json.value("query").toString().toStdString();
            fault.drop = json.value("drop").toBool();
            fault.location = json.value("location").toString().toStdString();
            if (fault.path.empty()) {
                res.status = 400;
                res.set_content("{\"error\":\"path missing\"}", kJSONContentType);
                return;
            }
            std::lock_guard lock(mutex);
            faults.push_back(fault);
            res.set_content("{}", kJSONContentType);
        });
        server.Get("/__admin/requests", [this](const httplib::Request&, httplib::Response& res) {
            QJsonArray list;
            std::lock_guard lock(mutex);
            for (const RecordedRequest& r : requests) {
                QJsonObject headers;
                // A JSON object has one value per name, so of a repeated header the last one
                // remains.
                for (const auto& [name, value] : r.headers)
                    headers.insert(QString::fromStdString(name), QString::fromStdString(value));
                list.append(QJsonObject{{"method", QString::fromStdString(r.method)},
                                        {"path", QString::fromStdString(r.path)},
                                        {"query", QString::fromStdString(r.query)},
                                        {"headers", headers},
                                        {"body", QString::fromStdString(r.body)},
                                        {"openOnPathAtArrival", r.openOnPathAtArrival}});
            }
            res.set_content(QJsonDocument(list).toJson(QJsonDocument::Compact).toStdString(), kJSONContentType);
        });
        // Taking the body itself lets a bare POST without Content-Length through, which
        // the server would refuse before routing; a body that is sent is read and dropped.
        server.Post("/__admin/reset", [this](const httplib::Request& req, httplib::Response& res,
                                             const httplib::ContentReader& content) {
            // The reader is called only when a body has been announced; otherwise there is nothing
            // to read.
            if (req.has_header("Content-Length") || req.has_header("Transfer-Encoding"))
                content([](const char*, size_t) { return true; });
            std::lock_guard lock(mutex);
            // The open counts stay, because requests still under way take theirs back in record().
            faults.clear();
            requests.clear();
            res.set_content("{}", kJSONContentType);
        });
    }
};

SampleBackend::SampleBackend(std::string dataDirectory) : d(std::make_unique<Private>())
{
    d->dataDirectory = std::move(dataDirectory);
    d->installRoutes();
    // Must exist before the context below takes its address.
    d->oauth = std::make_unique<OAuthServer>(d->dataDirectory);
    d->oauth->install(d->server);
    const RouteContext context{[this](const std::string& name) { return d->fixture(name); }, d->oauth.get(), d->lists};
    // httplib tries handlers in the order they were installed, so where two patterns fit a path,
    // the earlier module answers.
    installStoreRoutes(d->server, context, d->listsGeneratedRegion);
    installRecommendationRoutes(d->server, context);
    installBooksellerMenuRoutes(d->server, context);
    installImageRoutes(d->server, context);
    installReviewRoutes(d->server, context);
    installTopBooksellerRoutes(d->server, context);
    installListRoutes(d->server, context, d->lists);
    installInspirationRoutes(d->server, context);
    installTrackingRoutes(d->server, context);
    installWebPageRoutes(d->server, context);
    installShopPageRoutes(d->server, context);
    installAudioSampleRoutes(d->server, context);
    // Small answers go out at once instead of waiting for the client's acknowledgement.
    d->server.set_tcp_nodelay(true);
    // One request per connection: an idle kept-alive connection holds its worker for the
    // server's keep-alive timeout (5 s), and stop() waits for every worker.
    d->server.set_keep_alive_max_count(1);
}

// Destroying a thread that is still joinable would terminate the program, and its handlers use
// members of Private.
SampleBackend::~SampleBackend() { stop(); }

std::string SampleBackend::defaultDataDirectory() { return MZR_SAMPLE_DATA_DIR; }

bool SampleBackend::start(int port)
{
    // Already running: the call succeeds and the port asked for is ignored.
    if (d->thread.joinable())
        return true;
    // Binding happens here rather than in the thread, so the port is known, and a taken one
    // reported as false, before anything listens.
    d->port = port == 0 ? d->server.bind_to_any_port("127.0.0.1") : (d->server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (d->port <= 0)
        return false;
    // Left true by an earlier run, it would end the wait below too soon.
    d->listenEnded = false;
    d->thread = std::thread([this] {
        d->server.listen_after_bind();
        d->listenEnded = true;
    });
    // A stop() before the server runs would be lost and leave the thread listening for
    // ever; the server is up within microseconds of the thread's start.
    while (!d->server.is_running() && !d->listenEnded)
        std::this_thread::yield();
    return true;
}

// Does nothing when the server isn't running, so it may be called twice and again by the
// destructor.
void SampleBackend::stop()
{
    if (!d->thread.joinable())
        return;
    {
        // Set under the mutex so that a worker can't test the condition, miss the change and then
        // sleep through the notification.
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    // Held workers have to wake before the join, which waits for them.
    d->released.notify_all();
    d->server.stop();
    d->thread.join();
}

int SampleBackend::port() const { return d->port; }

void SampleBackend::setListsGeneratedRegion(bool lists) { *d->listsGeneratedRegion = lists; }

std::string SampleBackend::baseURL() const { return d->base().toStdString(); }

void SampleBackend::addFault(const Fault& fault)
{
    std::lock_guard lock(d->mutex);
    d->faults.push_back(fault);
}

// A request that has already taken its copy of a fault still carries it out.
void SampleBackend::clearFaults()
{
    std::lock_guard lock(d->mutex);
    d->faults.clear();
}

std::vector<RecordedRequest> SampleBackend::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->requests;
}

// Filters the copy that requests() returns, so the mutex is free during the loop; taking it here
// as well would deadlock.
std::vector<RecordedRequest> SampleBackend::requestsTo(const std::string& path) const
{
    std::vector<RecordedRequest> result;
    for (const RecordedRequest& r : requests())
        if (r.path == path)
            result.push_back(r);
    return result;
}

std::size_t SampleBackend::requestCountTo(const std::string& path) const
{
    std::lock_guard lock(d->mutex);
    return std::size_t(std::count_if(d->requests.begin(), d->requests.end(),
                                     [&path](const RecordedRequest& r) { return r.path == path; }));
}

// Frees the requests that have arrived so far. The fault itself stays as its count says, and a
// request arriving afterwards waits for the next release.
void SampleBackend::releaseHeldRequests()
{
    {
        std::lock_guard lock(d->mutex);
        ++d->releases;
    }
    d->released.notify_all();
}

int SampleBackend::openRequestsTo(const std::string& path) const
{
    std::lock_guard lock(d->mutex);
    // find() instead of [], so that asking for an unknown path adds no entry.
    const auto open = d->openByPath.find(path);
    return open == d->openByPath.end() ? 0 : open->second;
}

// The reference is valid as long as this backend lives.
OAuthServer& SampleBackend::oauth() { return *d->oauth; }

ListStore& SampleBackend::lists() { return *d->lists; }

// Drops the record only; faults and open counts go on.
void SampleBackend::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->requests.clear();
}

} // namespace samplebackend
