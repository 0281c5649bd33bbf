#pragma once
// Public fields that a component offers by name, for scene wiring that names a field in text (a
// colour picker told to write "TintColor" of whatever component it is given). A class lists its
// fields in a table; nothing else of it can be reached this way.
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "engine/core/Math.hpp"

namespace engine {

class NamedFields {
public:
    /// A field, by its type.
    using Field = std::variant<Color*, float*, int*, bool*>;
    virtual ~NamedFields() = default;
    /// The field called `name`; none when the class lists no such field.
    virtual std::optional<Field> FieldNamed(std::string_view name) = 0;
};

/// One row of a class's table: FieldEntry<Car>{"Paint", &Car::Paint}.
template <class T>
struct FieldEntry {
    const char* name;
    std::variant<Color T::*, float T::*, int T::*, bool T::*> member;
};

/// The field of `object` that `table` lists under `name`.
template <class T>
std::optional<NamedFields::Field> FindField(T& object, std::span<const FieldEntry<T>> table, std::string_view name) {
    for (const FieldEntry<T>& entry : table)
        if (name == entry.name)
            return std::visit([&](auto member) { return NamedFields::Field{&(object.*member)}; }, entry.member);
    return std::nullopt;
}

}  // namespace engine
