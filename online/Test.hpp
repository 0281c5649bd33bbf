#pragma once
// The networked component on each online player's car, through which every peer finds the
// players: name, country, rank, car, the host's level and map and the lobby's ready flag travel as
// synchronised variables; chat lines and the owner's light intensities are relayed; the owner's
// wheel rotation reaches the other copies; a name tag hangs over the car. Outside the lobby it
// hands the owner's car to the vehicle kit, first without control, then, once the level loader's
// start routine has run, with it.
//
// The server checks what an owner sends: the name is cleaned and cut, the country must be a code
// of the country file (else "us"), car, level and map must be in their catalogues, the set-up is
// taken once, chat lines are cut and limited in rate, light states must be finite and in range.
// Fields set in scenes/OnlineCars.cpp (AddNetworkedPlayer).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/NetworkBehaviour.hpp"
#include "engine/net/RateLimit.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/vehicle/CarController.hpp"

class Test;

/// A class-wide event: each relayed chat line with the car that sent it.
class ChatLineEvent {
public:
    using Handler = std::function<void(Test* sender, const std::string& message)>;
    /// Adds a handler; the number it returns removes it again.
    int Add(Handler h) {
        handlers_.emplace_back(++last_, std::move(h));
        return last_;
    }
    void Remove(int token) {
        std::erase_if(handlers_, [token](const auto& e) { return e.first == token; });
    }
    void Invoke(Test* sender, const std::string& message) {
        auto copy = handlers_;
        for (auto& [token, h] : copy) h(sender, message);
    }
    size_t count() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int last_ = 0;
};

class Test : public engine::net::NetworkBehaviour {
public:
    ENGINE_COMPONENT(Test)

    /// Longest chat line relayed, in characters.
    static constexpr size_t kMaxChatChars = 120;

    engine::Ref<engine::CarController> carController;  ///< the car's own controller
    engine::Ref<engine::Transform> nameTransform;      ///< the name tag, turned to the camera
    engine::Ref<engine::TextMesh> playerNameText;      ///< the name tag's text

    // Synchronised, in wire order.
    std::string playerName;   ///< as stored in "PlayerName"
    std::string countryName;  ///< lower-case country code
    bool isReady = false;     ///< pressed ready in the lobby
    int32_t playerLevel = 0;  ///< the player's rank
    int32_t carId = 0;        ///< car index
    int32_t LevelIDSync = 0;  ///< the sender's "currentLevel"
    int32_t MapIDSync = 0;    ///< the sender's "MapId"

    std::array<engine::Ref<engine::Transform>, 4> wheelPivots;      ///< the visible wheels, re-chosen 5 s after start
    std::array<engine::Ref<engine::Transform>, 4> invisiblePivots;  ///< carried to the other copies by the car's pose
    bool registered = false;                                        ///< the owner's car was handed to the vehicle kit
    /// Each relayed chat line, on every client.
    inline static ChatLineEvent OnMessage;
    /// The car's lights; entries 0 and 1 are smoothed on the other copies. A lens flare among a
    /// light's children gives the brightness sent beside the intensity.
    std::vector<engine::Ref<engine::Light>> lights;
    float lastRecievedLightOneIntensity = 0.f, lastRecievedLightTwoIntensity = 0.f;
    bool IsVsCarScene = false;  ///< the active scene is the lobby "VsCarsScene"
    bool isFreeRide = false;    ///< "FreeRideMode" was 1 when the car started

    const engine::net::NetClass& NetDescription() const override;
    const engine::MethodTable* GetMethodTable() const override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void OnNameChange(std::string oldValue, std::string newValue);
    void OnSetupLevel(int32_t oldValue, int32_t newValue);
    void OnSetupMap(int32_t oldValue, int32_t newValue);

    void CmdSetup(std::string name, std::string country, int32_t level, int32_t car, int32_t levelId,
                  int32_t mapIDSync);
    void CmdReady();
    void CmdSend(std::string message);
    void RpcReceive(std::string message);
    void CmdSetLightState(int32_t index, float intensity, float brightness);
    void RpcSetLightState(int32_t index, float intensity, float brightness);

    /// Started by a delayed call by name: readies the owner once the other player's car exists.
    void Ready();
    engine::Routine Internal_Ready();
    engine::Routine Internal_RegisterCar();
    engine::Routine Internal_SetTyres();

    /// The scene's player cars, by network id.
    static std::vector<Test*> ByNetId();
    /// The brightness of light `i`: the scale of the lens flare among its children, else 0.
    float BrightnessOf(size_t i) const;

private:
    int PlayersNeeded() const { return isFreeRide ? 1 : 2; }
    bool setupTaken_ = false;  // server: the first set-up was taken
    engine::net::RateLimit chatLimit_{1.f, 5.f};
    engine::net::RateLimit lightLimit_{0.f, 0.f};  // sized to the lights on first use
};
