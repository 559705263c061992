#pragma once

#include <string>
#include <typeinfo>

namespace Mirewick {

/// A class's name as written in code (`Mirewick::World::MapObjectBuilder`), for messages about
/// mistakes in how the game is put together.
class TypeName {
public:
    TypeName() = delete;

    static std::string Of(const std::type_info& type);
    template <class T>
    static std::string Of() {
        return Of(typeid(T));
    }
};

}  // namespace Mirewick
