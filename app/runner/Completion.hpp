#pragma once
// What can complete the word being typed on a command line: the runner's command names, then what
// the command's usage line names at that place. The line editor and any other command line ask here.
#include <string>
#include <string_view>
#include <vector>

namespace runner {

/// The words that can stand for `partial`, the word being typed after the words `before`: a
/// command name first; then, by the command's usage, PATH one of `paths`, KEY a key name, COMMAND a
/// command name, and "down|up" either word. Each starts with `partial`; none for a free text.
std::vector<std::string> Completions(const std::vector<std::string>& before, std::string_view partial,
                                     const std::vector<std::string>& paths);

}  // namespace runner
