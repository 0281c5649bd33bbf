/*
 * Shows incoming chat messages and sends the player's own. OnSend only passes the trimmed text to
 * the local player; the history grows solely through the Test::OnMessage subscription, which lasts
 * from Awake to OnDestroy. Messages arriving while the chat panel is closed are counted, and one
 * arriving while it is open resets the count.
 */
#include "online/Chat.hpp"

#include "engine/core/GameObject.hpp"
#include "levels/CanvasManager.hpp"
#include "online/GameManager.hpp"
#include "online/PlayerText.hpp"
#include "online/Test.hpp"

using namespace engine;

void Chat::Awake() {
    // The callback holds a Ref and tests it, so a message does not reach a chat that is gone.
    Ref<Chat> self(this);
    subscription_ = Test::OnMessage.Add([self](Test* sender, const std::string& message) {
        if (self) self->OnMessage(sender, message);
    });
}

void Chat::OnDestroy() { Test::OnMessage.Remove(subscription_); }

void Chat::OnMessage(Test* sender, const std::string& message) {
    CanvasManager* hud = CanvasManager::instance.get();
    if (hud && hud->ChatGo && hud->ChatGo->activeSelf()) {
        chatCount = 0;
    } else {
        ++chatCount;
        if (hud) hud->SetChatCount();
    }
    AppendMessage((sender ? online::CleanText(sender->playerName) : std::string()) + ": " + message);
}

void Chat::AppendMessage(const std::string& message) {
    if (!chatHistory) return;
    std::string history = chatHistory->text + message + "\n";
    int lines = 0;
    // Every entry ends in a newline, so newlines count the lines; two more than kMaxLines cut the
    // two oldest lines.
    for (char c : history) lines += c == '\n';
    while (lines-- > kMaxLines) history.erase(0, history.find('\n') + 1);
    chatHistory->text = std::move(history);
    if (gameObject()->activeInHierarchy()) StartCoroutine(ScrollDown());
}

Routine Chat::ScrollDown() {
    // Waits two frames so that the scrollbar is set after the frame in which the text changed.
    co_await NextFrame{};
    co_await NextFrame{};
    if (scrollbar) scrollbar->SetValue(0.f);
}

void Chat::OnSend() {
    if (!chatMessage) return;
    const std::string text(online::Trim(chatMessage->text()));
    if (text.empty()) return;
    GameManager* match = GameManager::Singleton.get();
    if (match && match->localPlayer) match->localPlayer->CmdSend(text);
    chatMessage->SetText("");
}
