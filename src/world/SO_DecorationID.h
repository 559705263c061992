#pragma once

#include <string>

#include "core/SO_ID.h"

namespace Mirewick {

/// The identity of a decoration variant and the name the player sees for it.
class SO_DecorationID : public SO_ID {
public:
    SO_DecorationID() = default;
    SO_DecorationID(std::string id, std::string decorationName)
        : SO_ID(std::move(id)), DecorationName(std::move(decorationName)) {}

    std::string DecorationName;
};

}  // namespace Mirewick
