/*
 * Hands the id of a map button to the live catalogue, and without one logs an error and stores
 * nothing.
 */
#include "levels/MapChooseScript.hpp"

#include "engine/core/Debug.hpp"
#include "levels/LevelScript.hpp"

void MapChooseScript::OnlineMapChoose(int id) {
    LevelScript* catalogue = LevelScript::Instance();
    if (!catalogue) {
        engine::Debug::LogError("MapChooseScript: no level catalogue exists");
        return;
    }
    catalogue->SetRandomLevelOnlineByMap(id);
}
