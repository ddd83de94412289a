#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/variant.h"

namespace engine {

// Converts a C++ field type to and from Variant. `decode` returns false (leaving the field
// untouched) when the value cannot become that type.
template <class T, class Enable = void>
struct VariantCodec;

template <>
struct VariantCodec<bool> {
    static constexpr Variant::Type type = Variant::Type::BOOL;
    static Variant encode(bool v) { return v; }
    static bool decode(const Variant& v, bool& out) {
        if (!v.is(Variant::Type::BOOL) && !v.is(Variant::Type::INT)) return false;
        out = v.as_bool();
        return true;
    }
};

// The whole number a number variant holds when it fits `T` (a real is cut toward zero); false
// for other types, non-finite reals and numbers past `T`'s range, which a cast would wrap.
template <class T>
bool variant_to_integer(const Variant& v, T& out) {
    int64_t whole = 0;
    if (const double* d = v.get_if<double>()) {
        if (!(*d > -9.2e18 && *d < 9.2e18)) return false;
        whole = static_cast<int64_t>(*d);
    } else if (v.is(Variant::Type::INT)) {
        whole = v.as_int();
    } else {
        return false;
    }
    if (!std::in_range<T>(whole)) return false;
    out = static_cast<T>(whole);
    return true;
}

template <class T>
struct VariantCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr Variant::Type type = Variant::Type::INT;
    static Variant encode(T v) { return static_cast<int64_t>(v); }
    static bool decode(const Variant& v, T& out) { return variant_to_integer(v, out); }
};

template <class T>
struct VariantCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr Variant::Type type = Variant::Type::REAL;
    static Variant encode(T v) { return static_cast<double>(v); }
    static bool decode(const Variant& v, T& out) {
        if (!v.is_number()) return false;
        const double d = v.as_real();
        // A finite number too large for the field would become infinite (or undefined).
        if (std::isfinite(d) && std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(d);
        return true;
    }
};

// Enumerations are stored as their integer values.
template <class T>
struct VariantCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr Variant::Type type = Variant::Type::INT;
    static Variant encode(T v) { return static_cast<int64_t>(v); }
    static bool decode(const Variant& v, T& out) {
        std::underlying_type_t<T> raw{};
        if (!variant_to_integer(v, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    }
};

template <>
struct VariantCodec<std::string> {
    static constexpr Variant::Type type = Variant::Type::STRING;
    static Variant encode(const std::string& v) { return v; }
    static bool decode(const Variant& v, std::string& out) {
        if (!v.is(Variant::Type::STRING)) return false;
        out = *v.get_if<std::string>();
        return true;
    }
};

template <>
struct VariantCodec<Vec2> {
    static constexpr Variant::Type type = Variant::Type::VEC2;
    static Variant encode(Vec2 v) { return v; }
    static bool decode(const Variant& v, Vec2& out) {
        if (!v.is(Variant::Type::VEC2) && !v.is(Variant::Type::VEC2I)) return false;
        out = v.as_vec2();
        return true;
    }
};

template <>
struct VariantCodec<Vec2i> {
    static constexpr Variant::Type type = Variant::Type::VEC2I;
    static Variant encode(Vec2i v) { return v; }
    static bool decode(const Variant& v, Vec2i& out) {
        if (!v.is(Variant::Type::VEC2) && !v.is(Variant::Type::VEC2I)) return false;
        out = v.as_vec2i();
        return true;
    }
};

template <>
struct VariantCodec<Rect2> {
    static constexpr Variant::Type type = Variant::Type::RECT2;
    static Variant encode(Rect2 v) { return v; }
    static bool decode(const Variant& v, Rect2& out) {
        if (!v.is(Variant::Type::RECT2)) return false;
        out = v.as_rect2();
        return true;
    }
};

// Colours also accept "#rrggbb" text, as map editors write them.
template <>
struct VariantCodec<Color> {
    static constexpr Variant::Type type = Variant::Type::COLOR;
    static Variant encode(Color v) { return v; }
    static bool decode(const Variant& v, Color& out) {
        if (auto c = v.get_if<Color>()) {
            out = *c;
            return true;
        }
        if (auto s = v.get_if<std::string>()) {
            auto parsed = Color::parse(*s);
            if (!parsed) return false;
            out = *parsed;
            return true;
        }
        return false;
    }
};

template <>
struct VariantCodec<Dictionary> {
    static constexpr Variant::Type type = Variant::Type::DICTIONARY;
    static Variant encode(const Dictionary& v) { return v; }
    static bool decode(const Variant& v, Dictionary& out) {
        if (!v.is(Variant::Type::DICTIONARY)) return false;
        out = *v.get_if<Dictionary>();
        return true;
    }
};

template <>
struct VariantCodec<Variant> {
    static constexpr Variant::Type type = Variant::Type::NIL;
    static Variant encode(const Variant& v) { return v; }
    static bool decode(const Variant& v, Variant& out) {
        out = v;
        return true;
    }
};

// Arrays of any codec type; an array with one bad element is refused whole.
template <class T>
struct VariantCodec<std::vector<T>> {
    static constexpr Variant::Type type = Variant::Type::ARRAY;
    static Variant encode(const std::vector<T>& v) {
        Array out;
        out.reserve(v.size());
        for (const auto& e : v) out.push_back(VariantCodec<T>::encode(e));
        return out;
    }
    static bool decode(const Variant& v, std::vector<T>& out) {
        const Array* a = v.get_if<Array>();
        if (!a) return false;
        std::vector<T> tmp(a->size());
        for (size_t i = 0; i < a->size(); ++i) {
            if (!VariantCodec<T>::decode((*a)[i], tmp[i])) return false;
        }
        out = std::move(tmp);
        return true;
    }
};

// Maps keyed by any codec type, stored as dictionaries. Entries whose key or value cannot take
// their type are skipped (a stored table keeps its good entries); a value that is no dictionary
// is refused.
template <class K, class V>
struct VariantCodec<std::map<K, V>> {
    static constexpr Variant::Type type = Variant::Type::DICTIONARY;
    static Variant encode(const std::map<K, V>& v) {
        Dictionary out;
        for (const auto& [key, value] : v) out.set(VariantCodec<K>::encode(key), VariantCodec<V>::encode(value));
        return out;
    }
    static bool decode(const Variant& v, std::map<K, V>& out) {
        const Dictionary* d = v.get_if<Dictionary>();
        if (!d) return false;
        std::map<K, V> tmp;
        for (const auto& e : *d) {
            K key{};
            V value{};
            if (VariantCodec<K>::decode(e.key, key) && VariantCodec<V>::decode(e.value, value)) {
                tmp[std::move(key)] = std::move(value);
            }
        }
        out = std::move(tmp);
        return true;
    }
};

// The values a map may give a number property (each component of a vector property), both
// ends included.
struct PropertyRange {
    double min = 0;
    double max = 0;
};

// Ranges that many properties share.
namespace map_range {
// A delay, duration, interval or lifetime in seconds: nothing in a level waits an hour.
inline constexpr PropertyRange SECONDS{0, 3600};
// A speed, force or acceleration in px/s (some kinds keep per-step speeds, 60 times larger):
// faster than this crosses a whole level in one step.
inline constexpr PropertyRange SPEED{-100'000, 100'000};
// The size of an area, body or drawing in pixels: larger than any level.
inline constexpr PropertyRange SIZE_PX{0, 65'536};
// A set of the 32 physics layers, one bit each.
inline constexpr PropertyRange LAYER_BITS{0, 4'294'967'295.0};
// Damage, health and amounts of a level's objects.
inline constexpr PropertyRange AMOUNT{0, 1'000'000};
}  // namespace map_range

// One exported property: a name, its value type and typed access through a type-erased object
// pointer of the class that declared it.
struct PropertyInfo {
    std::string name;
    Variant::Type type;
    std::function<Variant(const void* object)> get;
    std::function<bool(void* object, const Variant& value)> set;
    // What a level can use, for properties that size work or memory or that a wild value would
    // break (counts, sizes, times, speeds); maps' values outside it are clamped with a warning.
    std::optional<PropertyRange> range;
};

// A map's value for a property after ClassDB::check_map_value: the value to apply (null when
// it cannot be used at all) and, when it was changed or refused, what was wrong with it.
struct MapValueCheck {
    std::optional<Variant> value;
    std::string problem;
};

// The exported properties of one class and a link to its registered base class.
struct ClassInfo {
    std::string name;
    const ClassInfo* parent = nullptr;
    // Converts a pointer to this class into a pointer to the parent class.
    void* (*to_parent)(void*) = nullptr;
    std::vector<PropertyInfo> properties;
    // Objects of this class (or a class deriving from it) that a map places are left out when
    // one of their map properties is refused or names a missing object (see strict()).
    bool strict_map_input = false;

    // Whether this class or one of its bases asks for strict map input.
    bool is_strict_map_input() const;
    // Finds a property here or in a base class, with the object pointer adjusted to it.
    const PropertyInfo* find(std::string_view property, void*& object) const;
    const PropertyInfo* find(std::string_view property) const;
};

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Asks maps to leave out an object of this class whose properties do not all apply (a
    // value of the wrong type, a reference to a missing object): a half-configured safe or
    // phone would keep progress under the wrong identity, so it is better absent with a warning.
    ClassBuilder& strict() {
        info_.strict_map_input = true;
        return *this;
    }

    // Gives the property exported last the values a map may set (see PropertyInfo::range).
    ClassBuilder& range(PropertyRange range) {
        if (!info_.properties.empty()) info_.properties.back().range = range;
        return *this;
    }
    ClassBuilder& range(double min, double max) { return range(PropertyRange{min, max}); }

    // Exports a data member under `name`.
    template <class M>
    ClassBuilder& property(std::string name, M T::*member) {
        info_.properties.push_back(PropertyInfo{
            std::move(name), VariantCodec<M>::type,
            [member](const void* o) {
                return VariantCodec<M>::encode(static_cast<const T*>(o)->*member);
            },
            [member](void* o, const Variant& v) {
                return VariantCodec<M>::decode(v, static_cast<T*>(o)->*member);
            },
            std::nullopt});
        return *this;
    }
    // Exports a property read and written through functions of the class.
    template <class M>
    ClassBuilder& property(std::string name, std::function<M(const T&)> getter,
                           std::function<void(T&, const M&)> setter) {
        return checked_property<M>(std::move(name), std::move(getter), [setter](T& object, const M& value) {
            setter(object, value);
            return true;
        });
    }

    // Exports a property whose setter may refuse a value (out of range, say) by returning
    // false; a refused value leaves the object as it was and warns like a wrong type.
    template <class M>
    ClassBuilder& checked_property(std::string name, std::function<M(const T&)> getter,
                                   std::function<bool(T&, const M&)> setter) {
        info_.properties.push_back(PropertyInfo{
            std::move(name), VariantCodec<M>::type,
            [getter](const void* o) { return VariantCodec<M>::encode(getter(*static_cast<const T*>(o))); },
            [setter](void* o, const Variant& v) {
                M value{};
                return VariantCodec<M>::decode(v, value) && setter(*static_cast<T*>(o), value);
            },
            std::nullopt});
        return *this;
    }

private:
    ClassInfo& info_;
};

// The registry of classes with exported properties. Each module registers its classes from
// one registration function called at start-up; nothing registers itself statically.
class ClassDB {
public:
    static ClassDB& instance();

    // Registers `T` (optionally deriving from the registered `Base`) under `name`; registering
    // again replaces the earlier properties.
    template <class T, class Base = void>
    ClassBuilder<T> register_class(std::string name) {
        ClassInfo& info = make_info(std::type_index(typeid(T)), std::move(name));
        if constexpr (!std::is_void_v<Base>) {
            info.parent = find(std::type_index(typeid(Base)));
            info.to_parent = [](void* p) -> void* {
                return static_cast<Base*>(static_cast<T*>(p));
            };
        }
        return ClassBuilder<T>(info);
    }

    const ClassInfo* find(std::type_index type) const;
    const ClassInfo* find_by_name(std::string_view name) const;

    // Sets a property of `object` by name, looking at the object's dynamic class; false (with
    // a warning) for an unknown property or a value of the wrong type.
    template <class T>
    bool set(T& object, std::string_view property, const Variant& value) const {
        auto [info, ptr] = dynamic_info(object);
        return info ? set(*info, ptr, property, value) : warn_unregistered(typeid(object).name());
    }
    template <class T>
    std::optional<Variant> get(const T& object, std::string_view property) const {
        auto [info, ptr] = dynamic_info(const_cast<T&>(object));
        if (!info) return std::nullopt;
        return get(*info, ptr, property);
    }
    // Every exported property name and value of `object`, base classes first.
    template <class T>
    Dictionary get_all(const T& object) const {
        auto [info, ptr] = dynamic_info(const_cast<T&>(object));
        return info ? get_all(*info, ptr) : Dictionary();
    }
    // The object as a record (its class name and every exported field).
    template <class T>
    Record to_record(const T& object) const {
        auto [info, ptr] = dynamic_info(const_cast<T&>(object));
        if (!info) return {};
        return Record{info->name, get_all(*info, ptr)};
    }
    // Applies a record's fields; unknown fields and wrong types are skipped with a warning.
    // False when the record is of another class.
    template <class T>
    bool from_record(const Record& record, T& object) const {
        auto [info, ptr] = dynamic_info(object);
        if (!info || info->name != record.class_name) return false;
        for (const auto& e : record.fields) set(*info, ptr, e.key.as_string(), e.value);
        return true;
    }

    bool set(const ClassInfo& info, void* object, std::string_view property,
             const Variant& value) const;

    // Magnitude past which a map's number for a property without a range is refused: no
    // position, time or speed of a level comes near it.
    static constexpr double MAX_MAP_NUMBER = 1e9;
    // Checks a value a map gives `property` of `info`'s class before it is set: numbers (and
    // vector components) must be finite, within the property's range (clamped into it) or, for
    // properties without one, within MAX_MAP_NUMBER (refused). Other values and unknown
    // properties pass unchanged; `set` judges them.
    MapValueCheck check_map_value(const ClassInfo& info, std::string_view property, const Variant& value) const;
    std::optional<Variant> get(const ClassInfo& info, const void* object,
                               std::string_view property) const;
    Dictionary get_all(const ClassInfo& info, const void* object) const;

private:
    ClassInfo& make_info(std::type_index type, std::string name);
    static bool warn_unregistered(const char* type_name);

    template <class T>
    std::pair<const ClassInfo*, void*> dynamic_info(T& object) const {
        if constexpr (std::is_polymorphic_v<T>) {
            return {find(std::type_index(typeid(object))), dynamic_cast<void*>(&object)};
        } else {
            return {find(std::type_index(typeid(T))), static_cast<void*>(&object)};
        }
    }

    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> by_type_;
    std::unordered_map<std::string, ClassInfo*> by_name_;
};

}  // namespace engine
