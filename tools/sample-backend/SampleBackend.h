#pragma once

// The local backend: a small HTTP server on 127.0.0.1 serving the JSON fixtures of
// data/, with faults on request and a record of what it received. The app's "local"
// environment talks to it; integration tests start it in-process on a free port.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace samplebackend {

// The content type of JSON answers. With a parameter the server leaves them
// uncompressed: on loopback compression gains nothing, and brotli costs milliseconds
// per answer, more than sending even a large tree as it is.
inline constexpr const char* kJSONContentType = "application/json; charset=utf-8";

// A request as the server received it; one that a fault answered carries no body.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query; // raw, as sent
    std::multimap<std::string, std::string> headers; // names lower-case
    std::string body;
    // Requests to the same path under way when this one arrived, itself included: how
    // many a client had open at once.
    int openOnPathAtArrival = 0;

    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

// What goes wrong with the next `count` requests to `path` (and `method`, when set).
struct Fault {
    std::string path;
    std::string method;            // empty: any method
    int count = 1;                 // -1: every request from now on
    int status = 0;                // answer with this status (0: the normal status)
    int delayMs = 0;               // wait before answering
    std::string body;              // answer with this body instead (with `status` or 200)
    std::string contentType = kJSONContentType;
    bool truncate = false;         // announce the whole body, send half, close
    bool drop = false;             // send the status line and close
    std::string query;             // empty: any query; else the raw query must hold it
    bool hold = false;             // wait for releaseHeldRequests() (or stop), then go on
    std::string contentEncoding;   // announce the body in this encoding (it is sent as it is)
    std::string location;          // send this Location header (a redirect, with a 3xx status)
};

class ListStore;
class OAuthServer;

class SampleBackend {
public:
    explicit SampleBackend(std::string dataDirectory = defaultDataDirectory());
    ~SampleBackend();
    SampleBackend(const SampleBackend&) = delete;
    SampleBackend& operator=(const SampleBackend&) = delete;

    static std::string defaultDataDirectory();

    // Listens on 127.0.0.1 (port 0: a free one) in a thread of its own.
    bool start(int port = 0);
    void stop();
    int port() const;
    // "http://127.0.0.1:<port>"
    std::string baseURL() const;

    // Whether the region list names the region of 500 generated stores (GeneratedStores.h);
    // off by default, so tests see the fixtures' regions only; the program turns it on.
    void setListsGeneratedRegion(bool lists);

    void addFault(const Fault& fault);
    void clearFaults();
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    // Their number, without copying them: cheap enough to ask in a loop that is timed.
    std::size_t requestCountTo(const std::string& path) const;
    // Requests to the path that have arrived and are not answered yet (a delayed one, say).
    int openRequestsTo(const std::string& path) const;
    // Lets every request a holding fault keeps waiting go on: a test decides when an
    // answer comes, whatever the machine's speed.
    void releaseHeldRequests();
    void clearRequests();

    // Tokens, users and grants of the token endpoint.
    OAuthServer& oauth();
    // The accounts' carts and wish lists.
    ListStore& lists();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace samplebackend
