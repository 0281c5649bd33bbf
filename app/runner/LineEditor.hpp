#pragma once
// A line editor on a terminal (GNU readline in its callback mode, so that the game's frames go on
// while a person types): a prompt, editing, history kept in a file, and completion. One at a time.
#include <functional>
#include <string>
#include <vector>

namespace runner {

class LineEditor {
public:
    /// The words that can complete `partial`, typed after the words `before`.
    using Complete =
        std::function<std::vector<std::string>(const std::vector<std::string>& before, const std::string& partial)>;
    /// A finished line, or null at the end of the input; false to stop taking lines.
    using TakeLine = std::function<bool(const std::string* line)>;

    /// Takes the terminal on `fd` and shows `prompt`; the history is read from, and each line is
    /// added to, `historyFile` (none when empty).
    LineEditor(int fd, const std::string& prompt, std::string historyFile, Complete complete, TakeLine take);
    /// Gives the terminal back as it was.
    ~LineEditor();
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    /// Reads what the terminal sent; call when `fd` is readable. A finished line goes to `take`.
    void Read();
    /// True until the input ended or `take` said to stop.
    bool open() const { return open_; }
    /// Takes the line being typed off the screen, so that other output can be printed; Tick puts
    /// it back. Nothing to do while a line is being run.
    void Hide();
    /// Call every frame: puts a hidden line back and follows a resized or stopped terminal.
    void Tick();

private:
    static void OnLine(char* line);
    static char** OnComplete(const char* text, int start, int end);
    void Close();
    void Reveal();

    std::string prompt_;
    std::string history_;
    Complete complete_;
    TakeLine take_;
    bool open_ = true;
    bool running_ = false;  ///< a finished line is being run: the prompt is not on the screen
    bool hidden_ = false;
};

}  // namespace runner
