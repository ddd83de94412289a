#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include <httplib.h>

namespace net_test {

// A loopback HTTP(S) server for the network tests: a cpp-httplib server on 127.0.0.1 in its own
// thread, on a free port.
template <class Server = httplib::Server>
class Loopback {
public:
    template <class... Args>
    explicit Loopback(Args&&... args) : server_(std::forward<Args>(args)...) {}
    ~Loopback() { stop(); }

    Server& server() { return server_; }
    // Binds a free port and starts listening; false when it does not come up within 5 s.
    bool start() {
        // One request per connection, so that stopping never waits for an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 500 && !server_.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return server_.is_running();
    }
    void stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_);
    }

private:
    Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace net_test
