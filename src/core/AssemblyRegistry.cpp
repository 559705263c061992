#include "core/AssemblyRegistry.h"

#include "core/TypeName.h"

namespace Mirewick {

AssemblyRegistry::~AssemblyRegistry() {
    // What was kept last may refer to what was kept before it.
    while (!_kept.empty()) {
        _kept.pop_back();
    }
}

std::string AssemblyRegistry::Twice(const std::type_info& type) {
    return TypeName::Of(type) + " is provided twice while the scene is assembled";
}

std::string AssemblyRegistry::Missing(const std::type_info& type) {
    return TypeName::Of(type) +
           " is needed while the scene is assembled, but no assembly before this one provides it";
}

}  // namespace Mirewick
