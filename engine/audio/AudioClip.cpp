/*
 * Looks clips up by name in a map filled from the sound list on first use. The map is refilled
 * when the content root differs from the one it was read from. Callers share ownership of a clip,
 * so one they hold outlives a refill.
 */
#include "engine/audio/AudioClip.hpp"

#include <map>
#include <vector>

#include "engine/core/Debug.hpp"
#include "engine/resources/JsonRecord.hpp"
#include "engine/resources/Resources.hpp"

namespace engine {
namespace {

struct ClipRecord {
    std::string name;
    float length = 0.f;
};
QM_JSON_RECORD(ClipRecord, name, length)

struct SoundList {
    std::vector<ClipRecord> clips;
};
QM_JSON_RECORD(SoundList, clips)

struct Cache {
    std::string root;
    bool loaded = false;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
};

Cache& ClipCache() {
    static Cache cache;
    return cache;
}

void Fill(Cache& cache) {
    cache.clips.clear();
    cache.root = Resources::ContentRoot();
    // Marked as loaded before the read, so a missing or broken list is not read again at every
    // lookup; names then come out as not listed.
    cache.loaded = true;
    auto text = Resources::LoadText("Sounds");
    SoundList list;
    std::string error;
    if (!text || !FromJsonText(*text, list, &error)) {
        Debug::LogError("Audio: cannot read the sound list \"Sounds\"" + (error.empty() ? "" : ": " + error));
        return;
    }
    // A repeated name keeps its last entry, and a negative length becomes 0.
    for (const auto& c : list.clips)
        cache.clips[c.name] = std::make_shared<const AudioClip>(AudioClip{c.name, c.length > 0.f ? c.length : 0.f});
}

}  // namespace

std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& name) {
    Cache& cache = ClipCache();
    if (!cache.loaded || cache.root != Resources::ContentRoot()) Fill(cache);
    auto it = cache.clips.find(name);
    if (it != cache.clips.end()) return it->second;
    Debug::LogError("Audio: no clip named \"" + name + "\" in the sound list");
    return nullptr;
}

}  // namespace engine
