#pragma once

#include <cstdint>

#include "frogs/GraphsType.h"

/// The graphs a path request may use, one bit per index in the service's graph list.
struct GraphMask {
    std::uint32_t bits = 0xFFFFFFFFu;

    static constexpr GraphMask Everything() { return {0xFFFFFFFFu}; }
    static constexpr GraphMask Nothing() { return {0u}; }
    static constexpr GraphMask FromGraphIndex(int index) {
        return {index >= 0 && index < 32 ? (1u << std::uint32_t(index)) : 0u};
    }
    static constexpr GraphMask Of(GraphsType type) { return FromGraphIndex(int(type)); }

    constexpr bool Contains(int index) const {
        return index >= 0 && index < 32 && (bits & (1u << std::uint32_t(index))) != 0;
    }
    constexpr bool operator==(const GraphMask&) const = default;
};
