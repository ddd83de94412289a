#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect2.h"
#include "engine/math/vec2.h"
#include "engine/math/vec2i.h"

namespace engine {

class Variant;
struct DictionaryEntry;

using Array = std::vector<Variant>;

// A map from Variant keys to Variant values that keeps insertion order (iteration, saving and
// printing all follow it). Lookups are linear: dictionaries in this game are small.
class Dictionary {
public:
    // The special members are defined below, where DictionaryEntry is complete.
    Dictionary();
    ~Dictionary();
    Dictionary(const Dictionary& other);
    Dictionary(Dictionary&& other) noexcept;
    Dictionary& operator=(const Dictionary& other);
    Dictionary& operator=(Dictionary&& other) noexcept;
    Dictionary(std::initializer_list<DictionaryEntry> entries);

    size_t size() const;
    bool empty() const;
    bool has(const Variant& key) const;
    // The value at `key`, or null when absent.
    const Variant* find(const Variant& key) const;
    Variant* find(const Variant& key);
    Variant get(const Variant& key, const Variant& fallback) const;
    // Inserts or replaces; a new key goes to the end.
    void set(const Variant& key, Variant value);
    // Inserts a null value for a new key.
    Variant& operator[](const Variant& key);
    bool erase(const Variant& key);
    void clear();
    std::vector<Variant> keys() const;

    std::vector<DictionaryEntry>::const_iterator begin() const;
    std::vector<DictionaryEntry>::const_iterator end() const;
    bool operator==(const Dictionary& other) const;

private:
    std::vector<DictionaryEntry> entries_;
};

// A whole object stored as data: its class name and its named fields.
struct Record {
    std::string class_name;
    Dictionary fields;
    bool operator==(const Record& other) const = default;
};

// A dynamically typed value: exported properties, metadata, save-file values, JSON.
class Variant {
public:
    enum class Type { NIL, BOOL, INT, REAL, STRING, VEC2, VEC2I, RECT2, COLOR, ARRAY, DICTIONARY, RECORD };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool value) : value_(value) {}
    Variant(int value) : value_(int64_t{value}) {}
    Variant(unsigned value) : value_(int64_t{value}) {}
    Variant(long value) : value_(int64_t{value}) {}
    Variant(long long value) : value_(int64_t{value}) {}
    Variant(unsigned long value) : value_(static_cast<int64_t>(value)) {}
    Variant(float value) : value_(double{value}) {}
    Variant(double value) : value_(value) {}
    Variant(const char* value) : value_(std::string(value)) {}
    Variant(std::string_view value) : value_(std::string(value)) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(Vec2 value) : value_(value) {}
    Variant(Vec2i value) : value_(value) {}
    Variant(Rect2 value) : value_(value) {}
    Variant(Color value) : value_(value) {}
    Variant(Array value) : value_(std::move(value)) {}
    Variant(Dictionary value) : value_(std::move(value)) {}
    Variant(Record value) : value_(std::move(value)) {}

    Type type() const { return static_cast<Type>(value_.index()); }
    bool is_nil() const { return type() == Type::NIL; }
    bool is(Type t) const { return type() == t; }
    // True for INT and REAL.
    bool is_number() const { return type() == Type::INT || type() == Type::REAL; }

    // Typed reads. Numbers convert between INT and REAL; anything else of the wrong type gives
    // the fallback.
    bool as_bool(bool fallback = false) const;
    int64_t as_int(int64_t fallback = 0) const;
    double as_real(double fallback = 0.0) const;
    std::string as_string(std::string fallback = {}) const;
    Vec2 as_vec2(Vec2 fallback = {}) const;
    Vec2i as_vec2i(Vec2i fallback = {}) const;
    Rect2 as_rect2(Rect2 fallback = {}) const;
    Color as_color(Color fallback = {}) const;

    // Direct access to a held value of exactly that type, or null.
    template <class T>
    const T* get_if() const { return std::get_if<T>(&value_); }
    template <class T>
    T* get_if() { return std::get_if<T>(&value_); }

    // Readable text of any value (for logs and labels).
    std::string to_string() const;
    // Whether the value counts as true: non-zero numbers, non-empty strings and containers.
    bool truthy() const;

    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

    static std::string_view type_name(Type type);

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Vec2, Vec2i, Rect2, Color,
                 Array, Dictionary, Record>
        value_;
};

struct DictionaryEntry {
    Variant key;
    Variant value;
    bool operator==(const DictionaryEntry& other) const = default;
};

// Defined once DictionaryEntry is complete: clang instantiates the vector's members where
// they are defined, and an incomplete element type does not compile there.
inline Dictionary::Dictionary() = default;
inline Dictionary::~Dictionary() = default;
inline Dictionary::Dictionary(const Dictionary& other) = default;
inline Dictionary::Dictionary(Dictionary&& other) noexcept = default;
inline Dictionary& Dictionary::operator=(const Dictionary& other) = default;
inline Dictionary& Dictionary::operator=(Dictionary&& other) noexcept = default;
inline size_t Dictionary::size() const { return entries_.size(); }
inline bool Dictionary::empty() const { return entries_.empty(); }
inline void Dictionary::clear() { entries_.clear(); }
inline std::vector<DictionaryEntry>::const_iterator Dictionary::begin() const {
    return entries_.begin();
}
inline std::vector<DictionaryEntry>::const_iterator Dictionary::end() const {
    return entries_.end();
}

}  // namespace engine
