#include "app/runner/LineEditor.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <readline/history.h>
#include <readline/readline.h>

#include "app/runner/ScriptRunner.hpp"

namespace runner {

namespace {

LineEditor* g_editor = nullptr;

// The terminal as it was, put back by a signal that ends the program while readline holds it.
int g_terminalFd = -1;
termios g_terminal;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_continued = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_previous[std::size(kEndingSignals)];
struct sigaction g_previousResize, g_previousContinue;

constexpr int kHistoryLines = 1000;

// A room's password typed into its field is a secret: it stays out of the history file.
bool TypesASecret(const std::string& line) {
    std::vector<std::string> words;
    if (!Tokenize(line, words) || words.size() < 2 || words[0] != "type") return false;
    const std::string& path = words[1];
    const size_t slash = path.rfind('/');
    return path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "Password") == 0;
}

void RestoreAndDie(int sig) {
    if (g_terminalFd >= 0) ::tcsetattr(g_terminalFd, TCSANOW, &g_terminal);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void NoteResize(int) { g_resized = 1; }
void NoteContinue(int) { g_continued = 1; }

void HandleSignals() {
    struct sigaction a {};
    sigemptyset(&a.sa_mask);
    a.sa_handler = RestoreAndDie;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &a, &g_previous[i]);
    a.sa_handler = NoteResize;
    a.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &a, &g_previousResize);
    a.sa_handler = NoteContinue;
    sigaction(SIGCONT, &a, &g_previousContinue);
}

void RestoreSignals() {
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    sigaction(SIGWINCH, &g_previousResize, nullptr);
    sigaction(SIGCONT, &g_previousContinue, nullptr);
}

// A copy readline may free.
char* Owned(const std::string& s) { return ::strdup(s.c_str()); }

// The longest start that every word shares.
std::string CommonStart(const std::vector<std::string>& words) {
    std::string common = words.front();
    for (const std::string& w : words) {
        size_t n = 0;
        while (n < common.size() && n < w.size() && common[n] == w[n]) ++n;
        common.resize(n);
    }
    return common;
}

}  // namespace

LineEditor::LineEditor(int fd, const std::string& prompt, std::string historyFile, Complete complete, TakeLine take)
    : prompt_(prompt), history_(std::move(historyFile)), complete_(std::move(complete)), take_(std::move(take)) {
    g_editor = this;
    g_terminalFd = fd;
    ::tcgetattr(fd, &g_terminal);
    rl_instream = ::fdopen(::dup(fd), "r");
    // The prompt goes to the terminal even when the answers go to a file.
    rl_outstream = ::isatty(STDOUT_FILENO) || !::isatty(STDERR_FILENO) ? stdout : stderr;
    rl_readline_name = "quellmark";
    rl_catch_signals = 0;
    rl_catch_sigwinch = 0;
    rl_completer_word_break_characters = const_cast<char*>(" \t");
    rl_completer_quote_characters = "\"";
    rl_attempted_completion_function = OnComplete;
    using_history();
    if (!history_.empty()) ::read_history(history_.c_str());
    HandleSignals();
    rl_callback_handler_install(prompt_.c_str(), OnLine);
}

LineEditor::~LineEditor() {
    Close();
    if (!history_.empty()) ::history_truncate_file(history_.c_str(), kHistoryLines);
    clear_history();
    rl_attempted_completion_function = nullptr;
    if (rl_instream) std::fclose(rl_instream);
    rl_instream = nullptr;
    RestoreSignals();
    g_terminalFd = -1;
    g_editor = nullptr;
}

void LineEditor::Close() {
    if (!open_) return;
    open_ = false;
    rl_callback_handler_remove();
    rl_deprep_terminal();  // taken again for the line that ran (OnLine)
}

void LineEditor::Read() {
    if (!open_) return;
    Tick();
    rl_callback_read_char();
}

void LineEditor::Tick() {
    if (!open_) return;
    if (g_continued) {
        // The shell set the terminal its own way while the program was stopped.
        g_continued = 0;
        rl_deprep_terminal();
        rl_prep_terminal(1);
        rl_forced_update_display();
    }
    if (g_resized) {
        g_resized = 0;
        rl_resize_terminal();
    }
    Reveal();
}

void LineEditor::Hide() {
    if (!open_ || running_ || hidden_) return;
    rl_clear_visible_line();
    std::fflush(rl_outstream);
    hidden_ = true;
}

void LineEditor::Reveal() {
    if (!hidden_) return;
    hidden_ = false;
    rl_on_new_line();
    rl_redisplay();
}

void LineEditor::OnLine(char* line) {
    LineEditor& self = *g_editor;
    if (!line) {
        std::fputc('\n', rl_outstream);  // the shell's prompt starts on a line of its own
        self.Close();
        self.take_(nullptr);
        return;
    }
    const std::string text = line;
    std::free(line);
    const HIST_ENTRY* last = history_length > 0 ? history_get(history_base + history_length - 1) : nullptr;
    if (!text.empty() && (!last || text != last->line) && !TypesASecret(text)) {
        add_history(text.c_str());
        if (!self.history_.empty()) {
            // Appended at once, so that a session that is killed keeps what was typed.
            if (int f = ::open(self.history_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600); f >= 0) ::close(f);
            ::append_history(1, self.history_.c_str());
        }
    }
    self.running_ = true;
    // Keys typed while the line runs wait for the next prompt, rather than the terminal echoing
    // them into the answers and taking Ctrl-D for itself.
    rl_prep_terminal(1);
    const bool goOn = self.take_(&text);
    self.running_ = false;
    if (!goOn) self.Close();
}

char** LineEditor::OnComplete(const char* text, int start, int) {
    rl_attempted_completion_over = 1;  // never the names of files
    const bool quoted = rl_completion_quote_character == '"';
    std::string head(rl_line_buffer, static_cast<size_t>(start));
    if (quoted && !head.empty() && head.back() == '"') head.pop_back();
    std::vector<std::string> before;
    if (!Tokenize(head, before)) return nullptr;
    const std::vector<std::string> words = g_editor->complete_(before, text);
    if (words.empty()) return nullptr;
    // A word with a space goes in quotes: an open quote while it is not whole, both once it is.
    std::string common = CommonStart(words);
    if (!quoted && common.find(' ') != std::string::npos) common = "\"" + common + (words.size() == 1 ? "\"" : "");
    char** matches = static_cast<char**>(std::calloc(words.size() + 2, sizeof(char*)));
    matches[0] = Owned(common);
    if (words.size() > 1)
        for (size_t i = 0; i < words.size(); ++i) matches[i + 1] = Owned(words[i]);
    return matches;
}

}  // namespace runner
