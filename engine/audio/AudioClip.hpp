#pragma once
// Sound clips: a name and a length. Nothing is decoded or heard; the length is what tells a
// source when a clip has played out.
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0.f;  ///< seconds
};

/// The clip of that name from the content list "Sounds" (content/Sounds.json:
/// {"clips":[{"name":"Click","length":0.2}, ...]}); null, with an error line, when it is not listed.
/// The list is read once per content folder.
std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& name);

}  // namespace engine
