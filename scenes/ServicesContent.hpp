#pragma once
// The persistent service objects of the first scene: the music controller with its audio sources,
// the ads, analytics and notification managers. Call it from the first scene's builder; a second
// call makes copies that remove themselves when they wake.

namespace scenes {

void BuildPersistentServices();

}  // namespace scenes
