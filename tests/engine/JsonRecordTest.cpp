/*
 * Checks the JSON reading and writing that QM_JSON_RECORD gives to plain structs. Sample() fills a
 * nested Level that is written, compared with an exact text and read back. The other tests feed
 * partial, mistyped and malformed texts, which shows the central rule: a bad or missing value
 * keeps the field's default and still succeeds, while a text that does not parse, or whose top is
 * not an object, fails and leaves the target untouched.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/resources/JsonRecord.hpp"

using engine::FromJsonText;
using engine::ToJsonText;

namespace {

// The defaulted comparison is exact for floats, so a round trip passes only if each value comes
// back unchanged.
struct Vec {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec&) const = default;
};
// The names given here become the JSON keys, and their order is the order of writing.
QM_JSON_RECORD(Vec, x, y, z)

enum class Kind { Cone, Barrier };

struct Placed {
    std::string objectType;
    int id = -1;
    Kind kind = Kind::Cone;
    Vec position;
    bool operator==(const Placed&) const = default;
};
QM_JSON_RECORD(Placed, objectType, id, kind, position)

struct Level {
    float timer = 0;
    bool isHaveTraffic = false;
    int TrafficCars = 0;
    Vec startPosition;
    std::vector<Placed> levelObjects;
    std::vector<int> counts;
    std::vector<float> weights;
    double time = 0;
    // The default is not zero, so a refused value can be told from a wrapped one: 300 cut down to
    // a byte would be 44 and -1 would be 255, but both must leave 7.
    unsigned char small = 7;
    bool operator==(const Level&) const = default;
};
QM_JSON_RECORD(Level, timer, isHaveTraffic, TrafficCars, startPosition, levelObjects, counts, weights, time, small)

Level Sample() {
    Level l;
    l.timer = 90.5f;
    l.isHaveTraffic = true;
    l.TrafficCars = -3;
    l.startPosition = {1.5f, 0.1f, -2.f};
    l.levelObjects = {{"Cone", -1, Kind::Cone, {}}, {"ParkBarrier", 2, Kind::Barrier, {0.3f, 1e-7f, 100000.f}}};
    l.counts = {1, 2};
    l.weights = {0.7f, std::numeric_limits<float>::max()};
    l.time = 12.34;
    return l;
}

}  // namespace

TEST(JsonRecord, WritesCompactInFieldOrderAndReadsBack) {
    const std::string text = ToJsonText(Sample());
    // Floats are written with just enough digits to read back the same, so 0.1f gives 0.1 and not
    // its longer double form. Whole floats keep a ".0", integers have none, and an enum is written
    // as its number.
    EXPECT_EQ(
        text,
        "{\"timer\":90.5,\"isHaveTraffic\":true,\"TrafficCars\":-3,"
        "\"startPosition\":{\"x\":1.5,\"y\":0.1,\"z\":-2.0},"
        "\"levelObjects\":[{\"objectType\":\"Cone\",\"id\":-1,\"kind\":0,\"position\":{\"x\":0.0,\"y\":0.0,\"z\":0.0}},"
        "{\"objectType\":\"ParkBarrier\",\"id\":2,\"kind\":1,\"position\":{\"x\":0.3,\"y\":1e-07,\"z\":100000.0}}],"
        "\"counts\":[1,2],\"weights\":[0.7,3.4028235e+38],\"time\":12.34,\"small\":7}");
    Level back;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, back, &error)) << error;
    EXPECT_EQ(back, Sample());
}

TEST(JsonRecord, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Level l;
    l.TrafficCars = 42;  // the result starts from a fresh default, not from what out held
    // An empty object in an array still makes an element, filled with defaults, so id is -1 there
    // and not 0.
    ASSERT_TRUE(FromJsonText(R"({"extra":{"deep":[1,{"x":2}]},"timer":30,
        "levelObjects":[{"objectType":"Cone","unknown":true},{}],"startPosition":{"y":2}})",
                             l));
    EXPECT_EQ(l.timer, 30.f);
    EXPECT_EQ(l.TrafficCars, 0);
    EXPECT_EQ(l.startPosition, (Vec{0, 2, 0}));
    ASSERT_EQ(l.levelObjects.size(), 2u);
    EXPECT_EQ(l.levelObjects[0], (Placed{"Cone", -1, Kind::Cone, {}}));
    EXPECT_EQ(l.levelObjects[1], Placed{});
    EXPECT_TRUE(l.counts.empty());
    EXPECT_EQ(l.small, 7);
}

TEST(JsonRecord, WrongTypesKeepDefaults) {
    struct Case {
        const char* text;
        Level expect;
    };
    // Builds an expected Level from the defaults plus one change, so each row shows only what its
    // text should alter.
    auto with = [](auto change) {
        Level l;
        change(l);
        return l;
    };
    // A number is accepted when it fits the field without loss: 3.0 goes into an int, 1.5 and
    // 9999999999 do not. A bad array element keeps its place with a default value, so [1,"a",3]
    // becomes 1, 0, 3 and later elements do not shift.
    const Case cases[] = {
        {R"({"timer":"60"})", {}},
        {R"({"timer":null})", {}},
        {R"({"timer":1e300})", {}},
        {R"({"TrafficCars":1.5})", {}},
        {R"({"TrafficCars":3.0})", with([](Level& l) { l.TrafficCars = 3; })},
        {R"({"TrafficCars":true})", {}},
        {R"({"TrafficCars":9999999999})", {}},
        {R"({"TrafficCars":-9999999999})", {}},
        {R"({"small":300})", {}},
        {R"({"small":-1})", {}},
        {R"({"isHaveTraffic":1})", {}},
        {R"({"startPosition":[1,2,3]})", {}},
        {R"({"levelObjects":{"objectType":"Cone"}})", {}},
        {R"({"levelObjects":[5,{"objectType":7,"id":"2"}]})", with([](Level& l) {
             l.levelObjects = {{}, {}};
         })},
        {R"({"counts":[1,"a",3]})", with([](Level& l) {
             l.counts = {1, 0, 3};
         })},
        {R"({"weights":[1,null]})", with([](Level& l) {
             l.weights = {1.f, 0.f};
         })},
        {R"({"time":"12", "timer":5})", with([](Level& l) { l.timer = 5; })},
    };
    for (const auto& c : cases) {
        Level l;
        std::string error;
        EXPECT_TRUE(FromJsonText(c.text, l, &error)) << c.text << ": " << error;
        EXPECT_EQ(l, c.expect) << c.text;
    }
}

TEST(JsonRecord, MalformedTextFailsWithMessageAndLeavesOutAlone) {
    // 1e999 is beyond a double and fails in the parser, unlike the 1e300 above, which parses and
    // is merely too large for the float field.
    const char* cases[] = {"", "{", "{\"timer\":}", "{} trailing", "[1]", "60", "{\"timer\":1e999}"};
    for (const char* text : cases) {
        Level l = Sample();
        std::string error;
        EXPECT_FALSE(FromJsonText(text, l, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(l, Sample()) << text;
        EXPECT_FALSE(FromJsonText(text, l)) << "works without an error string: " << text;
    }
}

TEST(JsonRecord, WorksThroughNlohmannToo) {
    // The same macro also serves nlohmann's own conversions, with the same leniency: a mistyped x
    // stays 0 while y is read.
    nlohmann::json j = Sample();
    Level back = j.get<Level>();
    EXPECT_EQ(back, Sample());
    EXPECT_EQ(nlohmann::json::parse(R"({"x":"bad","y":2})").get<Vec>(), (Vec{0, 2, 0}));
}
