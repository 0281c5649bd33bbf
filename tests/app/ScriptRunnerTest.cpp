/*
 * Runs short scripts through a ScriptRunner against a small menu scene and checks the result code,
 * the printed text and the effect on the widgets. The fixture owns the engine, the two output
 * streams and the runner, and its Run empties the streams first, so a test reads what the latest
 * run printed. Widgets, held keys and the finger keep their state from one run to the next within
 * a fixture. The tests tell two kinds of failure apart: kFailed when a check does not hold or a
 * widget is locked, kBadScript when a line is malformed or names an unsuitable target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/runner/Completion.hpp"
#include "app/runner/ScriptRunner.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/TextMesh.hpp"
#include "engine/ui/ColorPicker.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "scenes/UiBuild.hpp"

using namespace engine;
using runner::ScriptRunner;

namespace {

// The order of the members matters, as they are constructed from top to bottom: the runner takes
// references to the engine and the streams, so those come first. The lambdas capture `this`, so a
// fixture must stay where it was built.
struct Fixture {
    int clicks = 0;
    std::vector<std::string> keys;
    // Each object stands for one case: a visible text, a button that counts its clicks, a locked
    // button, an inactive label and a fully transparent group.
    Engine engine{{{"Menu", [this](Scene&) {
                        GameObject* c = ui::Canvas("Canvas");
                        ui::Label(c->transform(), "Title", "HELLO WORLD");
                        ui::PushButton(c->transform(), "Play Button", "PLAY", [this] { ++clicks; });
                        ui::PushButton(c->transform(), "Locked", "NO")->interactable = false;
                        ui::Label(c->transform(), "Hidden", "SECRET")->gameObject()->SetActive(false);
                        GameObject::Create("Fade", c->transform())->AddComponent<CanvasGroup>()->alpha = 0.f;
                    }}}};
    std::ostringstream out, err;
    ScriptRunner runner{engine,
                        out,
                        err,
                        {[this](const std::string& k, bool d) {
                             // The key is noted before Input::SetKey is asked, and the answer of
                             // SetKey goes back to the runner.
                             keys.push_back(k + (d ? "+" : "-"));
                             return Input::SetKey(k, d);
                         },
                         {},
                         {}}};
    // Booting waits for the constructor's body, when all members exist; scene 0 is the Menu above.
    Fixture() { engine.Boot(0); }
    /// Runs `script`; `out` and `err` hold what this run printed.
    int Run(const std::string& script) {
        // Without this, text from an earlier run could satisfy or spoil a later check.
        out.str("");
        err.str("");
        std::istringstream in(script);
        return runner.Run(in, "t.qms");
    }
};

}  // namespace

// The whole output is compared, so this also proves what is left out: the inactive label, the
// group at alpha 0 and the buttons' own "Text" children.
TEST(ScriptRunner, ShowListsVisibleTextsAndButtonsByPath) {
    Fixture f;
    EXPECT_EQ(f.Run("show\n"), runner::kOk);
    EXPECT_EQ(f.out.str(),
              "scene: Menu\n"
              "  text   Canvas/Title \"HELLO WORLD\"\n"
              "  button Canvas/Play Button \"PLAY\"\n"
              "  button Canvas/Locked \"NO\" (locked)\n");
    f.out.str("");
    // Once its alpha is above zero the group is listed, with the value.
    GameObject::Find("Canvas/Fade")->GetComponent<CanvasGroup>()->alpha = 0.25f;
    EXPECT_EQ(f.Run("show\n"), runner::kOk);
    EXPECT_NE(f.out.str().find("  fade   Canvas/Fade 0.25\n"), std::string::npos) << f.out.str();
}

// The last line has no valid target and would end the run with kBadScript, so kOk shows that quit
// stops the script before it. The comment and the blank line are skipped, and the expected text
// needs no quotes despite its space.
TEST(ScriptRunner, ClicksExpectationsAndKeys) {
    Fixture f;
    EXPECT_EQ(f.Run("# comment\n\nclick \"Canvas/Play Button\"\nexpect Canvas/Title HELLO WORLD\n"
                    "key down UpArrow\nframes 2\nkey up UpArrow\nquit\nclick nothing\n"),
              runner::kOk);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.keys, (std::vector<std::string>{"UpArrow+", "UpArrow-"}));
}

TEST(ScriptRunner, FailedExpectationAndRefusedClickFailTheRun) {
    {
        Fixture f;
        EXPECT_EQ(f.Run("expect Canvas/Title \"GOODBYE\"\n"), runner::kFailed);
        EXPECT_NE(f.err.str().find("t.qms:1: expect Canvas/Title: wanted \"GOODBYE\", got \"HELLO WORLD\""),
                  std::string::npos);
    }
    // A locked button is a valid target that refuses, hence kFailed; a click on a plain text gives
    // kBadScript in the table of bad lines below.
    Fixture g;
    EXPECT_EQ(g.Run("click Canvas/Locked\n"), runner::kFailed);
}

// Calls the runner directly with a new stream each time, to show that the finger stays down
// between two runs. The click is counted when the finger lifts, not when it lands.
TEST(ScriptRunner, ATouchOnAButtonHoldsItUntilTheFingerLifts) {
    Fixture f;
    auto* play = GameObject::Find("Canvas/Play Button")->GetComponent<Button>();
    std::istringstream down("touch down \"Canvas/Play Button\"\nframes 2\n");
    EXPECT_EQ(f.runner.Run(down, "t.qms"), runner::kOk);
    EXPECT_TRUE(play->held());
    EXPECT_EQ(f.clicks, 0);
    std::istringstream up("touch up\n");
    EXPECT_EQ(f.runner.Run(up, "t.qms"), runner::kOk);
    EXPECT_FALSE(play->held());
    EXPECT_EQ(f.clicks, 1) << "lifting the finger completes the tap";
    std::istringstream locked("touch down Canvas/Locked\n");
    EXPECT_EQ(f.runner.Run(locked, "t.qms"), runner::kFailed);
}

// With false as the third argument the run goes on after a fault and still returns kOk; the fault
// is reported under the stream's name and line number.
TEST(ScriptRunner, TypedCommandsGoOnAfterABadLine) {
    Fixture f;
    std::istringstream in("jump\nclick \"Canvas/Play Button\"\n");
    EXPECT_EQ(f.runner.Run(in, "stdin", false), runner::kOk);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_NE(f.err.str().find("stdin:1: unknown command \"jump\""), std::string::npos);
}

TEST(ScriptRunner, BadLinesStopWithFileLineAndReason) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Messages are matched as parts of the error output. Where a valid line comes first, the
    // expected line number is 2. The range check of drag is reached only with a finger down, which
    // is why that case begins with a touch while "drag 0.5" alone fails earlier.
    for (const Case& c :
         {Case{"frames 1\njump 3\n", "t.qms:2: unknown command \"jump\""}, Case{"frames\n", "t.qms:1: usage: frames N"},
          Case{"frames -3\n", "t.qms:1: frames wants a whole number"},
          Case{"seconds x\n", "t.qms:1: seconds wants a number"},
          Case{"click Canvas/Nope\n", "t.qms:1: no active object at \"Canvas/Nope\""},
          Case{"expect Canvas/Hidden SECRET\n", "t.qms:1: no active object"},
          Case{"click Canvas/Title\n", "is not a button"}, Case{"key sideways A\n", "key wants down or up"},
          Case{"key down Nokey\n", "no key is called \"Nokey\""},
          Case{"touch up Canvas/Title\n", "usage: touch down [PATH] | touch up"},
          Case{"touch down Canvas/Title\n", "is not a button"}, Case{"drag 0.5\n", "drag needs a finger down"},
          Case{"touch down\ndrag 1.5\n", "t.qms:2: drag wants a fraction"},
          Case{"slide Canvas/Title 1\n", "is not a slider or a scrollbar"},
          Case{"show \"open\n", "a quote is not closed"}}) {
        // A new fixture for each case keeps a finger left down by one script from changing the
        // next.
        Fixture f;
        EXPECT_EQ(f.Run(c.script), runner::kBadScript) << c.script;
        EXPECT_NE(f.err.str().find(c.message), std::string::npos) << f.err.str();
    }
}

TEST(ScriptRunner, TypeFillsAFieldAndHiddenPassesOnlyWhenNothingShows) {
    Fixture f;
    Transform* canvas = GameObject::Find("Canvas")->transform();
    // The limit of 6 cuts "mike the driver" to "mike t", the space being the fifth character.
    InputField* name = ui::Field(canvas, "Name", 6);
    ui::Field(canvas, "Frozen")->interactable = false;
    // Gives the transparent group a text, so that "hidden Canvas/Fade" passes because of the alpha
    // and not because the group is empty.
    ui::Label(GameObject::Find("Canvas/Fade")->transform(), "Behind", "FADED");
    EXPECT_EQ(f.Run("type Canvas/Name mike the driver\nexpect Canvas/Name \"mike t\"\nhidden Canvas/Hidden\n"
                    "hidden Canvas/Fade\nhidden Canvas/Nowhere\nshow\n"),
              runner::kOk)
        << f.out.str();
    EXPECT_EQ(name->text(), "mike t") << "cut to the field's limit";
    EXPECT_NE(f.out.str().find("  input  Canvas/Name \"mike t\"\n"), std::string::npos) << f.out.str();
    EXPECT_NE(f.out.str().find("  input  Canvas/Frozen \"\" (locked)\n"), std::string::npos) << f.out.str();

    struct Case {
        const char* line;
        int code;
    };
    // "hidden Canvas" fails because texts and buttons below it still show. Typing into a locked
    // field is refused, while a target that is no field, or a missing text, is a fault in the
    // script.
    for (const Case c :
         {Case{"hidden Canvas/Title\n", runner::kFailed}, Case{"hidden Canvas\n", runner::kFailed},
          Case{"type Canvas/Frozen x\n", runner::kFailed}, Case{"type Canvas/Title x\n", runner::kBadScript},
          Case{"type Canvas/Name\n", runner::kBadScript}}) {
        EXPECT_EQ(f.Run(c.line), c.code) << c.line << f.err.str();
    }
}

namespace {

// An area that writes down what the finger did on it.
struct Pad : Behaviour, IPointerDownHandler, IDragHandler, IPointerUpHandler {
    // The handlers write through `log`, so it has to be set before the first touch reaches the
    // area.
    ENGINE_COMPONENT(Pad)
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData& e) override {
        log->push_back("down " + std::to_string(int(e.position.x)));
    }
    void OnDrag(const PointerEventData& e) override { log->push_back("drag " + std::to_string(int(e.delta.x))); }
    void OnPointerUp(const PointerEventData&) override { log->push_back("up"); }
};

}  // namespace

// The touch lands on the caption, which handles no pointer events, and the area above it in the
// tree receives them. Sliding to 7 shows the clamp to 1.
TEST(ScriptRunner, SlideSetsSlidersAndScrollbarsAndDragMovesAFingerOnAnArea) {
    Fixture f;
    Transform* canvas = GameObject::Find("Canvas")->transform();
    auto* volume = GameObject::Create("Volume", canvas)->AddComponent<Slider>();
    auto* bar = GameObject::Create("Bar", canvas)->AddComponent<Scrollbar>();
    std::vector<std::string> log;
    GameObject* area = GameObject::Create("Pad", canvas);
    area->AddComponent<Pad>()->log = &log;
    ui::Label(area->transform(), "Caption", "PAD");
    EXPECT_EQ(f.Run("slide Canvas/Volume 0.25\nslide Canvas/Bar 7\ntouch down Canvas/Pad/Caption\nframes 1\n"
                    "drag 0.75\nframes 1\ntouch up\nframes 1\n"),
              runner::kOk)
        << f.out.str();
    EXPECT_FLOAT_EQ(volume->value(), 0.25f);
    EXPECT_FLOAT_EQ(bar->value(), 1.f) << "a scrollbar stops at its end";
    // The finger lands at half the width and drag 0.75 moves it to three quarters, so the delta is
    // one quarter: at a width of 1280 that is "down 640" and "drag 320". Frames in which the
    // finger rests add no entry to the log.
    const int middle = Screen::width / 2, quarter = Screen::width / 4;
    EXPECT_EQ(log,
              (std::vector<std::string>{"down " + std::to_string(middle), "drag " + std::to_string(quarter), "up"}))
        << "a press on a child reaches the area that takes it";
    volume->interactable = false;
    EXPECT_EQ(f.Run("slide Canvas/Volume 1\n"), runner::kFailed);
}

TEST(ScriptRunner, PickSetsAColourPickerAndShowReadsPickersAnd3DTexts) {
    Fixture f;
    Transform* canvas = GameObject::Find("Canvas")->transform();
    auto* picker = GameObject::Create("Picker", canvas)->AddComponent<ColorPicker>();
    int picks = 0;
    picker->onValueChanged.AddListener([&](Color) { ++picks; });
    GameObject::Create("Frozen", canvas)->AddComponent<VRColorPicker>()->interactable = false;
    GameObject* plate = GameObject::Create("Plate");
    plate->AddComponent<TextMesh>()->text = "Q-MRK";

    // Three numbers are enough, as alpha then becomes 1. In the echoed hex colour 0.5 turns into
    // 80, since 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(f.Run("pick Canvas/Picker 1 0 0.5\nexpect Plate Q-MRK\nshow\n"), runner::kOk) << f.out.str();
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(picker->result(), (Color{1.f, 0.f, 0.5f, 1.f}));
    for (const char* line : {"> pick Canvas/Picker #FF0080FF\n", "  picker Canvas/Picker #FF0080FF\n",
                             "  picker Canvas/Frozen #FFFFFFFF (locked)\n", "  text3d Plate \"Q-MRK\"\n"})
        EXPECT_NE(f.out.str().find(line), std::string::npos) << line << f.out.str();

    struct Case {
        const char* line;
        int code;
    };
    // Too few numbers, a value above 1, a word among the numbers and a target that is no picker
    // are all faults in the script; the locked picker refuses with kFailed.
    for (const Case c :
         {Case{"pick Canvas/Picker 1 0\n", runner::kBadScript}, Case{"pick Canvas/Picker 1 0 2\n", runner::kBadScript},
          Case{"pick Canvas/Picker 1 0 x 1\n", runner::kBadScript},
          Case{"pick Canvas/Title 1 0 0\n", runner::kBadScript}, Case{"pick Canvas/Frozen 1 0 0\n", runner::kFailed}}) {
        EXPECT_EQ(f.Run(c.line), c.code) << c.line << f.err.str();
    }
    // Still the one change from the first script: none of the refused lines reached the listener.
    EXPECT_EQ(picks, 1);
}

namespace {

// Counts the frames in which each arrow key was held.
struct KeyWatch : Behaviour {
    ENGINE_COMPONENT(KeyWatch)
    int up = 0, left = 0;
    void Update() override {
        // GetKey's bool adds 1 in a frame with the key held and 0 otherwise.
        up += Input::GetKey(KeyCode::UpArrow);
        left += Input::GetKey(KeyCode::LeftArrow);
    }
};

}  // namespace

TEST(ScriptRunner, EachCommandGivenTheWrongWordsAnswersWithItsUsageLine) {
    Fixture f;
    for (const runner::CommandInfo& c : runner::Commands()) {
        // A command that needs words is given none; one that needs none is given too many (also
        // one that cannot run here: live, without a terminal).
        const std::string name(c.name);
        // A second try follows when the bare name ran or failed without a usage line. "click" is
        // settled by the first run; "show" works on its own and needs the seven extra words. Run
        // empties the streams, so the checks below see whichever run came last.
        if (f.Run(name + "\n") == runner::kOk || f.err.str().find(": usage: ") == std::string::npos) {
            EXPECT_EQ(f.Run(name + " a b c d e f g\n"), runner::kBadScript) << name;
        }
        EXPECT_EQ(f.err.str(), "t.qms:1: usage: " + std::string(c.usage) + "\n") << name;
        EXPECT_EQ(f.out.str(), "") << "a fault is no answer: " << name;
    }
}

TEST(ScriptRunner, HelpListsEveryCommandOnALineAndTellsTheUsageOfOne) {
    Fixture f;
    EXPECT_EQ(f.Run("help\n"), runner::kOk);
    std::istringstream lines(f.out.str());
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) listed.push_back(line);
    for (const runner::CommandInfo& c : runner::Commands()) {
        const auto line = std::find_if(listed.begin(), listed.end(), [&](const std::string& l) {
            // rfind with position 0 tests for a prefix. The space at the end stops a usage from
            // matching a longer one that begins the same way.
            return l.rfind("  " + std::string(c.usage) + " ", 0) == 0;
        });
        // Has to be an ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(line, listed.end()) << c.name << "\n" << f.out.str();
        EXPECT_NE(line->find(c.help), std::string::npos) << *line;
    }
    EXPECT_EQ(f.Run("help hold\n"), runner::kOk);
    EXPECT_EQ(f.out.str().substr(0, f.out.str().find('\n')), "usage: hold KEY SECONDS");
    EXPECT_EQ(f.Run("help jump\n"), runner::kBadScript);
    EXPECT_EQ(f.err.str(), "t.qms:1: unknown command \"jump\"\n");
}

TEST(ScriptRunner, AHashAfterACommandStartsACommentButNotInsideQuotesOrAWord) {
    Fixture f;
    ui::Field(GameObject::Find("Canvas")->transform(), "Name", 20);
    // A hash starts a comment where a word could begin, with or without a space after it. In CAR#1
    // it sits inside a word and remains text. The second type command replaces the field's content
    // instead of adding to it.
    EXPECT_EQ(f.Run("click \"Canvas/Play Button\" # press play\n"
                    "  # a comment line of its own\n"
                    "expect Canvas/Title HELLO WORLD #not part of the text\n"
                    "type Canvas/Name \"no # comment\"\n"
                    "expect Canvas/Name \"no # comment\" # quoted, the hash is text\n"
                    "type Canvas/Name CAR#1\n"
                    "expect Canvas/Name CAR#1\n"),
              runner::kOk)
        << f.err.str();
    EXPECT_EQ(f.clicks, 1);
    std::vector<std::string> words;
    // Tokenize drops the quotes and the comment, but keeps the quoted hash.
    EXPECT_TRUE(runner::Tokenize("show \"#1\" # x", words));
    EXPECT_EQ(words, (std::vector<std::string>{"show", "#1"}));
}

TEST(ScriptRunner, HoldPressesKeysForTheirGameTimeAndTheNextLineRunsAtOnce) {
    Fixture f;
    KeyWatch& watch = *GameObject::Create("Watch")->AddComponent<KeyWatch>();
    const int before = Time::frameCount;
    // Both holds begin in the same frame, so their times overlap instead of adding up.
    EXPECT_EQ(f.Run("hold UpArrow 0.5\nhold LeftArrow 0.25\n"), runner::kOk) << f.err.str();
    EXPECT_EQ(Time::frameCount, before) << "a hold lets no time pass";
    EXPECT_EQ(f.Run("frames 60\n"), runner::kOk);
    // The counts follow from 60 frames to the second of game time: 0.5 s is 30 frames and 0.25 s
    // is 15, after which the keys are released although the run goes on.
    EXPECT_EQ(watch.up, 30);
    EXPECT_EQ(watch.left, 15);
    // A key let go by hand ends its hold; holding a held key again starts its time anew.
    EXPECT_EQ(
        f.Run(
            "hold UpArrow 1\nframes 10\nkey up UpArrow\nhold LeftArrow 1\nframes 10\nhold LeftArrow 0.5\nframes 60\n"),
        runner::kOk);
    // The earlier 30 frames plus the 10 before the key was let go by hand.
    EXPECT_EQ(watch.up, 40);
    // The 15 from before, 10 frames of the first hold and 30 of the new half second; the first
    // hold's remaining 50 frames are dropped.
    EXPECT_EQ(watch.left, 15 + 10 + 30);
    for (const char* bad : {"hold UpArrow -1\n", "hold UpArrow soon\n", "hold Nokey 1\n", "hold UpArrow 100000\n"})
        EXPECT_EQ(f.Run(bad), runner::kBadScript) << bad;
}

TEST(ScriptRunner, ControlCharactersInEchoedAndQuotedTextAreEscaped) {
    Fixture f;
    // These are the bytes a terminal commonly sends for the Up arrow. The message must show them
    // as readable text, since a raw escape byte would be acted on by the terminal that prints it.
    EXPECT_EQ(f.Run("\x1b[A\n"), runner::kBadScript);
    EXPECT_EQ(f.err.str(), "t.qms:1: unknown command \"\\x1b[A\"\n");
    EXPECT_EQ(f.Run("key down \x1b[D\n"), runner::kBadScript);
    EXPECT_EQ(f.err.str(), "t.qms:1: no key is called \"\\x1b[D\"\n");
    // No object has this path, so the check passes and the path comes back in the echoed line on
    // `out`, the other place where script text is printed.
    EXPECT_EQ(f.Run("hidden \"Canvas/\x1b]0;owned\x07\"\n"), runner::kOk);
    EXPECT_EQ(f.out.str(), "> hidden Canvas/\\x1b]0;owned\\x07 ok\n");
    // The line break is escaped as well, which keeps each text on a single line of the listing.
    GameObject::Find("Canvas/Title")->GetComponent<Text>()->text = "RED\x1b[31m\nLINE";
    EXPECT_EQ(f.Run("show\n"), runner::kOk);
    EXPECT_NE(f.out.str().find("  text   Canvas/Title \"RED\\x1b[31m\\nLINE\"\n"), std::string::npos) << f.out.str();
    EXPECT_EQ(f.out.str().find('\x1b'), std::string::npos);
}

TEST(ScriptRunner, CompletionOffersWhatTheUsageNamesAtThatPlace) {
    Fixture f;
    ui::Field(GameObject::Find("Canvas")->transform(), "Name", 20);
    const std::vector<std::string> paths = runner::OnScreenPaths();
    for (const char* path : {"Canvas/Title", "Canvas/Play Button", "Canvas/Locked", "Canvas/Name"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
    // Left out are an inactive label, a button's own caption and a group at alpha 0.
    for (const char* gone : {"Canvas/Hidden", "Canvas/Play Button/Text", "Canvas/Fade"})
        EXPECT_EQ(std::find(paths.begin(), paths.end(), gone), paths.end()) << gone;

    using Words = std::vector<std::string>;
    struct Case {
        Words before;
        const char* partial;
        Words offered;
    };
    // Each row gives the words already typed, the start of the next one and the offers in their
    // exact order. Nothing is offered where free text or a number belongs, as after "hold W", nor
    // after an unknown command.
    for (const Case& c :
         {Case{{}, "h", {"hold", "hidden", "help"}}, Case{{}, "", {}}, Case{{"key"}, "", {"down", "up"}},
          Case{{"key", "down"}, "Up", {"UpArrow"}}, Case{{"hold"}, "Left", {"LeftArrow", "LeftShift", "LeftControl"}},
          Case{{"hold", "W"}, "", {}}, Case{{"click"}, "Canvas/P", {"Canvas/Play Button"}},
          Case{{"touch"}, "", {"down", "up"}}, Case{{"touch", "down"}, "Canvas/L", {"Canvas/Locked"}},
          Case{{"touch", "up"}, "", {}}, Case{{"show"}, "", {"map"}}, Case{{"help"}, "q", {"quit"}},
          Case{{"type", "Canvas/Name"}, "", {}}, Case{{"jump"}, "", {}}}) {
        Words got = runner::Completions(c.before, c.partial, paths);
        // With nothing typed every command is offered; comparing the count with the command table
        // spares this row a list, so its empty one is not used.
        if (c.before.empty() && std::string(c.partial).empty()) EXPECT_EQ(got.size(), runner::Commands().size());
        else EXPECT_EQ(got, c.offered) << (c.before.empty() ? "" : c.before[0]) << " " << c.partial;
    }
}
