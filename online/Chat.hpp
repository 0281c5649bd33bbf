#pragma once
// The in-match chat of an online driving scene: each line the server relays shows as "NAME: text"
// in the history, and one that arrives while the chat panel is closed raises the HUD's badge. The
// send button sends the typed line, blanks trimmed; a blank line is neither sent nor cleared.
// Fields set in scenes/HudContent.cpp (BuildChat).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/ui/Widgets.hpp"

class Test;

class Chat : public engine::Behaviour {
public:
    ENGINE_COMPONENT(Chat)

    /// Lines the history keeps; older ones scroll away.
    static constexpr int kMaxLines = 100;

    engine::Ref<engine::InputField> chatMessage;
    engine::Ref<engine::Text> chatHistory;
    engine::Ref<engine::Scrollbar> scrollbar;
    int chatCount = 0;  ///< lines received while the chat panel was closed

    void Awake() override;
    void OnDestroy() override;

    /// The send button.
    void OnSend();
    /// Adds a line to the history and scrolls to it two frames later.
    void AppendMessage(const std::string& message);
    /// A relayed line: the badge when the panel is closed, then "NAME: text".
    void OnMessage(Test* sender, const std::string& message);

private:
    engine::Routine ScrollDown();
    int subscription_ = 0;
};
