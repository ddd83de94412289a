/*
 * Registers two node classes with a shared registry, then reads and writes their fields by name
 * through variants and through whole-object records. The fixture repeats the registration before
 * each test on the same singleton. Accepted writes are checked on the C++ fields themselves,
 * refused ones by the false result, the unchanged field and the captured warnings.
 */
#include <gtest/gtest.h>

#include "engine/core/class_db.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace engine {
namespace {

enum class Kind { IDLE, PATROL, CHASE };

struct Actor : Node {
    using Node::Node;
    int health = 3;
    bool flying = false;
};

// A second base first, so that Actor is not at the start of the object.
struct Tagged {
    virtual ~Tagged() = default;
    std::string tag = "t";
};

// Node is reached through the second base, so the address of the Node part differs from that of
// the whole object. The registry has to adjust the pointer before it applies a Walker member, or
// it would write into the wrong bytes.
struct Walker : Tagged, Actor {
    Walker() : Actor("Walker") {}
    double speed = 40;
    Kind kind = Kind::IDLE;
    Vec2 patrol_offset;
    Color tint = Color::WHITE;
    std::vector<int> drops;
    Dictionary extra;
    std::map<int, bool> owned;
    // 0 to 9; the setter refuses anything else.
    int level = 0;
};

class ClassDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& db = ClassDB::instance();
        db.register_class<Actor>("Actor").property("health", &Actor::health).property("flying", &Actor::flying);
        // Naming Actor as the base is what lets "health" be found on a Walker.
        db.register_class<Walker, Actor>("Walker")
            .property("speed", &Walker::speed)
            .property("kind", &Walker::kind)
            .property("patrol_offset", &Walker::patrol_offset)
            .property("tint", &Walker::tint)
            .property("drops", &Walker::drops)
            .property("extra", &Walker::extra)
            .property("owned", &Walker::owned)
            .checked_property<int>(
                "level", [](const Walker& w) { return w.level; },
                [](Walker& w, const int& level) {
                    // The range is tested before the assignment, so a refused 12 leaves the
                    // earlier 5 in place.
                    if (level < 0 || level > 9) return false;
                    w.level = level;
                    return true;
                });
    }
};

TEST_F(ClassDBTest, SetsOwnAndInheritedFieldsThroughTheDynamicClass) {
    Walker w;
    // The static type is only Node, so the registry must find Walker from the object at run time.
    Node& as_node = w;
    auto& db = ClassDB::instance();
    EXPECT_TRUE(db.set(as_node, "speed", 55));
    // Values are converted to the field's type: 9.0 becomes the int 9, and 2 below becomes CHASE,
    // the third enumerator counted from 0.
    EXPECT_TRUE(db.set(as_node, "health", 9.0));
    EXPECT_TRUE(db.set(as_node, "kind", 2));
    EXPECT_TRUE(db.set(as_node, "patrol_offset", Vec2i(16, -8)));
    EXPECT_TRUE(db.set(as_node, "tint", "#00ff00"));
    EXPECT_TRUE(db.set(as_node, "drops", Array{1, 2, 3}));
    EXPECT_DOUBLE_EQ(w.speed, 55);
    EXPECT_EQ(w.health, 9);
    EXPECT_EQ(w.kind, Kind::CHASE);
    EXPECT_EQ(w.patrol_offset, Vec2(16, -8));
    EXPECT_EQ(w.tint, Color::GREEN);
    EXPECT_EQ(w.drops, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(db.get(as_node, "health")->as_int(), 9);
}

TEST_F(ClassDBTest, UnknownPropertiesAndWrongTypesWarnAndLeaveTheField) {
    Walker w;
    auto& db = ClassDB::instance();
    ScopedLogCapture capture;
    struct Case {
        const char* property;
        Variant value;
    } cases[] = {
        {"no_such", 1}, {"speed", "fast"}, {"flying", "yes"}, {"drops", Array{1, "x"}}, {"tint", "#zz"},
    };
    for (const auto& c : cases) EXPECT_FALSE(db.set(w, c.property, c.value)) << c.property;
    // One warning per refused set. An array with a single bad element counts as one refusal and
    // stores none of its elements.
    EXPECT_EQ(capture.warnings().size(), std::size(cases));
    EXPECT_TRUE(capture.has_warning("no_such"));
    EXPECT_DOUBLE_EQ(w.speed, 40);
    EXPECT_TRUE(w.drops.empty());
}

TEST_F(ClassDBTest, MapsKeepTheirGoodEntriesAndCheckedSettersRefuseWithAWarning) {
    Walker w;
    auto& db = ClassDB::instance();
    ScopedLogCapture capture;
    // The string key and the string value each cost only their own entry, so two of the four
    // remain and the call still succeeds.
    EXPECT_TRUE(db.set(w, "owned", Dictionary{{1, true}, {"x", true}, {2, "no"}, {3, false}}));
    EXPECT_EQ(w.owned, (std::map<int, bool>{{1, true}, {3, false}})) << "entries of the wrong types are skipped";
    EXPECT_EQ(db.get(w, "owned"), Variant(Dictionary{{1, true}, {3, false}}));
    EXPECT_FALSE(db.set(w, "owned", "none"));
    EXPECT_EQ(w.owned.size(), 2u) << "a value that is no dictionary leaves the map";

    EXPECT_TRUE(db.set(w, "level", 5));
    EXPECT_FALSE(db.set(w, "level", 12));
    EXPECT_FALSE(db.set(w, "level", "high"));
    EXPECT_EQ(w.level, 5);
    // These are the three refused sets, "none", 12 and "high"; the skipped map entries add no
    // warning.
    EXPECT_EQ(capture.warnings().size(), 3u);
    EXPECT_TRUE(capture.has_warning("Walker.level"));
}

TEST_F(ClassDBTest, RecordRoundTripKeepsEveryField) {
    Walker a;
    a.speed = 12.5;
    a.health = 1;
    a.kind = Kind::PATROL;
    a.drops = {4, 5};
    a.extra.set(3, "three");
    a.owned = {{2, true}};
    a.level = 7;
    auto& db = ClassDB::instance();
    Record r = db.to_record(a);
    EXPECT_EQ(r.class_name, "Walker");
    EXPECT_EQ(r.fields.keys().front(), Variant("health"));  // base class fields first
    Walker b;
    EXPECT_TRUE(db.from_record(r, b));
    // Comparing all properties at once covers inherited fields too. The fields set on a differ
    // from the defaults b starts with, so one lost on the way would show.
    EXPECT_EQ(db.get_all(b), db.get_all(a));
    EXPECT_FALSE(db.from_record(Record{"Other", {}}, b));
}

}  // namespace
}  // namespace engine
