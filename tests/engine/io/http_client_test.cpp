/*
 * Sends HTTP requests to servers on the loopback address and checks the results: answers,
 * transport failures, refusals and cancellations. Starting a request returns an id at once; its
 * result comes through request_completed while the client is polled, and the fixture collects it
 * in responses_. A test therefore starts requests, calls wait_for() with the total it expects,
 * checks that count and looks results up by id, since they may finish in any order. RawServer
 * plays the peers a proper HTTP server cannot, such as silent or broken ones, and the OpenSSL
 * helpers make the certificates for the HTTPS test.
 */
#include "engine/io/http_client.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/net/loopback_server.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
using net_test::Loopback;

// The steady clock is not moved by changes of the system time, so the time limits below hold.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A listening socket on 127.0.0.1 whose connections are never answered (or, with a reply,
// are answered with it at once and closed).
class RawServer {
public:
    explicit RawServer(std::string reply = {}) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, which asks the system for any free one; getsockname then reads back
        // which it chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        // If a step fails, port_ stays 0 and no thread starts; the destructor still closes a
        // socket that was opened.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        port_ = ntohs(addr.sin_port);
        // Without a reply nobody calls accept. The system still completes connections from the
        // listen queue, so a client connects and then waits for an answer that does not come.
        if (!reply.empty()) {
            // Serves a single connection and ends, so a test needs one RawServer for each request
            // it wants answered. The reply is captured by value because the parameter is gone once
            // the constructor returns.
            thread_ = std::thread([this, reply] {
                const int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) return;
                // The request is read before replying, because closing a socket with unread data
                // can reset the connection and lose the reply. MSG_NOSIGNAL turns a client that
                // has already left into an error instead of a SIGPIPE that would end the test
                // process.
                char buffer[4096];
                (void)::recv(client, buffer, sizeof(buffer), 0);
                (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
                ::close(client);
            });
        }
    }
    // The order matters: shutdown wakes a thread still blocked in accept, join waits for it, and
    // then the descriptor is closed. Without the shutdown, join would hang if no client had come;
    // closing first could let the thread use a number already given to another file.
    ~RawServer() {
        if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Closes the socket: the port now refuses connections.
    void close_now() {
        ::close(fd_);
        // Keeps the destructor from closing that number again, when it may belong to something
        // else. port_ is left as it was, so url() still names the refusing port.
        fd_ = -1;
    }

private:
    // -1 when there is no open socket.
    int fd_ = -1;
    int port_ = 0;
    // Runs only when a reply was given, hence the joinable() check in the destructor.
    std::thread thread_;
};

// Every test gets a server and a client of its own, so base URL, body limit and CA file set in one
// test do not reach another.
class IoHttpClient : public ::testing::Test {
protected:
    void SetUp() override {
        // Loopback requests must not go through a proxy of the machine.
        for (const char* var : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                                "ALL_PROXY", "all_proxy"}) {
            ::unsetenv(var);
        }
        // Copies each result, so it can be examined after the signal has returned.
        client_.request_completed.connect(
            [this](const HttpResponse& response) { responses_.push_back(response); });
        auto& s = server_.server();
        // Sends the X-Token header back in the body, which shows that request headers arrive.
        // Without the header the token is an empty string.
        s.Get("/json", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Served-By", "test");
            res.set_content(
                nlohmann::json{{"ok", true}, {"token", req.get_header_value("X-Token")}}.dump(),
                "application/json");
        });
        // Returns body and content type as received, so the response shows what the client
        // actually sent.
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, req.get_header_value("Content-Type").c_str());
        });
        // A complete answer with an error status, to keep HTTP errors apart from transport
        // failures.
        s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("{\"error\": \"broken\"}", "application/json");
        });
        s.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"unfinished\": [1, 2", "application/json");
        });
        // The routes are registered before the server starts. A fatal failure here makes the test
        // body be skipped.
        ASSERT_TRUE(server_.start());
    }

    // Polls until `count` results have come or `limit_sec` has passed.
    void wait_for(size_t count, double limit_sec = 10.0) {
        // count is the total in responses_, not the number of new ones. Running out of time is no
        // failure here, so callers check the size afterwards.
        const auto start = Clock::now();
        while (responses_.size() < count && seconds_since(start) < limit_sec) {
            client_.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The reference points into responses_ and is good until that vector next grows or is cleared.
    const HttpResponse& response_of(uint64_t id) {
        for (const auto& r : responses_) {
            if (r.id == id) return r;
        }
        // Static, so a reference to it can be returned. The caller's checks then fail on its
        // values instead of ending the process.
        static const HttpResponse none{0, HttpResult::CANCELLED, -1, {}, {}, "no response"};
        ADD_FAILURE() << "no response for request " << id;
        return none;
    }

    Loopback<httplib::Server> server_;
    HttpClient client_;
    std::vector<HttpResponse> responses_;
};

TEST_F(IoHttpClient, AnswersArriveWithStatusHeadersAndBody) {
    // The base ends in a slash, and it is combined both with "/json", which starts with one, and
    // with "fail", which does not. The echo request has a full URL and does not use the base.
    client_.set_base_url(server_.url() + "/");
    const uint64_t json_id = client_.get("/json", {{"X-Token", "abc"}});
    const uint64_t echo_id = client_.post_json(server_.url() + "/echo", {{"score", 1200}});
    const uint64_t fail_id = client_.get("fail");
    const uint64_t garbage_id = client_.get("/garbage");
    // All four count as pending even if the server has already answered, since nothing is
    // delivered before the first poll.
    EXPECT_EQ(client_.pending_count(), 4u);
    wait_for(4);
    ASSERT_EQ(responses_.size(), 4u);
    EXPECT_EQ(client_.pending_count(), 0u);

    const HttpResponse& json = response_of(json_id);
    EXPECT_EQ(json.result, HttpResult::OK) << json.error;
    EXPECT_EQ(json.status_code, 200);
    EXPECT_TRUE(json.succeeded());
    // Asked for in lower case although the server sent "X-Served-By": header names are compared
    // without regard to case.
    EXPECT_EQ(json.header("x-served-by"), "test");
    EXPECT_EQ(json.json(), (nlohmann::json{{"ok", true}, {"token", "abc"}}));

    const HttpResponse& echo = response_of(echo_id);
    EXPECT_EQ(echo.json(), (nlohmann::json{{"score", 1200}}));
    // The server echoes the request's type, so this shows that post_json sets it.
    EXPECT_EQ(echo.header("Content-Type"), "application/json");

    const HttpResponse& fail = response_of(fail_id);
    // result tells whether an answer arrived at all, so it is OK for a 500 too; succeeded() also
    // takes the status into account.
    EXPECT_EQ(fail.result, HttpResult::OK);
    EXPECT_EQ(fail.status_code, 500);
    EXPECT_FALSE(fail.succeeded());

    const HttpResponse& garbage = response_of(garbage_id);
    EXPECT_EQ(garbage.status_code, 200);
    std::string error;
    // A body that does not parse gives a false value and a reason in error, while the response
    // itself still has status 200.
    EXPECT_FALSE(garbage.json(&error));
    EXPECT_FALSE(error.empty());
}

TEST_F(IoHttpClient, TransportFailuresAreReported) {
    RawServer silent;
    RawServer garbage("\x01\xffnot http at all\r\n\r\n");
    // Opened and closed again to get a port number on which nobody listens.
    RawServer refused;
    refused.close_now();
    // The /json body without a token is {"ok":true,"token":""}, 22 bytes, so it exceeds this limit
    // of 16.
    client_.set_max_body_bytes(16);
    const auto start = Clock::now();
    const uint64_t timeout_id = client_.get(silent.url() + "/never", {}, 0.5);
    const uint64_t garbage_id = client_.get(garbage.url() + "/x");
    const uint64_t refused_id = client_.get(refused.url() + "/x");
    const uint64_t large_id = client_.get(server_.url() + "/json");
    wait_for(4);
    ASSERT_EQ(responses_.size(), 4u);
    EXPECT_EQ(response_of(refused_id).result, HttpResult::CANT_CONNECT);
    EXPECT_EQ(response_of(garbage_id).result, HttpResult::CONNECTION_ERROR)
        << response_of(garbage_id).error;
    EXPECT_EQ(response_of(large_id).result, HttpResult::BODY_TOO_LARGE);
    // The part received before the limit was hit is not handed out.
    EXPECT_TRUE(response_of(large_id).body.empty());
    const HttpResponse& timed_out = response_of(timeout_id);
    EXPECT_EQ(timed_out.result, HttpResult::TIMEOUT);
    // No status line arrived, so the status stays 0.
    EXPECT_EQ(timed_out.status_code, 0);
    EXPECT_FALSE(timed_out.error.empty());
    const double took = seconds_since(start);
    // The lower bound leaves 0.05 s of slack under the 0.5 s limit. The upper one is well below
    // the 10 s of wait_for, so a client that overruns its limit is noticed.
    EXPECT_GE(took, 0.45);
    EXPECT_LT(took, 2.0) << "the time-out fires within its limit";
}

TEST_F(IoHttpClient, AnswersCutOffInsideTheirHeadersAreConnectionErrors) {
    struct Case {
        const char* name;
        std::string reply;
        HttpResult result;
    };
    // The first five replies close before the blank line that ends the headers of a final answer;
    // a 100 Continue is only an interim one, so its blank line does not count. The last two have
    // that line. With no length given, the closing of the connection marks the end of the body, so
    // "hello" is complete.
    const std::vector<Case> cases = {
        {"cut after a header line", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n", HttpResult::CONNECTION_ERROR},
        {"cut inside a header line", "HTTP/1.1 200 OK\r\nContent-Le", HttpResult::CONNECTION_ERROR},
        {"cut after the status line", "HTTP/1.1 200 OK\r\n", HttpResult::CONNECTION_ERROR},
        {"cut in the answer after 100 Continue",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nX-A: b\r\n", HttpResult::CONNECTION_ERROR},
        {"only 100 Continue", "HTTP/1.1 100 Continue\r\n\r\n", HttpResult::CONNECTION_ERROR},
        {"whole answer closed at its end", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi", HttpResult::OK},
        {"whole answer without a length", "HTTP/1.1 200 OK\r\nX-A: b\r\n\r\nhello", HttpResult::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that wait_for(1) waits for the result of this case and not for one already
        // there.
        responses_.clear();
        RawServer server(c.reply);
        const uint64_t id = client_.get(server.url() + "/x", {}, 5.0);
        wait_for(1);
        ASSERT_EQ(responses_.size(), 1u);
        const HttpResponse& r = response_of(id);
        EXPECT_EQ(r.result, c.result) << r.error;
        if (c.result == HttpResult::OK) {
            EXPECT_TRUE(r.succeeded());
            EXPECT_FALSE(r.body.empty());
        } else {
            // Headers that were cut off must not pass as an empty success: no body is given and
            // the error says why.
            EXPECT_FALSE(r.succeeded());
            EXPECT_TRUE(r.body.empty());
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST_F(IoHttpClient, MalformedRequestsAreRefusedWithoutNetwork) {
    // No base URL is set, so the relative path has no host. Then come two schemes that are not
    // HTTP, a raw space in the URL, a header value whose line break would start a second header,
    // and a header name with a space. The last three aim at the running server, so a missing
    // connection cannot be the reason for their refusal.
    const std::vector<HttpRequest> bad = {
        {HttpMethod::GET, "/relative/without/base", {}, {}, 1},
        {HttpMethod::GET, "file:///etc/passwd", {}, {}, 1},
        {HttpMethod::GET, "ftp://127.0.0.1/x", {}, {}, 1},
        {HttpMethod::GET, server_.url() + "/a b", {}, {}, 1},
        {HttpMethod::GET, server_.url() + "/json", {{"X-Evil", "1\r\nHost: elsewhere"}}, {}, 1},
        {HttpMethod::GET, server_.url() + "/json", {{"Bad Name", "1"}}, {}, 1},
    };
    // The refusal is not reported by the call itself but arrives as a result through the signal,
    // like any other outcome.
    for (const auto& request : bad) client_.request(request);
    wait_for(bad.size());
    ASSERT_EQ(responses_.size(), bad.size());
    for (const auto& r : responses_) {
        EXPECT_EQ(r.result, HttpResult::INVALID_REQUEST) << r.id << ": " << r.error;
        EXPECT_FALSE(r.error.empty());
    }
}

TEST_F(IoHttpClient, CancellingEndsARequestWithOneCancelledResult) {
    RawServer silent;
    const auto start = Clock::now();
    const uint64_t id = client_.get(silent.url() + "/slow", {}, 5.0);
    const uint64_t other = client_.get(server_.url() + "/json");
    // Only the first call counts: the second finds the request already cancelled, even though its
    // result has not been polled yet, and 12345 is no known id.
    EXPECT_TRUE(client_.cancel(id));
    EXPECT_FALSE(client_.cancel(id));
    EXPECT_FALSE(client_.cancel(12345));
    wait_for(2);
    // Gives a second result for the cancelled request time to turn up; the count must still be 2
    // after one more poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    client_.poll();
    ASSERT_EQ(responses_.size(), 2u);
    EXPECT_EQ(response_of(id).result, HttpResult::CANCELLED);
    EXPECT_EQ(response_of(other).result, HttpResult::OK);
    // Well under the request's own limit of 5 s, so the cancelled result did not wait for the
    // time-out.
    EXPECT_LT(seconds_since(start), 2.0);
    EXPECT_FALSE(client_.cancel(id)) << "already delivered";
}

TEST_F(IoHttpClient, FreeingTheClientStopsItsRequestsAtOnce) {
    RawServer silent;
    const auto start = Clock::now();
    {
        // A client local to this block instead of the fixture's, so that leaving the block
        // destroys it with two requests still open.
        HttpClient client;
        int emitted = 0;
        client.request_completed.connect([&](const HttpResponse&) { ++emitted; });
        client.get(silent.url() + "/slow", {}, 30.0);
        client.post_json(silent.url() + "/slow", {{"a", 1}}, {}, 30.0);
        // Time for the requests to get under way, so the destructor meets them in progress and not
        // merely queued.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        client.poll();
        EXPECT_EQ(emitted, 0);
    }
    // Both requests allow 30 s, so finishing within 2 s means that destruction did not wait for
    // them.
    EXPECT_LT(seconds_since(start), 2.0) << "the worker stops without waiting for the server";
}

TEST_F(IoHttpClient, ResultsAreEmittedByFramesEvenWhilePaused) {
    SceneTree tree;
    // This client lives in the scene tree, and nothing here calls poll(): stepping frames has to
    // deliver the result.
    HttpClient* client = tree.root()->create_child<HttpClient>();
    tree.initialize();
    // Paused before the request is made, so every frame of the loop below runs in the paused
    // state.
    tree.set_paused(true);
    std::vector<int> statuses;
    client->request_completed.connect(
        [&](const HttpResponse& r) { statuses.push_back(r.status_code); });
    client->get(server_.url() + "/json");
    // wait_for() polls the fixture's own client and would not help here, hence a loop with its own
    // limit of 10 s.
    const auto start = Clock::now();
    while (statuses.empty() && seconds_since(start) < 10) {
        tree.step_frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(statuses, std::vector<int>{200});
}

// A key pair and certificate made for the test.
struct Issued {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // Frees both, and either may still be null if issue() stopped early, as the OpenSSL free
    // functions accept that. Objects are passed by reference, since a copy would free the same
    // pointers again.
    ~Issued() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

void add_extension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // The extension texts used here need no configuration database, so the context is told there
    // is none.
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr) << value;
    // X509_add_ext stores a copy, at the end of the list for -1, so the extension made here still
    // has to be freed.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `common_name`: a self-signed authority without `issuer`, else a server
// certificate for 127.0.0.1 signed by `issuer`.
void issue(Issued& out, const char* common_name, const Issued* issuer, long serial) {
    out.key = EVP_EC_gen("P-256");
    ASSERT_NE(out.key, nullptr);
    out.cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(out.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(out.cert), serial);
    // Valid from a minute ago, so a time rounded down or a small clock step does not make it not
    // yet valid, until an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(out.cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(out.cert), 3600);
    X509_set_pubkey(out.cert, out.key);
    // Points into the certificate, so adding the entry changes the certificate directly and the
    // name must not be freed.
    X509_NAME* name = X509_get_subject_name(out.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
    // The issuer name has to equal the signer's subject for the chain to be found. An authority
    // signs itself, which works because its subject has been filled in just above.
    X509* signer = issuer ? issuer->cert : out.cert;
    X509_set_issuer_name(out.cert, X509_get_subject_name(signer));
    if (issuer) {
        add_extension(out.cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        // Clients connect to an IP address, and that is matched against an IP entry here, not
        // against a DNS one.
        add_extension(out.cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        add_extension(out.cert, signer, NID_ext_key_usage, "serverAuth");
    } else {
        // Marks the certificate as one that may sign others; without it the server certificate's
        // chain would be rejected.
        add_extension(out.cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        add_extension(out.cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers all the fields above; changing one
    // afterwards would invalidate it. The result is the signature's size, or 0 on failure.
    ASSERT_GT(X509_sign(out.cert, issuer ? issuer->key : out.key, EVP_sha256()), 0);
}

void write_pem(const std::string& path, const std::function<int(FILE*)>& write) {
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // EXPECT and not ASSERT, so that the file is closed after a failed write too. The PEM writers
    // return 1 on success.
    EXPECT_EQ(write(file), 1);
    std::fclose(file);
}

TEST_F(IoHttpClient, HttpsVerifiesTheServerAgainstTheCaFile) {
    test::TempDir dir;
    Issued authority;
    Issued leaf;
    // The authority comes first, because its key signs the server certificate and its subject
    // becomes that certificate's issuer.
    issue(authority, "Mekkanaut test authority", nullptr, 1);
    issue(leaf, "127.0.0.1", &authority, 2);
    write_pem(dir.file("ca.pem"), [&](FILE* f) { return PEM_write_X509(f, authority.cert); });
    write_pem(dir.file("cert.pem"), [&](FILE* f) { return PEM_write_X509(f, leaf.cert); });
    // No cipher and no passphrase are given, so the key is written unencrypted and the server can
    // load it without asking.
    write_pem(dir.file("key.pem"), [&](FILE* f) {
        return PEM_write_PrivateKey(f, leaf.key, nullptr, nullptr, 0, nullptr, nullptr);
    });

    Loopback<httplib::SSLServer> tls(dir.file("cert.pem").c_str(), dir.file("key.pem").c_str());
    // False when the certificate or key could not be loaded; checked here so that a bad setup is
    // not mistaken for the TLS error expected below.
    ASSERT_TRUE(tls.server().is_valid());
    tls.server().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"secure\": true}", "application/json");
    });
    ASSERT_TRUE(tls.start());

    // The client has not been given the test authority yet, so the certificate leads to no known
    // root and the request must fail before any answer.
    const uint64_t untrusted = client_.get(tls.url("https") + "/secure");
    wait_for(1);
    ASSERT_EQ(responses_.size(), 1u);
    EXPECT_EQ(response_of(untrusted).result, HttpResult::TLS_ERROR)
        << response_of(untrusted).error;

    // Changes the same client between two requests: the second has to use the new file although
    // the first one failed without it.
    client_.set_ca_file(dir.file("ca.pem"));
    const uint64_t trusted = client_.get(tls.url("https") + "/secure");
    // Two in total, counting the failed request that is still in responses_.
    wait_for(2);
    ASSERT_EQ(responses_.size(), 2u);
    EXPECT_EQ(response_of(trusted).result, HttpResult::OK) << response_of(trusted).error;
    EXPECT_EQ(response_of(trusted).json(), (nlohmann::json{{"secure", true}}));
}

}  // namespace
}  // namespace engine
