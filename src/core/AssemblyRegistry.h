#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Mirewick {

/// A mistake in how the scene is put together: a subsystem asked for something no earlier
/// assembly provided, or two provided the same thing.
class AssemblyError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// What the subsystems' assemblies hand one another while the scene is built: the world's
/// builder for the shop and the player data, the main interface's buttons for the panels they
/// open. Each kind is found by its type, provided once by the assembly that makes it and
/// required by the ones that come after.
///
/// It also keeps the small authored records an assembly makes for its views (a price list
/// that is no content file); they live as long as the registry, which outlives the scene.
class AssemblyRegistry {
public:
    AssemblyRegistry() = default;
    AssemblyRegistry(const AssemblyRegistry&) = delete;
    AssemblyRegistry& operator=(const AssemblyRegistry&) = delete;
    ~AssemblyRegistry();

    /// Makes `service` available to the assemblies that follow. Throws `AssemblyError` when
    /// something of that type was already provided.
    template <class T>
    T& Provide(T& service) {
        auto [it, added] = _services.emplace(std::type_index(typeid(T)), &service);
        if (!added) {
            throw AssemblyError(Twice(typeid(T)));
        }
        return service;
    }
    /// Keeps `value` and provides it.
    template <class T>
    T& ProvideKept(T value) {
        return Provide(Keep(std::make_unique<T>(std::move(value))));
    }

    /// What was provided as `T`, or null.
    template <class T>
    T* Find() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// What was provided as `T`. Throws `AssemblyError` naming the type when nothing was: the
    /// assembly that provides it runs later or not at all.
    template <class T>
    T& Require() const {
        if (T* service = Find<T>()) {
            return *service;
        }
        throw AssemblyError(Missing(typeid(T)));
    }

    /// Keeps `object` for as long as the registry lives.
    template <class T>
    T& Keep(std::unique_ptr<T> object) {
        T& kept = *object;
        _kept.emplace_back(std::shared_ptr<T>(std::move(object)));
        return kept;
    }

private:
    static std::string Twice(const std::type_info& type);
    static std::string Missing(const std::type_info& type);

    std::map<std::type_index, void*> _services;
    std::vector<std::shared_ptr<void>> _kept;
};

}  // namespace Mirewick
