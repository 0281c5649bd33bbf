#include "online/UIServerBrowserSlot.hpp"

#include "engine/core/Debug.hpp"
#include "online/OnlineServices.hpp"

using namespace engine;

void UIServerBrowserSlot::SetInfo(const std::string& address, uint16_t relayPort, uint16_t) {
    ipAddress = address;
    port = relayPort;
}

void UIServerBrowserSlot::Start() {
    Debug::Log("PINGING");
    StartCoroutine(Ping());
}

Routine UIServerBrowserSlot::Ping() {
    co_await WaitUntil{[this] { return ping; }};
    const std::vector<std::string> addresses = online::OnlineLinks::Current().Resolve(ipAddress);
    if (addresses.empty()) co_return;
    const std::string ip = addresses.front();
    for (;;) {
        std::shared_ptr<online::RelayPing> p = online::OnlineLinks::Current().Ping(ip, port);
        co_await WaitForSeconds{1.f};
        // Polled by frame: a waiter holding the ping would be one more owner inside the loop.
        while (!p->done()) co_await NextFrame{};
        // A ping that got no answer leaves the last time shown.
        if (p->milliseconds() >= 0 && playersText) playersText->text = std::to_string(p->milliseconds()) + "ms";
    }
}
