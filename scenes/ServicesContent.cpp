/*
 * Creates the service objects for music, ads, analytics and notifications, each on a root object
 * of its own. Only the music controller needs set-up: every sound gets a child object with a
 * single AudioSource, and the controller holds Refs to those children. With separate sources, each
 * sound keeps its own volume and loop setting and one can play over another.
 */
#include "scenes/ServicesContent.hpp"

#include <string>

#include "core/AdsManager.hpp"
#include "core/AnalyticsManager.hpp"
#include "core/MusicController.hpp"
#include "core/NotificationManager.hpp"
#include "engine/audio/AudioSource.hpp"

using namespace engine;

namespace scenes {

namespace {

/// A child of `parent` holding one audio source with the named clip.
Ref<GameObject> Source(GameObject* parent, const std::string& clip, float volume, bool loop = false) {
    // The clip's name is also the object's name, so "Click" gives a child called "Click" that
    // holds the clip "Click".
    GameObject* go = GameObject::Create(clip, parent->transform());
    auto* s = go->AddComponent<AudioSource>();
    s->clip = LoadAudioClip(clip);
    s->SetVolume(volume);
    s->loop = loop;
    return go;
}

void BuildMusicController() {
    GameObject* root = GameObject::Create("MusicController");
    // Components wake as they are added to a live scene, so the sources come first.
    MusicController m;
    // The tracks loop and start at volume 0, so one stays silent until its volume is raised. Their
    // order fixes the indices: the garage track is 0 and the level tracks are 1 and 2.
    for (const char* track : {"GarageMusic", "LevelMusic1", "LevelMusic2"})
        m._backGroundMusic.push_back(Source(root, track, 0.f, true));
    m._Click = Source(root, "Click", 1.f);
    m._Win = Source(root, "Win", 1.f);
    m._Lose = Source(root, "Lose", 1.f);
    m._Applause = Source(root, "Applause", 1.f);
    m._three = Source(root, "Three", 1.f);
    m._two = Source(root, "Two", 1.f);
    m._one = Source(root, "One", 1.f);
    m._go = Source(root, "Go", 1.f);
    m._paint = Source(root, "Paint", 1.f);
    m._rims = Source(root, "Rims", 1.f);
    m._photo = Source(root, "Photo", 1.f);
    m._final = Source(root, "Final", 1.f);
    m._tireSfx = Source(root, "TireSfx", 1.f);
    m._buy = Source(root, "Buy", 1.f);
    m._buyFail = Source(root, "BuyFail", 1.f);
    m._Achievement = Source(root, "Achievement", 1.f);
    m._UIOpen = Source(root, "UIOpen", 0.8f);
    m._UIClose = Source(root, "UIClose", 0.8f);
    m._Reward = Source(root, "Reward", 1.f);
    m._Click2 = Source(root, "Click2", 1.f);
    m._repair = Source(root, "Repair", 1.f);
    m._spawnCar = Source(root, "SpawnCar", 1.f);
    m._powerOn = Source(root, "PowerOn", 1.f);
    m._FinalRace = Source(root, "FinalRace", 1.f);
    m._Lights = Source(root, "Lights", 1.f);
    m._Engine = Source(root, "Engine", 1.f);
    m._Notification = Source(root, "Notification", 1.f);
    m._Camera = Source(root, "Camera", 1.f);
    // Apart from the music tracks this is the only looping source, so once started it goes on
    // until it is stopped.
    m._RewardLoop = Source(root, "RewardLoop", 0.7f, true);
    m._ChatMSG = Source(root, "ChatMSG", 1.f);
    // Every Ref must be set on m above this line, because the component wakes with what it is
    // given here.
    root->AddComponent<MusicController>(m);
}

}  // namespace

void BuildPersistentServices() {
    BuildMusicController();
    GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
}

}  // namespace scenes
