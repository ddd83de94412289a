/*
 * Checks how a variant converts and compares, and how the dictionary and record types built on it
 * behave. A conversion that does not fit the stored type yields a default, either zero or the
 * fallback given by the caller, and not an error.
 */
#include <gtest/gtest.h>

#include "engine/core/variant.h"

namespace engine {
namespace {

TEST(VariantTest, TypesAndConversions) {
    // Each row gives one value and all of its conversions. Note that true reads as 1 for an
    // integer but 0.0 for a real, that 2.75 is cut to 2, and that an empty array is false while a
    // vector is true.
    struct Case {
        Variant value;
        Variant::Type type;
        int64_t as_int;
        double as_real;
        bool truthy;
    } cases[] = {
        {Variant(), Variant::Type::NIL, 0, 0.0, false},
        {true, Variant::Type::BOOL, 1, 0.0, true},
        {42, Variant::Type::INT, 42, 42.0, true},
        {2.75, Variant::Type::REAL, 2, 2.75, true},
        {"", Variant::Type::STRING, 0, 0.0, false},
        {Vec2(1, 2), Variant::Type::VEC2, 0, 0.0, true},
        {Array{}, Variant::Type::ARRAY, 0, 0.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.type(), c.type) << c.value.to_string();
        EXPECT_EQ(c.value.as_int(), c.as_int) << c.value.to_string();
        EXPECT_DOUBLE_EQ(c.value.as_real(), c.as_real) << c.value.to_string();
        EXPECT_EQ(c.value.truthy(), c.truthy) << c.value.to_string();
    }
    EXPECT_EQ(Variant(Vec2i(3, 4)).as_vec2(), Vec2(3, 4));
    EXPECT_EQ(Variant("#ff0000").as_color(), Color::RED);
    // Numbers are not formatted into text here: a value that is not a string gives the fallback.
    EXPECT_EQ(Variant(5).as_string("none"), "none");
}

TEST(VariantTest, EqualityIsDeepAndNumbersCompareByValue) {
    EXPECT_EQ(Variant(1), Variant(1.0));
    // Comparison by value covers integers and reals only; a bool is a type of its own.
    EXPECT_NE(Variant(1), Variant(true));
    EXPECT_NE(Variant("1"), Variant(1));
    Array a{1, "two", Array{3.0}};
    Array b{1, "two", Array{3.0}};
    EXPECT_EQ(Variant(a), Variant(b));
    // The change lies one level down, so finding it takes a comparison of the nested arrays'
    // contents.
    b[2] = Array{4.0};
    EXPECT_NE(Variant(a), Variant(b));
}

TEST(DictionaryTest, KeepsInsertionOrderAndTypedKeys) {
    Dictionary d;
    d.set("b", 1);
    d.set(7, "seven");
    d.set("a", 2);
    // Setting an existing key replaces its value but keeps its place, so "b" stays first.
    d.set("b", 3);
    std::vector<Variant> keys = d.keys();
    EXPECT_EQ(keys, (std::vector<Variant>{"b", 7, "a"}));
    EXPECT_EQ(d.get("b", 0).as_int(), 3);
    EXPECT_EQ(d.get(7, "").as_string(), "seven");
    // The integer 7 and the string "7" are different keys.
    EXPECT_FALSE(d.has("7"));
    d["new"] = 5;
    EXPECT_EQ(d.size(), 4u);
    EXPECT_TRUE(d.erase("a"));
    EXPECT_FALSE(d.erase("a"));
    // The pairs left after the erase, listed in another order.
    Dictionary same_pairs{{"new", 5}, {7, "seven"}, {"b", 3}};
    EXPECT_EQ(d, same_pairs);  // order does not matter for equality
    Record r{"PlayerData", {{"coins", 5}}};
    EXPECT_EQ(Variant(r), Variant(Record{"PlayerData", {{"coins", 5}}}));
    EXPECT_EQ(Variant(r).to_string(), "PlayerData{coins: 5}");
}

}  // namespace
}  // namespace engine
