/*
 * Turns the player's public or private choice into the network manager's IsPublicRoom flag, which
 * CreateRoom reads later, and shows or hides the password and share groups to match. Start goes
 * through SetPublic, so the flag and the widgets agree from the beginning. Both share actions read
 * the two input fields when they are called and hand over the same message.
 */
#include "online/ToggleManager.hpp"

#include "core/PrefKeys.hpp"
#include "engine/services/Share.hpp"
#include "garage/GarageUI.hpp"

using namespace engine;

namespace {

std::string TextOf(const Ref<InputField>& field) { return field ? field->text() : std::string(); }

void Show(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

std::string ToggleManager::ShareText(const std::string& room, const std::string& pass) {
    return "Room Name: \n" + room + "\nPASS : \n" + pass + " \nPlay with me at Quellmark!";
}

void ToggleManager::Start() { SetPublic(); }

VornickNetworkManager* ToggleManager::Network() {
    GarageUI* garage = GarageUI::instance.get();
    return garage ? garage->vornickNetworkManager.get() : nullptr;
}

void ToggleManager::Tint(const Color& privateColor, const Color& publicColor) {
    if (Image* image = Private ? Private->GetComponent<Image>() : nullptr) image->color = privateColor;
    if (Image* image = Public ? Public->GetComponent<Image>() : nullptr) image->color = publicColor;
}

void ToggleManager::SetPublic() {
    // The network manager outlives the garage: a room chosen private on an earlier visit must not
    // make this one private while the creator shows PUBLIC.
    if (VornickNetworkManager* network = Network()) network->IsPublicRoom = true;
    // Refills the name on each switch back to public, replacing what was typed there; SetPrivate
    // leaves the field alone.
    if (Room) Room->SetText(PrefKeys::PlayerName.Get());
    Show(PrivateGo, false);
    // The side just chosen gets OffColor and the other one OnColor: with the header's defaults,
    // Public turns grey and Private white.
    Tint(OnColor, OffColor);
    Show(ShareRoomDetails, false);
}

void ToggleManager::SetPrivate() {
    if (VornickNetworkManager* network = Network()) network->IsPublicRoom = false;
    Show(PrivateGo, true);
    Tint(OffColor, OnColor);
    Show(ShareRoomDetails, true);
}

void ToggleManager::ShareRoomDetailsNow() { NativeShare::ShareText(ShareText(TextOf(Room), TextOf(Pass)), ""); }

void ToggleManager::CopyToClipBoard() {
    if (GarageUI* garage = GarageUI::instance.get()) garage->ShowNotification("COPIED TO CLIPBOARD");
    Clipboard::SetText(ShareText(TextOf(Room), TextOf(Pass)));
}
