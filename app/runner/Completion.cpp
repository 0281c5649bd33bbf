#include "app/runner/Completion.hpp"

#include <algorithm>

#include "app/runner/ScriptRunner.hpp"
#include "engine/input/Input.hpp"

namespace runner {

namespace {

std::vector<std::string_view> Split(std::string_view text, std::string_view by) {
    std::vector<std::string_view> parts;
    for (size_t at; (at = text.find(by)) != std::string_view::npos; text.remove_prefix(at + by.size()))
        parts.push_back(text.substr(0, at));
    parts.push_back(text);
    return parts;
}

// A usage word without the brackets of an optional one: "[PATH]" -> "PATH".
std::string_view Bare(std::string_view word) {
    if (word.size() >= 2 && word.front() == '[' && word.back() == ']') return word.substr(1, word.size() - 2);
    return word;
}

// A word in capitals stands for a value; any other word is itself, or one of its |-choices.
bool IsPlaceholder(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool Fits(std::string_view usageWord, const std::string& typed) {
    if (IsPlaceholder(usageWord)) return true;
    for (std::string_view choice : Split(usageWord, "|"))
        if (choice == typed) return true;
    return false;
}

// What the usage word stands for, as the words a person may type there.
std::vector<std::string> Offered(std::string_view usageWord, const std::vector<std::string>& paths) {
    std::vector<std::string> words;
    if (usageWord == "PATH") return paths;
    if (usageWord == "KEY")
        for (std::string_view key : engine::KeyNames()) words.emplace_back(key);
    else if (usageWord == "COMMAND")
        for (const CommandInfo& c : Commands()) words.emplace_back(c.name);
    else if (!IsPlaceholder(usageWord))
        for (std::string_view choice : Split(usageWord, "|")) words.emplace_back(choice);
    return words;
}

}  // namespace

std::vector<std::string> Completions(const std::vector<std::string>& before, std::string_view partial,
                                     const std::vector<std::string>& paths) {
    std::vector<std::string> offered;
    const std::vector<CommandInfo> commands = Commands();
    if (before.empty()) {
        for (const CommandInfo& c : commands) offered.emplace_back(c.name);
    } else {
        const auto c =
            std::find_if(commands.begin(), commands.end(), [&](const CommandInfo& c) { return c.name == before[0]; });
        if (c == commands.end()) return {};
        // Each form of the usage ("touch down [PATH] | touch up") that the words so far fit.
        for (std::string_view form : Split(c->usage, " | ")) {
            const std::vector<std::string_view> words = Split(form, " ");
            if (words.size() <= before.size()) continue;
            bool fits = true;
            for (size_t i = 1; i < before.size() && fits; ++i) fits = Fits(Bare(words[i]), before[i]);
            if (!fits) continue;
            for (std::string& word : Offered(Bare(words[before.size()]), paths))
                if (std::find(offered.begin(), offered.end(), word) == offered.end())
                    offered.push_back(std::move(word));
        }
    }
    std::erase_if(offered, [&](const std::string& word) { return word.compare(0, partial.size(), partial) != 0; });
    return offered;
}

}  // namespace runner
