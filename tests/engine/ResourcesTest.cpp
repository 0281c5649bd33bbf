/*
 * Checks how Resources finds text files below a content root and how Assets keeps typed objects by
 * name. The file tests build a small tree in a temporary folder, with the root one level down, so
 * that a file can be placed outside the root as bait. The root is static and has to be put back
 * after each test. The Assets test works in memory and clears the registry at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Debug.hpp"
#include "engine/resources/Resources.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qm-res-XXXXXX").string();
        base_ = mkdtemp(tmpl.data());
        fs::create_directories(base_ + "/content/Levels");
        Resources::SetContentRoot(base_ + "/content/");
    }
    void TearDown() override {
        // Other tests in the same process rely on the real content folder, so the root goes back
        // before the temporary one is deleted.
        Resources::SetContentRoot(QM_CONTENT_DIR);
        fs::remove_all(base_);
    }
    // The path is relative to base_, not to the content root, so callers write "content/"
    // themselves and can also place files outside it. Opening a stream creates no folders; those
    // must exist beforehand.
    void Put(const std::string& rel, const std::string& text) const {
        std::ofstream(base_ + "/" + rel, std::ios::binary) << text;
    }

    std::string base_;
};

}  // namespace

TEST_F(ResourcesTest, DefaultRootIsTheSourceContentFolder) {
    Resources::SetContentRoot(QM_CONTENT_DIR);
    EXPECT_EQ(fs::path(Resources::ContentRoot()), fs::path(QM_SOURCE_DIR) / "content");
}

TEST_F(ResourcesTest, TriesExactThenJsonThenTxt) {
    Put("content/Levels/Level 3.json", "{\"timer\":60}");
    Put("content/Levels/Level 3.txt", "txt");
    Put("content/Ghosts.txt", "only txt");
    Put("content/Codes", "exact");
    Put("content/Codes.json", "json");
    fs::create_directories(base_ + "/content/Flags");
    Put("content/Flags.json", "json beside a folder");

    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    // Codes exists both bare and with .json, and the bare file wins. Level 3 has no bare file, so
    // .json comes before .txt. Flags is a folder, which is passed over in favour of Flags.json,
    // while Levels has no such file beside it and gives nothing.
    const Case cases[] = {
        {"Levels/Level 3", "{\"timer\":60}"},
        {"Levels/Level 3.txt", "txt"},
        {"Ghosts", "only txt"},
        {"Codes", "exact"},
        {"Flags", "json beside a folder"},  // a folder is not a text
        {"Levels", std::nullopt},
        {"Levels/Level 4", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
}

TEST_F(ResourcesTest, RefusesPathsThatCouldLeaveContent) {
    Put("secret.json", "secret");
    Put("content/Levels/ok.json", "ok");
    // The two strings with a zero byte need an explicit length. Without it they would end at
    // "Levels/ok", a valid path that loads further down, and the test would check nothing about
    // embedded zeros.
    const std::string cases[] = {
        "../secret",
        "Levels/../../secret",
        "..",
        "/" + base_ + "/secret",
        "",
        std::string("Levels/ok\0../../secret", 23),
        std::string("Levels/ok\0", 10),
    };
    for (const auto& path : cases) {
        LogCapture log;
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        // Exactly one message per path: a refusal is an error in the log, not a silent miss.
        EXPECT_EQ(log.Entries().size(), 1u) << path;
        EXPECT_TRUE(log.Contains(LogType::Error, "refused")) << path;
    }
    EXPECT_EQ(Resources::LoadText("Levels/ok"), "ok");
}

TEST(Assets, GetByNameAndType) {
    struct Catalogue {
        int cars = 0;
    };
    struct Sprite {
        std::string name;
    };
    Assets::Register("ChangableSpoiler", std::make_shared<Catalogue>(Catalogue{4}));
    Assets::Register("Flags/us", std::make_shared<Sprite>(Sprite{"us"}));

    ASSERT_TRUE(Assets::Get<Catalogue>("ChangableSpoiler"));
    EXPECT_EQ(Assets::Get<Catalogue>("ChangableSpoiler")->cars, 4);
    EXPECT_EQ(Assets::Get<Sprite>("Flags/us")->name, "us");
    // The name exists but holds another type, and the answer is null, as for a missing name.
    EXPECT_EQ(Assets::Get<Sprite>("ChangableSpoiler"), nullptr) << "wrong type";
    EXPECT_EQ(Assets::Get<Sprite>("Flags/xx"), nullptr) << "missing";

    Assets::Register("Flags/us", std::make_shared<Sprite>(Sprite{"replaced"}));
    EXPECT_EQ(Assets::Get<Sprite>("Flags/us")->name, "replaced");

    // Shared ownership: this pointer keeps the object alive after the registry drops its own.
    auto kept = Assets::Get<Catalogue>("ChangableSpoiler");
    Assets::Clear();
    EXPECT_EQ(Assets::Get<Catalogue>("ChangableSpoiler"), nullptr);
    EXPECT_EQ(kept->cars, 4) << "a holder keeps its asset after Clear";
}
