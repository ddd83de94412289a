/*
 * Keeps the exported properties of registered classes and reads, writes and checks them by name. A
 * lookup walks from the given class up its bases and converts the object pointer at each step,
 * because an accessor casts it straight to the class that declared the property. check_map_value
 * needs no object: it judges a value and returns what to apply, and the value takes effect in set.
 */
#include "engine/core/class_db.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

// The nearest class wins, so a derived property hides a base one of the same name. `object` moves
// up with the walk even when nothing is found, which is why callers pass a copy.
const PropertyInfo* ClassInfo::find(std::string_view property, void*& object) const {
    for (const ClassInfo* c = this; c; c = c->parent) {
        for (const auto& p : c->properties) {
            if (p.name == property) return &p;
        }
        if (!c->to_parent) break;
        object = c->to_parent(object);
    }
    return nullptr;
}

const PropertyInfo* ClassInfo::find(std::string_view property) const {
    for (const ClassInfo* c = this; c; c = c->parent) {
        for (const auto& p : c->properties) {
            if (p.name == property) return &p;
        }
    }
    return nullptr;
}

bool ClassInfo::is_strict_map_input() const {
    for (const ClassInfo* c = this; c; c = c->parent) {
        if (c->strict_map_input) return true;
    }
    return false;
}

ClassDB& ClassDB::instance() {
    static ClassDB db;
    return db;
}

// Infos live behind unique_ptr, so their addresses survive a rehash and a repeated registration;
// the parent links of derived classes and the pointers in by_name_ rely on that.
ClassInfo& ClassDB::make_info(std::type_index type, std::string name) {
    auto& slot = by_type_[type];
    if (!slot) slot = std::make_unique<ClassInfo>();
    // The old key has to go before the name is overwritten, or a renamed class would still be
    // found under its former name.
    if (!slot->name.empty()) by_name_.erase(slot->name);
    slot->name = std::move(name);
    slot->properties.clear();
    by_name_[slot->name] = slot.get();
    return *slot;
}

const ClassInfo* ClassDB::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassDB::find_by_name(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

bool ClassDB::set(const ClassInfo& info, void* object, std::string_view property,
                  const Variant& value) const {
    void* target = object;
    const PropertyInfo* p = info.find(property, target);
    if (!p) {
        warning("{} has no property '{}'", info.name, property);
        return false;
    }
    if (!p->set(target, value)) {
        warning("{}.{}: cannot take a {} value ({})", info.name, property,
                Variant::type_name(value.type()), value.to_string());
        return false;
    }
    return true;
}

namespace {

// One number of a map's value against a property's range; false when it cannot be used.
bool check_map_number(double& x, const std::optional<PropertyRange>& range) {
    // Must precede the clamp, which would turn infinity into a bound and let NaN through.
    if (!std::isfinite(x)) return false;
    if (range) {
        x = std::clamp(x, range->min, range->max);
        return true;
    }
    return std::abs(x) <= ClassDB::MAX_MAP_NUMBER;
}

std::string range_text(const std::optional<PropertyRange>& range) {
    if (!range) return fmt::format("a finite number within +-{}", ClassDB::MAX_MAP_NUMBER);
    return fmt::format("{} to {}", range->min, range->max);
}

}  // namespace

MapValueCheck ClassDB::check_map_value(const ClassInfo& info, std::string_view property, const Variant& value) const {
    const PropertyInfo* p = info.find(property);
    if (!p) return {value, {}};
    const auto& range = p->range;
    bool usable = true;
    Variant checked = value;
    if (value.is(Variant::Type::REAL)) {
        double x = value.as_real();
        usable = check_map_number(x, range);
        checked = x;
    } else if (value.is(Variant::Type::INT)) {
        double x = static_cast<double>(value.as_int());
        usable = check_map_number(x, range);
        // With a range of 0 to 1000000, -5 becomes 0 and stays an INT. Without a range the number
        // is refused or left unchanged, so `checked` needs no update.
        if (range) checked = static_cast<int64_t>(x);
    } else if (value.is(Variant::Type::VEC2) || value.is(Variant::Type::VEC2I)) {
        const Vec2 v = value.as_vec2();
        double x = v.x;
        double y = v.y;
        // Both components share one range: with 0 to 65536, (70000, 20) becomes (65536, 20). One
        // non-finite component refuses the whole vector.
        usable = check_map_number(x, range) && check_map_number(y, range);
        if (usable && range) {
            checked = value.is(Variant::Type::VEC2)
                          ? Variant(Vec2(static_cast<real_t>(x), static_cast<real_t>(y)))
                          : Variant(Vec2i(static_cast<int>(x), static_cast<int>(y)));
        }
    } else {
        return {value, {}};
    }
    if (!usable) return {std::nullopt, fmt::format("{} is not {}", value.to_string(), range_text(range))};
    // A difference means clamping moved a number; values already in range return without a problem
    // text.
    if (checked != value) {
        return {checked, fmt::format("{} is outside {}; {} is used", value.to_string(), range_text(range),
                                     checked.to_string())};
    }
    return {value, {}};
}

std::optional<Variant> ClassDB::get(const ClassInfo& info, const void* object,
                                    std::string_view property) const {
    void* target = const_cast<void*>(object);
    const PropertyInfo* p = info.find(property, target);
    if (!p) return std::nullopt;
    return p->get(target);
}

Dictionary ClassDB::get_all(const ClassInfo& info, const void* object) const {
    // Pointers convert from derived to base, so the chain is collected upward first and then read
    // backwards to put base properties ahead of derived ones.
    std::vector<std::pair<const ClassInfo*, void*>> chain;
    void* ptr = const_cast<void*>(object);
    for (const ClassInfo* c = &info; c; c = c->parent) {
        chain.emplace_back(c, ptr);
        if (!c->to_parent) break;
        ptr = c->to_parent(ptr);
    }
    Dictionary out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& p : it->first->properties) out.set(p.name, p.get(it->second));
    }
    return out;
}

bool ClassDB::warn_unregistered(const char* type_name) {
    warning("class {} has no exported properties registered", type_name);
    return false;
}

}  // namespace engine
