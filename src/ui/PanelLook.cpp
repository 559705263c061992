#include "ui/PanelLook.h"

namespace Mirewick {

Engine::Sprite PanelLook::Sliced(const std::string& path, Engine::Vec2Int size, int border) {
    Engine::Sprite sprite(path, size);
    sprite.borders = {border, border, border, border};
    return sprite;
}

}  // namespace Mirewick
