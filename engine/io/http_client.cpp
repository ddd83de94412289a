/*
 * Sends HTTP requests without making the caller wait and hands the answers back later through the
 * request_completed signal. request() gives out an id, checks the request, then passes a Job to a
 * worker thread that drives libcurl's multi interface or, in the browser build, to fetch().
 * Finished, refused and cancelled requests alike end up in Shared::done, and poll() empties that
 * queue and emits the signal on the thread that calls it. The mutex in Shared covers the queues
 * only: live_, cancelled_ and next_id_ are used without a lock, so request(), cancel() and poll()
 * belong on one thread.
 */
#include "engine/io/http_client.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <mutex>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#else
#include <curl/curl.h>
#endif
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json.h"

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
// Headers beyond this many bytes end the transfer: a server cannot fill memory with them.
constexpr size_t MAX_HEADER_BYTES = 64 * 1024;
#endif

bool is_absolute_url(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

bool has_scheme(std::string_view url) {
    const size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    return std::all_of(url.begin(), url.begin() + static_cast<long>(colon), [](char c) {
        // The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte
        // can be.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

bool has_line_break_or_nul(std::string_view s) {
    // The length 3 is given explicitly because a view built from the bare literal would stop at
    // the NUL and leave it out of the search.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Accepts visible ASCII, 0x21 to 0x7E, except the colon, which would end the name early on the
// wire. Spaces, control characters and bytes from 0x7F up are refused, as is an empty name.
bool valid_header_name(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F && c != ':';
    });
}

#ifndef __EMSCRIPTEN__
// Folds libcurl's codes into the client's few results. A transfer stopped by one of Job's own
// callbacks arrives as a write error and would fall to the default, so Job::finish looks at
// too_large first.
HttpResult result_of(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpResult::OK;
        // Schemes are checked before a request starts: here the server's answer is at fault.
        case CURLE_UNSUPPORTED_PROTOCOL: return HttpResult::CONNECTION_ERROR;
        case CURLE_URL_MALFORMAT: return HttpResult::INVALID_REQUEST;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpResult::CANT_RESOLVE;
        case CURLE_COULDNT_CONNECT: return HttpResult::CANT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT: return HttpResult::TIMEOUT;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return HttpResult::TLS_ERROR;
        // Given when the server announces a length over CURLOPT_MAXFILESIZE_LARGE; a body that
        // outgrows the limit without announcing it is caught in Job::on_body.
        case CURLE_FILESIZE_EXCEEDED: return HttpResult::BODY_TOO_LARGE;
        default: return HttpResult::CONNECTION_ERROR;
    }
}
#endif

// The last header of that name, whatever the case of its letters.
std::optional<std::string> find_header(const HttpHeaders& headers, std::string_view name) {
    auto same = [&](const std::string& candidate) {
        // Sizes are compared first because std::equal reads as many characters from name as the
        // candidate has.
        return candidate.size() == name.size() &&
               std::equal(candidate.begin(), candidate.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    // Walks backwards so that the last of several headers with the same name wins.
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (same(it->first)) return it->second;
    }
    return std::nullopt;
}

#ifndef __EMSCRIPTEN__
// curl_global_init has to run before other libcurl calls and is not thread-safe in every build, so
// clients share this single guarded call.
void init_curl_once() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser build sends through the page's fetch(): its callbacks run on the main thread
// between frames and queue the results as the worker does elsewhere.
struct HttpClient::Shared {
    std::mutex mutex;
    std::deque<HttpResponse> done;
};

// One fetch in flight. It keeps the shared queue alive, so a client freed meanwhile is safe.
struct HttpClient::Job {
    std::shared_ptr<Shared> shared;
    HttpResponse response;
    size_t max_body_bytes = 0;
    double timeout_sec = 0;
    double started_msec = 0;
    std::string method;
    std::string body;
    // Header names and values, and the null-ended list of pointers fetch() reads.
    std::vector<std::string> header_texts;
    std::vector<const char*> header_list;

    // Serves as both onsuccess and onerror. It takes back the Job that request() released into
    // userData, so the Job is freed when this returns. An answer such as 404 also comes here with
    // its status and takes the last branch, which leaves response.result at its initial value.
    static void finish(emscripten_fetch_t* fetch) {
        std::unique_ptr<Job> job(static_cast<Job*>(fetch->userData));
        HttpResponse& response = job->response;
        if (fetch->status == 0) {
            // No answer: the page cannot tell a refusal from a lost connection, only the time.
            const bool timed_out = emscripten_get_now() - job->started_msec >= job->timeout_sec * 1000.0 - 1.0;
            response.result = timed_out ? HttpResult::TIMEOUT : HttpResult::CANT_CONNECT;
            response.error = timed_out ? "the request timed out" : "the server could not be reached";
        } else if (fetch->numBytes > job->max_body_bytes) {
            response.result = HttpResult::BODY_TOO_LARGE;
            response.error = "the answer is larger than the client accepts";
        } else {
            response.status_code = fetch->status;
            response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            const size_t length = emscripten_fetch_get_response_headers_length(fetch);
            // One byte more than the headers need, for the terminating NUL that the call writes;
            // the resize below drops it again.
            std::string raw(length + 1, '\0');
            emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
            raw.resize(length);
            size_t start = 0;
            while (start < raw.size()) {
                size_t end = raw.find('\n', start);
                if (end == std::string::npos) end = raw.size();
                std::string line = raw.substr(start, end - start);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (const size_t colon = line.find(':'); colon != std::string::npos) {
                    std::string value = line.substr(colon + 1);
                    // For a value made only of spaces find_first_not_of gives npos, and the erase
                    // then leaves an empty string.
                    value.erase(0, value.find_first_not_of(' '));
                    response.headers.emplace_back(line.substr(0, colon), std::move(value));
                }
                start = end + 1;
            }
        }
        // Closing frees the fetch with its data and headers, so it has to come after both have
        // been copied into the response.
        emscripten_fetch_close(fetch);
        // The lock is declared after job and so is released before it. The Job may hold the last
        // reference to Shared, and the mutex must not be destroyed while locked.
        std::lock_guard lock(job->shared->mutex);
        job->shared->done.push_back(std::move(response));
    }
};
#else
// One transfer, owned by the worker while it runs.
struct HttpClient::Job {
    // Holds the body that CURLOPT_POSTFIELDS points to without copying, so it must stay unchanged
    // until the transfer ends.
    HttpRequest request;
    std::string ca_file;
    size_t max_body_bytes = 0;
    HttpResponse response;
    CURL* easy = nullptr;
    curl_slist* header_list = nullptr;
    // Summed over the whole transfer and not reset when a new status line arrives, so a run of
    // interim answers counts towards the same limit.
    size_t header_bytes = 0;
    // The blank line that ends the last answer's headers has arrived.
    bool headers_complete = false;
    // Set by on_body or on_header just before they stop the transfer, so that finish() can tell
    // this from a real connection error.
    bool too_large = false;
    // libcurl writes here during the transfer and also keeps `this` for the callbacks, so a Job
    // must stay at one address once prepared; the queues move unique_ptrs, not Jobs.
    char error_buffer[CURL_ERROR_SIZE] = {};

    ~Job() {
        // The easy handle goes first because it still refers to the header list. It must already
        // be out of the multi handle by then, which run() sees to before it drops a Job.
        if (easy) curl_easy_cleanup(easy);
        if (header_list) curl_slist_free_all(header_list);
    }

    static size_t on_body(char* data, size_t size, size_t count, void* self) {
        Job& job = *static_cast<Job*>(self);
        const size_t n = size * count;
        // With a limit of 1000 bytes and 900 stored, a chunk of 100 still fits, while one of 101
        // makes 1001 and is refused whole. Returning fewer bytes than were offered is how a
        // callback tells libcurl to abort.
        if (job.response.body.size() + n > job.max_body_bytes) {
            job.too_large = true;
            return 0;
        }
        job.response.body.append(data, n);
        return n;
    }

    // libcurl calls this once per header line, status line and closing blank line included, so the
    // state in Job is what ties the lines together.
    static size_t on_header(char* data, size_t size, size_t count, void* self) {
        Job& job = *static_cast<Job*>(self);
        const size_t n = size * count;
        job.header_bytes += n;
        if (job.header_bytes > MAX_HEADER_BYTES) {
            job.too_large = true;
            return 0;
        }
        std::string_view line(data, n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            // A new answer begins (after "100 Continue", say): only the last one counts.
            job.response.headers.clear();
            job.headers_complete = false;
            return n;
        }
        if (line.empty()) {
            job.headers_complete = true;
            return n;
        }
        const size_t colon = line.find(':');
        // A line without a colon is skipped, but its bytes are reported as consumed: returning
        // anything else would end the transfer.
        if (colon == std::string_view::npos) return n;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        job.response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        return n;
    }

    // Sets up the easy handle; false when libcurl refuses the request.
    bool prepare() {
        easy = curl_easy_init();
        if (!easy) return false;
        // At least 1 ms, because libcurl reads 0 as no limit: 0.0002 s rounds to 0 and becomes 1,
        // while 2.5 s becomes 2500.
        const long timeout_ms = std::max(1L, std::lround(request.timeout_sec * 1000.0));
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its timeouts, which is not safe in a program with
        // several threads, and this runs on the worker.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 demands that the certificate names the host being contacted; VERIFYPEER
        // above checks that it chains to a known authority. Both are needed.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without a file of its own the client relies on libcurl's default certificate store.
        if (!ca_file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, ca_file.c_str());
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(max_body_bytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::on_body);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Job::on_header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
        if (request.method == HttpMethod::POST) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets a body hold NUL bytes; otherwise libcurl would measure it
            // with strlen.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
            // Send the body at once rather than waiting for "100 Continue".
            header_list = curl_slist_append(header_list, "Expect:");
        }
        for (const auto& [name, value] : request.headers) {
            // curl_slist_append copies the text, so the temporary string may go at once. The list
            // itself is not copied by the handle and lives until ~Job.
            header_list = curl_slist_append(header_list, (name + ": " + value).c_str());
        }
        if (header_list) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, header_list);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        return ok;
    }

    // Turns the end of the transfer into a response. The result speaks of the transfer only: a
    // complete 404 answer gives OK with status_code 404. On failure the partial body is dropped,
    // while the status and any headers already read stay.
    void finish(CURLcode code) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status_code = static_cast<int>(status);
        response.result = too_large ? HttpResult::BODY_TOO_LARGE : result_of(code);
        if (response.result != HttpResult::OK) {
            // The buffer holds the more detailed message but may be empty, in which case the
            // generic text for the code is used.
            response.error = error_buffer[0] ? error_buffer : curl_easy_strerror(code);
            if (too_large) response.error = "the answer is too large";
            response.body.clear();
        } else if (!headers_complete || response.status_code < 200) {
            // The connection closed before the answer's headers ended (libcurl takes that for
            // a whole answer): nothing of it can be trusted.
            response.result = HttpResult::CONNECTION_ERROR;
            response.error = "the answer was cut off inside its headers";
            response.headers.clear();
            response.body.clear();
        }
    }
};

// What the main thread and the worker share, under one lock.
struct HttpClient::Shared {
    std::mutex mutex;
    // Jobs handed over by request() that the worker has not yet started.
    std::deque<std::unique_ptr<Job>> incoming;
    // Ids whose transfers the worker should drop. The CANCELLED answer does not depend on it, as
    // cancel() queues that itself.
    std::vector<uint64_t> cancels;
    std::deque<HttpResponse> done;
    bool stop = false;
    // Set before the worker starts and not changed afterwards, so it is read without the lock.
    // Apart from curl_multi_wakeup, which may be called from other threads, only the worker uses
    // it while it runs.
    CURLM* multi = nullptr;

    ~Shared() {
        if (multi) curl_multi_cleanup(multi);
    }

    // The worker's loop: take new work, start and cancel transfers, let libcurl advance them,
    // deliver what finished, then sleep until something happens. Active jobs belong to this
    // function alone and need no lock.
    void run() {
        std::vector<std::unique_ptr<Job>> active;
        while (true) {
            std::deque<std::unique_ptr<Job>> fresh;
            std::vector<uint64_t> to_cancel;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                // Swapping the queues out keeps the lock short, so request() and cancel() on the
                // main thread do not wait for network work.
                fresh.swap(incoming);
                to_cancel.swap(cancels);
            }
            // New jobs start before cancels are handled, so a request that was made and cancelled
            // between two passes is already in active when its id is looked up.
            for (auto& job : fresh) {
                if (!job->prepare() || curl_multi_add_handle(multi, job->easy) != CURLM_OK) {
                    job->response.result = HttpResult::INVALID_REQUEST;
                    job->response.error = "the request could not be set up";
                    deliver(std::move(job->response));
                    continue;
                }
                active.push_back(std::move(job));
            }
            for (uint64_t id : to_cancel) {
                for (auto it = active.begin(); it != active.end(); ++it) {
                    // An id that is not found belongs to a transfer that has already finished or
                    // could not be set up, and there is nothing left to stop.
                    if ((*it)->response.id == id) {
                        curl_multi_remove_handle(multi, (*it)->easy);
                        active.erase(it);
                        break;
                    }
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // Matches the finished handle to its Job by pointer.
                const auto it = std::find_if(active.begin(), active.end(), [&](const auto& j) {
                    return j->easy == msg->easy_handle;
                });
                if (it == active.end()) continue;
                (*it)->finish(msg->data.result);
                // The message is only valid until its handle is removed, so finish() has to read
                // the result code before this.
                curl_multi_remove_handle(multi, (*it)->easy);
                deliver(std::move((*it)->response));
                active.erase(it);
            }
            // Sleeps for at most a second, less when a socket is ready or curl_multi_wakeup is
            // called. A wakeup sent before the sleep begins still ends it at once, so work queued
            // since the swap above is not left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Runs after stop: unfinished transfers are dropped with no response. The handles must
        // leave the multi handle before active is destroyed and cleans them up.
        for (auto& job : active) curl_multi_remove_handle(multi, job->easy);
    }

    // Takes the lock itself, so it must be called without holding it: std::mutex cannot be locked
    // twice by one thread.
    void deliver(HttpResponse response) {
        std::lock_guard lock(mutex);
        done.push_back(std::move(response));
    }
};
#endif

std::string_view http_result_name(HttpResult result) {
    switch (result) {
        case HttpResult::OK: return "ok";
        case HttpResult::INVALID_REQUEST: return "invalid request";
        case HttpResult::CANT_RESOLVE: return "cannot resolve the host";
        case HttpResult::CANT_CONNECT: return "cannot connect";
        case HttpResult::TIMEOUT: return "timed out";
        case HttpResult::TLS_ERROR: return "TLS error";
        case HttpResult::CONNECTION_ERROR: return "connection error";
        case HttpResult::BODY_TOO_LARGE: return "answer too large";
        case HttpResult::CANCELLED: return "cancelled";
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return "unknown";
}

std::optional<std::string> HttpResponse::header(std::string_view name) const {
    return find_header(headers, name);
}

// Looks at the body alone. Neither the status code nor the Content-Type is checked, so an error
// page that happens to be JSON is parsed as well.
std::optional<nlohmann::json> HttpResponse::json(std::string* error) const {
    return Json::parse(body, error);
}

HttpClient::HttpClient(std::string name) : Node(std::move(name)) {
    set_process_mode(ProcessMode::ALWAYS);
}

HttpClient::~HttpClient() {
#ifndef __EMSCRIPTEN__
    // Without a first request there is no worker to stop.
    if (!shared_) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    // Cuts short the worker's sleep, which could otherwise hold up the join by as much as a
    // second. Joining is required: destroying a joinable std::thread ends the program.
    curl_multi_wakeup(shared_->multi);
    if (worker_.joinable()) worker_.join();
#endif
}

// Called by every request() but acts only on the first, so a client that sends nothing costs no
// thread.
void HttpClient::start_worker() {
    if (shared_) return;
#ifdef __EMSCRIPTEN__
    shared_ = std::make_shared<Shared>();
    return;
#else
    init_curl_once();
    shared_ = std::make_shared<Shared>();
    shared_->multi = curl_multi_init();
    // Comes last because run() uses multi straight away. The thread holds its own reference to
    // Shared.
    worker_ = std::thread([shared = shared_] { shared->run(); });
#endif
}

// Queues a result that needs no network instead of emitting it, so the caller has received the id
// from request() before the signal for it arrives. shared_ must exist, so request() calls
// start_worker() before its checks.
void HttpClient::finish_now(uint64_t id, HttpResult result, std::string error) {
    HttpResponse response;
    response.id = id;
    response.result = result;
    response.error = std::move(error);
    std::lock_guard lock(shared_->mutex);
    shared_->done.push_back(std::move(response));
}

uint64_t HttpClient::request(HttpRequest request) {
    start_worker();
    const uint64_t id = next_id_++;
    // The id stays live until poll() answers it, and refused requests are included, so they too
    // are answered exactly once.
    live_.insert(id);
    if (!is_absolute_url(request.url)) {
        if (has_scheme(request.url)) {
            finish_now(id, HttpResult::INVALID_REQUEST, "only http and https addresses are used");
            return id;
        }
        if (base_url_.empty()) {
            finish_now(id, HttpResult::INVALID_REQUEST,
                       fmt::format("no base address is set for '{}'", request.url));
            return id;
        }
        std::string base = base_url_;
        while (!base.empty() && base.back() == '/') base.pop_back();
        // Joins with a single slash between the parts: a base ending in "/api//" and the address
        // "scores" give "/api/scores", and "/scores" gives the same.
        request.url = base + (request.url.starts_with('/') ? "" : "/") + request.url;
        if (!is_absolute_url(request.url)) {
            finish_now(id, HttpResult::INVALID_REQUEST, "the base address is not http or https");
            return id;
        }
    }
    // Checked after joining, so the base address is covered too.
    if (has_line_break_or_nul(request.url) || request.url.find(' ') != std::string::npos) {
        finish_now(id, HttpResult::INVALID_REQUEST, "the address holds spaces or line breaks");
        return id;
    }
    for (const auto& [header_name, value] : request.headers) {
        // A line break inside a value would end the header and let the rest pass as another header
        // of the request.
        if (!valid_header_name(header_name) || has_line_break_or_nul(value)) {
            finish_now(id, HttpResult::INVALID_REQUEST,
                       fmt::format("malformed header '{}'", header_name));
            return id;
        }
    }
    // Written as a negation so that NaN, like zero and negative values, gets the 10 second
    // default.
    if (!(request.timeout_sec > 0)) request.timeout_sec = 10.0;
#ifdef __EMSCRIPTEN__
    auto job = std::make_unique<Job>();
    job->shared = shared_;
    job->response.id = id;
    job->max_body_bytes = max_body_bytes_;
    job->timeout_sec = request.timeout_sec;
    job->started_msec = emscripten_get_now();
    job->method = request.method == HttpMethod::POST ? "POST" : "GET";
    job->body = std::move(request.body);
    for (const auto& [header_name, value] : request.headers) {
        job->header_texts.push_back(header_name);
        job->header_texts.push_back(value);
    }
    // A separate pass, once header_texts has stopped growing: adding a string could move the
    // earlier ones and leave their pointers dangling.
    for (const std::string& text : job->header_texts) job->header_list.push_back(text.c_str());
    job->header_list.push_back(nullptr);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // Copies at most one byte less than the array holds; attr_init has zeroed the structure, so
    // the text stays terminated.
    std::strncpy(attr.requestMethod, job->method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = job->header_list.data();
    if (request.method == HttpMethod::POST) {
        // fetch() reads the body from this memory after request() has returned, which is why it
        // lives in the Job and not in a local.
        attr.requestData = job->body.data();
        attr.requestDataSize = job->body.size();
    }
    attr.timeoutMSecs = static_cast<unsigned long>(request.timeout_sec * 1000.0);
    attr.onsuccess = &Job::finish;
    attr.onerror = &Job::finish;
    // Ownership passes to the fetch here, and Job::finish takes it back. The local pointer is null
    // from now on.
    attr.userData = job.release();
    emscripten_fetch(&attr, request.url.c_str());
    return id;
#else
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    job->ca_file = ca_file_;
    job->max_body_bytes = max_body_bytes_;
    job->response.id = id;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->incoming.push_back(std::move(job));
    }
    // Wakes the worker so that the transfer starts now and not at the end of its sleep.
    curl_multi_wakeup(shared_->multi);
    return id;
#endif
}

uint64_t HttpClient::get(std::string url, HttpHeaders headers, double timeout_sec) {
    return request(HttpRequest{HttpMethod::GET, std::move(url), std::move(headers), {},
                               timeout_sec});
}

uint64_t HttpClient::post_json(std::string url, const nlohmann::json& body, HttpHeaders headers,
                               double timeout_sec) {
    // A Content-Type given by the caller is kept, whatever the case of its letters.
    if (!find_header(headers, "Content-Type")) headers.emplace_back("Content-Type", "application/json");
    return request(HttpRequest{HttpMethod::POST, std::move(url), std::move(headers),
                               Json::dump(body), timeout_sec});
}

// False for an id that is unknown, already answered or already cancelled. True promises a
// CANCELLED result from a later poll(), even if the real answer is already waiting in the queue,
// since poll() then skips that one.
bool HttpClient::cancel(uint64_t id) {
    if (!live_.count(id) || cancelled_.count(id)) return false;
    cancelled_.insert(id);
#ifndef __EMSCRIPTEN__
    {
        std::lock_guard lock(shared_->mutex);
        shared_->cancels.push_back(id);
    }
    curl_multi_wakeup(shared_->multi);
#endif
    finish_now(id, HttpResult::CANCELLED, "cancelled");
    return true;
}

// Counts requests until poll() answers them, so finished but undelivered ones and cancelled ones
// are included.
size_t HttpClient::pending_count() const { return live_.size(); }

void HttpClient::poll() {
    if (!shared_) return;
    std::deque<HttpResponse> arrived;
    {
        std::lock_guard lock(shared_->mutex);
        // Emptied under the lock but emitted without it, so a handler may call request() or
        // cancel() without a deadlock. What such calls queue goes out with the next poll().
        arrived.swap(shared_->done);
    }
    for (auto& response : arrived) {
        // A cancelled request is answered by its CANCELLED result only.
        if (cancelled_.count(response.id) && response.result != HttpResult::CANCELLED) continue;
        // Drops a real answer that comes in after its CANCELLED result was emitted: say 7 is
        // cancelled and answered, and the worker then delivers 7 from a pass already under way.
        // Ids are not reused, so 7 is no longer live. Erasing before the emit also means
        // pending_count() in a handler leaves this request out.
        if (!live_.erase(response.id)) continue;
        cancelled_.erase(response.id);
        request_completed.emit(response);
    }
}

void HttpClient::_process(double) { poll(); }

}  // namespace engine
