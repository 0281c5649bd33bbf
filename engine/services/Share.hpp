#pragma once
// The phone's native text-sharing sheet and the system clipboard, as local stand-ins: what is
// shared or copied is kept in memory for tests to read. The log says only that a text went and
// how long it was, since a shared room text carries the room's password.
#include <string>
#include <vector>

namespace engine {

class NativeShare {
public:
    struct Shared {
        std::string text;
        std::string subject;
    };
    /// Opens the sharing sheet with `text` (and `subject` where the target takes one).
    static void ShareText(const std::string& text, const std::string& subject);
    /// What was shared, oldest first.
    static const std::vector<Shared>& History();
    static void Clear();
};

class Clipboard {
public:
    static void SetText(const std::string& text);
    /// What the clipboard holds (empty at start).
    static const std::string& GetText();
};

}  // namespace engine
