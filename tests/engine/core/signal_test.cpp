/*
 * Checks how a signal runs its handlers: their order and arguments, changes to the connection list
 * during an emission, the one-shot and deferred flags, and handlers tied to an owner node. The
 * tests connect handlers that write to locals or to a node, emit, and compare what was written.
 * Immediate handlers have run by the time emit returns, while deferred calls and queued frees need
 * the tree to step a frame first.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/signal.h"
#include "tree_fixture.h"

namespace engine::test {
namespace {

using SignalTest = TreeFixture;

TEST_F(SignalTest, CallsInConnectionOrderWithArguments) {
    Signal<int, std::string> s;
    std::vector<std::string> calls;
    s.connect([&](int n, std::string t) { calls.push_back(fmt::format("a{}{}", n, t)); });
    s.connect([&](int n, std::string t) { calls.push_back(fmt::format("b{}{}", n, t)); });
    s.emit(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST_F(SignalTest, ConnectionsMadeDuringEmissionWaitForTheNextOne) {
    Signal<> s;
    int late_calls = 0;
    bool connected = false;
    s.connect([&] {
        // Without the flag, each emission would connect one more late handler.
        if (!connected) {
            connected = true;
            s.connect([&] { ++late_calls; });
        }
    });
    s.emit();
    EXPECT_EQ(late_calls, 0);
    s.emit();
    EXPECT_EQ(late_calls, 1);
}

TEST_F(SignalTest, DisconnectDuringEmissionSkipsTheLaterHandler) {
    Signal<> s;
    int second = 0;
    ConnectionId second_id = 0;
    s.connect([&] { s.disconnect(second_id); });
    // The first handler captures second_id by reference, so it reads the id assigned here and not
    // the 0 from its declaration.
    second_id = s.connect([&] { ++second; });
    s.emit();
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(s.is_connected(second_id));
    EXPECT_EQ(s.connection_count(), 1u);
    EXPECT_FALSE(s.disconnect(second_id));
}

TEST_F(SignalTest, OneShotAndDeferredFlags) {
    Signal<int> s;
    std::vector<int> calls;
    s.connect([&](int v) { calls.push_back(v); }, CONNECT_ONE_SHOT);
    s.connect([&](int v) { calls.push_back(100 + v); }, CONNECT_DEFERRED);
    s.emit(1);
    s.emit(2);
    // The one-shot handler is gone before emit(2). Both deferred calls wait for the frame, then
    // run in emission order with the arguments they were queued with: 101, then 102.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    tree.step_frame();
    EXPECT_EQ(calls, (std::vector<int>{1, 101, 102}));
}

TEST_F(SignalTest, ConnectionsDieWithTheirOwner) {
    Signal<> s;
    int calls = 0;
    Node* owner = tree.root()->create_child<Node>("Owner");
    s.connect(owner, [&] { ++calls; });
    // Adding 10 tells the two handlers apart: a total of 11 would mean the queued call ran after
    // its owner died.
    s.connect(owner, [&] { calls += 10; }, CONNECT_DEFERRED);
    s.emit();
    EXPECT_EQ(calls, 1);
    // The deferred call was queued while the owner lived, but it is gone when the call is due.
    tree.root()->remove_child(owner).reset();
    tree.step_frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.connection_count(), 0u);
    s.emit();
    tree.step_frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(SignalTest, MemberFunctionHandlers) {
    struct Listener : Node {
        using Node::Node;
        int total = 0;
        void on_value(int v) { total += v; }
    };
    Signal<int> s;
    auto* listener = tree.root()->create_child<Listener>("L");
    s.connect(listener, &Listener::on_value);
    s.emit(4);
    EXPECT_EQ(listener->total, 4);
    listener->queue_free();
    tree.step_frame();
    s.emit(4);
    // The listener is freed by now, so its total cannot be read; the connection count is checked
    // instead.
    EXPECT_EQ(s.connection_count(), 0u);
}

TEST_F(SignalTest, DisconnectOwnerAndAll) {
    Signal<> s;
    Node* a = tree.root()->create_child<Node>("A");
    Node* b = tree.root()->create_child<Node>("B");
    int calls = 0;
    s.connect(a, [&] { ++calls; });
    s.connect(b, [&] { calls += 10; });
    s.disconnect_owner(a);
    s.emit();
    // A result of 11 would mean that the handler owned by A was still connected.
    EXPECT_EQ(calls, 10);
    s.disconnect_all();
    s.emit();
    EXPECT_EQ(calls, 10);
}

}  // namespace
}  // namespace engine::test
