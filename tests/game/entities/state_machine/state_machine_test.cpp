// The generic state machine: order of exit/entry, steps returning states, re-entry after the
// owner clears the active state, transitions asked for inside an entry, and the staleness
// guard of timed entries.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "game/entities/state_machine/base_state.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game::testing {
namespace {

using Log = std::vector<std::string>;

// Records every call with what the machine reported as current at that moment.
class ProbeState : public BaseState {
public:
    // The log is kept by reference and shared by several probes, so it has to outlive them.
    ProbeState(std::string name, Log& log) : BaseState(std::move(name)), log_(log) {}

    // What the step methods hand back to the machine. Null, the default, asks for no change.
    BaseState* next_from_process = nullptr;
    BaseState* next_from_physics = nullptr;
    // Asked for from inside the entry.
    BaseState* change_in_enter = nullptr;
    // A copy of the last entry's parameters, nil until an entry passes some.
    engine::Variant last_params;

    // The line is logged before the redirect. A nested change therefore writes its exit and entry
    // after this entry, which lets the table check the nesting by order alone.
    void enter(const engine::Variant& params) override {
        last_params = params;
        log_.push_back(name() + ".enter cur=" + current() + (is_enter_actual(enter_id) ? " actual" : " stale"));
        if (change_in_enter) state_machine->change_state(change_in_enter);
    }
    // Logs the machine's current state too, which proves that the old state is still current while
    // it exits.
    void exit() override { log_.push_back(name() + ".exit cur=" + current()); }
    BaseState* process(double) override { return next_from_process; }
    BaseState* physics_process(double) override { return next_from_physics; }

private:
    // Gives "none" both for a probe that has no machine yet and for a machine whose active state
    // was cleared.
    std::string current() const {
        return state_machine && state_machine->current_state ? state_machine->current_state->name() : "none";
    }
    Log& log_;
};

// A machine with three probes and no scene tree, so nothing steps unless a test calls process or
// physics_process. The log is declared before the probes because they bind to it when constructed,
// and it is destroyed after them.
struct Machine {
    Log log;
    engine::Node owner{"Owner"};
    BaseStateMachine machine;
    ProbeState a{"A", log}, b{"B", log}, c{"C", log};
    // Only the machine is given the owner. The probes receive it when they are entered.
    Machine() { machine.root = &owner; }
};

struct TransitionCase {
    const char* what;
    // Runs the steps after the machine has entered A (the entry of A is not in the log).
    std::function<BaseState*(Machine&)> steps;
    // Holds only what the steps cause, since the log is cleared after A's entry.
    Log expected_log;
    const char* expected_current;
    const char* expected_previous;
    // enter_id of A, B, C afterwards.
    std::vector<int64_t> expected_ids;
};

class StateMachineTransitions : public ::testing::TestWithParam<TransitionCase> {};

// Enters A, clears the log, runs the row's steps, then compares the log, the current and previous
// states and the entry ids.
TEST_P(StateMachineTransitions, CallsInOrderAndRecordsStates) {
    const TransitionCase& tc = GetParam();
    Machine m;
    ASSERT_EQ(m.machine.change_state(&m.a), &m.a);
    EXPECT_EQ(m.machine.previous_state, nullptr) << "the first change leaves no previous state";
    m.log.clear();
    tc.steps(m);
    EXPECT_EQ(m.log, tc.expected_log);
    auto name_of = [](BaseState* s) { return std::string(s ? s->name() : "none"); };
    EXPECT_EQ(name_of(m.machine.current_state), tc.expected_current);
    EXPECT_EQ(name_of(m.machine.previous_state), tc.expected_previous);
    // An id counts the entries of its state, starting from 0. {2, 1, 0} means A was entered twice,
    // B once and C never.
    EXPECT_EQ((std::vector<int64_t>{m.a.enter_id, m.b.enter_id, m.c.enter_id}), tc.expected_ids);
    for (ProbeState* s : {&m.a, &m.b, &m.c}) {
        // Root and machine are handed over on entry, so a state that was never entered is skipped.
        if (s->enter_id > 0) {
            EXPECT_EQ(s->root, &m.owner);
            EXPECT_EQ(s->state_machine, &m.machine);
        }
    }
}

// Every row begins in A with ids {1, 0, 0}. A plain change to B logs A's exit with A still
// current, then B's entry with B already current. Rows are named by index because gtest names
// can't contain the spaces in the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Table, StateMachineTransitions,
    ::testing::Values(
        TransitionCase{"change to none does nothing",
                       [](Machine& m) { EXPECT_EQ(m.machine.change_state(nullptr), nullptr); return nullptr; },
                       {}, "A", "none", {1, 0, 0}},
        TransitionCase{"change to the active state does nothing",
                       [](Machine& m) { EXPECT_EQ(m.machine.change_state(&m.a, 5), nullptr); return nullptr; },
                       {}, "A", "none", {1, 0, 0}},
        TransitionCase{"old state exits while still current, new one enters already current",
                       [](Machine& m) { EXPECT_EQ(m.machine.change_state(&m.b), &m.b); return nullptr; },
                       {"A.exit cur=A", "B.enter cur=B actual"}, "B", "A", {1, 1, 0}},
        TransitionCase{"a physics step returning another state enters it",
                       [](Machine& m) {
                           m.a.next_from_physics = &m.b;
                           m.machine.physics_process(1.0 / 60);
                           // A step can return only a state, so there is no way for it to pass
                           // parameters along.
                           EXPECT_TRUE(m.b.last_params.is_nil()) << "entered without parameters";
                           return nullptr;
                       },
                       {"A.exit cur=A", "B.enter cur=B actual"}, "B", "A", {1, 1, 0}},
        TransitionCase{"a frame step returning another state enters it",
                       [](Machine& m) {
                           m.a.next_from_process = &m.c;
                           m.machine.process(1.0 / 60);
                           return nullptr;
                       },
                       {"A.exit cur=A", "C.enter cur=C actual"}, "C", "A", {1, 0, 1}},
        TransitionCase{"steps returning the active state change nothing",
                       [](Machine& m) {
                           // Returning the active state is the same as returning null: no exit, no
                           // entry, and A's id stays 1.
                           m.a.next_from_process = &m.a;
                           m.a.next_from_physics = &m.a;
                           m.machine.process(1.0 / 60);
                           m.machine.physics_process(1.0 / 60);
                           return nullptr;
                       },
                       {}, "A", "none", {1, 0, 0}},
        TransitionCase{"an entry that asks for another state leaves the machine in that one",
                       [](Machine& m) {
                           // B's entry calls change_state again before the outer call has
                           // finished. C ends up current with B as previous, yet the outer call
                           // still returns B.
                           m.b.change_in_enter = &m.c;
                           EXPECT_EQ(m.machine.change_state(&m.b), &m.b) << "the call returns the state it entered";
                           return nullptr;
                       },
                       {"A.exit cur=A", "B.enter cur=B actual", "B.exit cur=B", "C.enter cur=C actual"}, "C", "B",
                       {1, 1, 1}},
        TransitionCase{"a step whose target redirects in its entry",
                       [](Machine& m) {
                           // A's step leads to B, whose entry sends the machine straight back to
                           // A. A's second entry raises its id to 2, and the machine doesn't step
                           // again within this call, so the pair can't loop.
                           m.a.next_from_physics = &m.b;
                           m.b.change_in_enter = &m.a;
                           m.machine.physics_process(1.0 / 60);
                           return nullptr;
                       },
                       {"A.exit cur=A", "B.enter cur=B actual", "B.exit cur=B", "A.enter cur=A actual"}, "A", "B",
                       {2, 1, 0}},
        TransitionCase{"after the owner clears the active state, the same state enters afresh without exit",
                       [](Machine& m) {
                           m.machine.change_state(&m.b);
                           // Writing the field directly runs no exit. It also lifts the rule that
                           // changing to the active state does nothing, so B can enter again with
                           // id 2. The previous state stays A, because an empty current state
                           // doesn't replace it.
                           m.machine.current_state = nullptr;
                           EXPECT_EQ(m.machine.change_state(&m.b), &m.b);
                           return nullptr;
                       },
                       {"A.exit cur=A", "B.enter cur=B actual", "B.enter cur=B actual"}, "B", "A", {1, 2, 0}},
        TransitionCase{"no steps without an active state",
                       [](Machine& m) {
                           // Both steps must cope with an empty current state; neither may call
                           // into A, which was active before.
                           m.machine.current_state = nullptr;
                           m.machine.process(1.0 / 60);
                           m.machine.physics_process(1.0 / 60);
                           return nullptr;
                       },
                       {}, "none", "none", {1, 0, 0}}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return "case" + std::to_string(info.index); });

// Checks a plain value and a dictionary, as both travel through the same Variant argument.
TEST(StateMachine, ParametersReachTheEntry) {
    Machine m;
    m.machine.change_state(&m.a, engine::Vec2(30, -150));
    EXPECT_EQ(m.a.last_params.as_vec2(), engine::Vec2(30, -150));
    engine::Dictionary options;
    options.set("delay", true);
    m.machine.change_state(&m.b, options);
    // Stops the test if the parameter isn't a dictionary, because the next line dereferences the
    // pointer.
    ASSERT_NE(m.b.last_params.get_if<engine::Dictionary>(), nullptr);
    // The fallback is false, so true can only come from the dictionary that was passed in.
    EXPECT_TRUE(m.b.last_params.get_if<engine::Dictionary>()->get("delay", false).as_bool());
}

// Ids start at 0, so 0 matches this state's own id. The answer must still be no, as the state was
// never made current by a machine.
TEST(StateMachine, NeverEnteredStateIsNotActual) {
    Log log;
    ProbeState lone("Lone", log);
    EXPECT_FALSE(lone.is_enter_actual(0));
}

// A state whose entry fires after a wait, guarded by its entry id, then reports it is done.
class VolleyState : public BaseState {
public:
    using BaseState::BaseState;
    int shots = 0;
    // Starts the coroutine and returns at its first wait, so change_state isn't held up for the
    // half second.
    void enter(const engine::Variant&) override { run_task(volley()); }

private:
    engine::Task volley() {
        // Taken before the wait. A later entry raises enter_id, and this local copy is what lets
        // the older coroutine notice.
        const int64_t id = enter_id;
        co_await engine::wait_seconds(0.5, false);
        // Ends quietly if another state is current, none is, or this state was entered again in
        // the meantime.
        if (!is_enter_actual(id)) co_return;
        ++shots;
        change_state_done.emit();
    }
};

class TimedEntry : public ::testing::Test {
protected:
    // Unlike the table tests, this needs a real tree, because the waits advance with its frames.
    // The machine starts in idle, so entering the volley is a true change.
    void SetUp() override {
        owner = tree.root()->create_child<engine::Node>("Owner");
        machine = owner->create_child<BaseStateMachine>();
        idle = owner->create_child<BaseState>("Idle");
        volley = owner->create_child<VolleyState>("Volley");
        machine->root = owner;
        tree.initialize();
        machine->change_state(idle);
        volley->change_state_done.connect([this] { ++done; });
    }
    // Turns seconds into 60 Hz frames. Adding 0.5 rounds to the nearest frame, so a product just
    // under 36 for 0.6 s still gives 36.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) tree.step_frame();
    }

public:
    // Public, because the lambdas in the stale-entry table reach these members through a
    // TimedEntry reference, which protected access would refuse.
    engine::SceneTree tree;
    engine::Node* owner = nullptr;
    BaseStateMachine* machine = nullptr;
    BaseState* idle = nullptr;
    VolleyState* volley = nullptr;
    int done = 0;
};

// 0.6 s passes the 0.5 s wait, and the state is still current with the same id, so it fires once
// and reports once.
TEST_F(TimedEntry, FiresWhenStillCurrent) {
    ASSERT_EQ(machine->change_state(volley), volley);
    run(0.6);
    EXPECT_EQ(volley->shots, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(TimedEntry, StaleEntryDoesNothing) {
    struct Case {
        const char* what;
        std::function<void(TimedEntry&)> meanwhile;
        // Also the expected number of done signals, since each shot is followed by one.
        int shots;
    };
    const Case cases[] = {
        {"machine moved on", [](TimedEntry& t) { t.machine->change_state(t.idle); }, 0},
        {"owner cleared the active state", [](TimedEntry& t) { t.machine->current_state = nullptr; }, 0},
        // The newer entry fires once; the older one stays silent.
        {"same state entered again",
         [](TimedEntry& t) {
             // Cleared first, because changing to the state that is already active would do
             // nothing and give no new id.
             t.machine->current_state = nullptr;
             t.machine->change_state(t.volley);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing first makes idle enter afresh whatever state the previous row left active.
        machine->current_state = nullptr;
        machine->change_state(idle);
        volley->shots = 0;
        done = 0;
        machine->change_state(volley);
        // Half of the 0.5 s wait, so the change below happens while the coroutine is still
        // suspended.
        run(0.25);
        c.meanwhile(*this);
        // Long enough for both waits: the old one ends at 0.5 s and one begun by a re-entry at
        // 0.75 s, while this runs on to 1.25 s. No wait is left over for the next row.
        run(1.0);
        EXPECT_EQ(volley->shots, c.shots);
        EXPECT_EQ(done, c.shots);
    }
}

}  // namespace
}  // namespace game::testing
