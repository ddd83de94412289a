#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {

enum class HttpMethod { GET, POST };

// How a request ended. OK means an answer came, whatever its status code.
enum class HttpResult {
    OK = 0,
    // Bad address, a scheme other than http(s), a header with line breaks, no base address.
    INVALID_REQUEST = 1,
    CANT_RESOLVE = 2,
    CANT_CONNECT = 3,
    TIMEOUT = 4,
    // The server's certificate could not be verified, or the TLS handshake failed.
    TLS_ERROR = 5,
    // The connection broke or the server's answer was not HTTP.
    CONNECTION_ERROR = 6,
    // The answer was larger than the client accepts.
    BODY_TOO_LARGE = 7,
    CANCELLED = 8,
};

std::string_view http_result_name(HttpResult result);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::GET;
    // An absolute http(s) address, or a path ("/api/list") appended to the client's base
    // address.
    std::string url;
    HttpHeaders headers;
    // Sent with POST.
    std::string body;
    // The whole request (connecting included) must finish within this many seconds.
    double timeout_sec = 10.0;
};

struct HttpResponse {
    // The id that request() gave.
    uint64_t id = 0;
    HttpResult result = HttpResult::OK;
    // The HTTP status code; 0 when no answer came.
    int status_code = 0;
    // The answer's headers in the order received.
    HttpHeaders headers;
    std::string body;
    // What went wrong, for logs (empty on OK).
    std::string error;

    // An answer with a 2xx status.
    bool succeeded() const { return result == HttpResult::OK && status_code / 100 == 2; }
    // The last header of that name (case does not matter), or nullopt.
    std::optional<std::string> header(std::string_view name) const;
    // The body parsed as JSON; nullopt (with `error`) when it is not JSON.
    std::optional<nlohmann::json> json(std::string* error = nullptr) const;
};

// Runs HTTP(S) requests on one worker thread (libcurl's multi interface) and emits each result
// on the main thread, from `_process`, so it also runs while the tree is paused. TLS
// certificates are always verified, against the system's authorities or a CA file. The browser
// build sends through the page's fetch(), whose certificate checks are the browser's; there a
// failure without an answer is TIMEOUT once the time is up and CANT_CONNECT before.
class HttpClient : public Node {
public:
    // Answers larger than this are refused by default (16 MiB).
    static constexpr size_t DEFAULT_MAX_BODY_BYTES = size_t{16} << 20;

    explicit HttpClient(std::string name = "HttpClient");
    // Stops the worker; requests still running are dropped without a signal.
    ~HttpClient() override;

    // The address that relative request paths are appended to ("https://example.org").
    void set_base_url(std::string url) { base_url_ = std::move(url); }
    const std::string& base_url() const { return base_url_; }
    // A PEM file of the authorities to trust instead of the system's (empty: the system's).
    void set_ca_file(std::string path) { ca_file_ = std::move(path); }
    const std::string& ca_file() const { return ca_file_; }
    void set_max_body_bytes(size_t bytes) { max_body_bytes_ = bytes; }

    // Starts a request and returns its id (never 0); its result is emitted by a later frame
    // through request_completed, always exactly once.
    uint64_t request(HttpRequest request);
    uint64_t get(std::string url, HttpHeaders headers = {}, double timeout_sec = 10.0);
    // POSTs a JSON document with "Content-Type: application/json".
    uint64_t post_json(std::string url, const nlohmann::json& body, HttpHeaders headers = {},
                       double timeout_sec = 10.0);
    // Stops a request; its result is CANCELLED. False when it has already been delivered.
    bool cancel(uint64_t id);
    // Requests whose results have not been emitted yet.
    size_t pending_count() const;

    // Emits the results that have arrived; `_process` calls this every frame.
    void poll();

    Signal<const HttpResponse&> request_completed;

protected:
    void _process(double delta_sec) override;

private:
    struct Job;
    struct Shared;

    void start_worker();
    void finish_now(uint64_t id, HttpResult result, std::string error);

    std::string base_url_;
    std::string ca_file_;
    size_t max_body_bytes_ = DEFAULT_MAX_BODY_BYTES;
    uint64_t next_id_ = 1;
    // Ids requested and not yet delivered, and those of them that were cancelled.
    std::set<uint64_t> live_;
    std::set<uint64_t> cancelled_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

}  // namespace engine
