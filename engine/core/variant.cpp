/*
 * Implements Dictionary as a flat list of key and value pairs, and the conversions, comparison and
 * printing of Variant. The two depend on each other: each dictionary lookup goes through find(),
 * which compares keys with Variant's equality, while comparing or printing a Variant descends into
 * the arrays, dictionaries and records it holds. set() and operator[] look a key up before
 * appending, which keeps keys unique, and the other methods rely on that.
 */
#include "engine/core/variant.h"

#include <fmt/format.h>

namespace engine {

Dictionary::Dictionary(std::initializer_list<DictionaryEntry> entries) {
    // Going through set() lets a repeated key replace the earlier value but keep its place: a:1,
    // b:2, a:3 becomes a:3, b:2.
    for (const auto& e : entries) set(e.key, e.value);
}

bool Dictionary::has(const Variant& key) const { return find(key) != nullptr; }

// The result points into entries_, so adding or erasing an entry can invalidate it. Keys match by
// Variant equality: looking up 1.0 finds an entry stored under 1.
const Variant* Dictionary::find(const Variant& key) const {
    for (const auto& e : entries_) {
        if (e.key == key) return &e.value;
    }
    return nullptr;
}

Variant* Dictionary::find(const Variant& key) {
    for (auto& e : entries_) {
        if (e.key == key) return &e.value;
    }
    return nullptr;
}

// The fallback stands in only for an absent key; a key that holds null returns that null.
Variant Dictionary::get(const Variant& key, const Variant& fallback) const {
    const Variant* v = find(key);
    return v ? *v : fallback;
}

void Dictionary::set(const Variant& key, Variant value) {
    // Only the value is replaced. The stored key keeps its own type and position, so setting 1.0
    // where 1 exists leaves an INT key.
    if (Variant* v = find(key)) {
        *v = std::move(value);
        return;
    }
    entries_.push_back({key, std::move(value)});
}

Variant& Dictionary::operator[](const Variant& key) {
    if (Variant* v = find(key)) return *v;
    entries_.push_back({key, Variant()});
    // The reference points into the vector, so don't hold it across another insertion or an erase.
    return entries_.back().value;
}

bool Dictionary::erase(const Variant& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            // Later entries shift down, which preserves the order. The iterator is invalid from
            // here on, and unique keys mean there is no second match to look for.
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<Variant> Dictionary::keys() const {
    std::vector<Variant> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.key);
    return out;
}

bool Dictionary::operator==(const Dictionary& other) const {
    // Equal dictionaries hold the same pairs; the order of insertion does not matter.
    if (size() != other.size()) return false;
    // With equal sizes and unique keys, checking one direction is enough.
    for (const auto& e : entries_) {
        const Variant* v = other.find(e.key);
        if (!v || !(*v == e.value)) return false;
    }
    return true;
}

bool Variant::as_bool(bool fallback) const {
    if (auto b = get_if<bool>()) return *b;
    // REAL is not converted here: 2.5 gives the fallback, whereas truthy() gives true.
    if (auto i = get_if<int64_t>()) return *i != 0;
    return fallback;
}

int64_t Variant::as_int(int64_t fallback) const {
    if (auto i = get_if<int64_t>()) return *i;
    // The cast drops the fraction, so 2.7 becomes 2 and -2.7 becomes -2.
    if (auto d = get_if<double>()) return static_cast<int64_t>(*d);
    if (auto b = get_if<bool>()) return *b ? 1 : 0;
    return fallback;
}

double Variant::as_real(double fallback) const {
    if (auto d = get_if<double>()) return *d;
    if (auto i = get_if<int64_t>()) return static_cast<double>(*i);
    return fallback;
}

std::string Variant::as_string(std::string fallback) const {
    if (auto s = get_if<std::string>()) return *s;
    return fallback;
}

Vec2 Variant::as_vec2(Vec2 fallback) const {
    if (auto v = get_if<Vec2>()) return *v;
    if (auto v = get_if<Vec2i>()) return Vec2(*v);
    return fallback;
}

Vec2i Variant::as_vec2i(Vec2i fallback) const {
    if (auto v = get_if<Vec2i>()) return *v;
    if (auto v = get_if<Vec2>()) return Vec2i(*v);
    return fallback;
}

Rect2 Variant::as_rect2(Rect2 fallback) const {
    if (auto r = get_if<Rect2>()) return *r;
    return fallback;
}

Color Variant::as_color(Color fallback) const {
    if (auto c = get_if<Color>()) return *c;
    // Text that does not parse as a color gives the fallback too.
    if (auto s = get_if<std::string>()) return Color::parse(*s).value_or(fallback);
    return fallback;
}

std::string Variant::to_string() const {
    // type() is the index of the held alternative, so the Type enumerators must keep the order of
    // the std::variant's list, or the get_if dereferences below would hit null.
    switch (type()) {
        case Type::NIL:
            return "<null>";
        case Type::BOOL:
            return *get_if<bool>() ? "true" : "false";
        case Type::INT:
            return fmt::format("{}", *get_if<int64_t>());
        case Type::REAL:
            return fmt::format("{}", *get_if<double>());
        case Type::STRING:
            // Strings are printed without quotes, also inside containers: an array of 1 and "1"
            // gives [1, 1].
            return *get_if<std::string>();
        case Type::VEC2: {
            auto v = *get_if<Vec2>();
            return fmt::format("({}, {})", v.x, v.y);
        }
        case Type::VEC2I: {
            auto v = *get_if<Vec2i>();
            return fmt::format("({}, {})", v.x, v.y);
        }
        case Type::RECT2: {
            auto r = *get_if<Rect2>();
            return fmt::format("[P: ({}, {}), S: ({}, {})]", r.position.x, r.position.y, r.size.x,
                               r.size.y);
        }
        case Type::COLOR:
            return fmt::format("#{}", get_if<Color>()->to_html());
        case Type::ARRAY: {
            std::string out = "[";
            const auto& a = *get_if<Array>();
            for (size_t i = 0; i < a.size(); ++i) {
                if (i) out += ", ";
                out += a[i].to_string();
            }
            return out + "]";
        }
        case Type::DICTIONARY: {
            std::string out = "{";
            bool first = true;
            for (const auto& e : *get_if<Dictionary>()) {
                if (!first) out += ", ";
                first = false;
                out += e.key.to_string() + ": " + e.value.to_string();
            }
            return out + "}";
        }
        case Type::RECORD: {
            const auto& r = *get_if<Record>();
            // Wrapping the fields in a Variant reuses the dictionary branch: class Door with open
            // set to true gives Door{open: true}.
            return r.class_name + Variant(r.fields).to_string();
        }
    }
    return {};
}

bool Variant::truthy() const {
    switch (type()) {
        case Type::NIL:
            return false;
        case Type::BOOL:
            return *get_if<bool>();
        case Type::INT:
            return *get_if<int64_t>() != 0;
        case Type::REAL:
            return *get_if<double>() != 0.0;
        case Type::STRING:
            return !get_if<std::string>()->empty();
        case Type::ARRAY:
            return !get_if<Array>()->empty();
        case Type::DICTIONARY:
            return !get_if<Dictionary>()->empty();
        // Vectors, rectangles, colors and records count as true whatever they contain, even a zero
        // vector.
        default:
            return true;
    }
}

bool Variant::operator==(const Variant& other) const {
    // 1 and 1.0 are the same number, as in the scripting languages this mirrors.
    if (is_number() && other.is_number() && type() != other.type()) {
        return as_real() == other.as_real();
    }
    // std::variant compares the held types first, so true and 1 differ. Array elements come back
    // through this operator, so [1] equals [1.0].
    return value_ == other.value_;
}

std::string_view Variant::type_name(Type type) {
    switch (type) {
        case Type::NIL: return "null";
        case Type::BOOL: return "bool";
        case Type::INT: return "int";
        case Type::REAL: return "real";
        case Type::STRING: return "string";
        case Type::VEC2: return "Vec2";
        case Type::VEC2I: return "Vec2i";
        case Type::RECT2: return "Rect2";
        case Type::COLOR: return "Color";
        case Type::ARRAY: return "Array";
        case Type::DICTIONARY: return "Dictionary";
        case Type::RECORD: return "Record";
    }
    return "?";
}

}  // namespace engine
