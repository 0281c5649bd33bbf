/*
 * Checks the reader and writer of the .NET binary serialization format against fixture files and
 * against messages built by hand. Writer appends records to a string, Reader turns one message at
 * a time into a Message, and Deref follows references inside it. Besides the good cases, the tests
 * cut, patch and nest messages so that each kind of damage ends in a false result with a fitting
 * error text. Positions used for patching are byte offsets into a boxed Int32 message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FileIO.hpp"
#include "engine/nrbf/Reader.hpp"
#include "engine/nrbf/Writer.hpp"

using namespace engine::nrbf;

namespace {

// QM_SOURCE_DIR has to be a string literal, because it is joined to the path by placing the two
// side by side.
const std::string kFixtures = QM_SOURCE_DIR "/tests/fixtures/progress";

std::string Fixture(const char* name) {
    auto bytes = engine::ReadFile(kFixtures + "/" + name);
    // A missing file marks the test as failed but does not stop it; the caller goes on with an
    // empty string.
    if (!bytes) ADD_FAILURE() << "missing fixture " << name;
    return bytes.value_or("");
}

// Reads just the first message and does not look at bytes after it. The error text is copied on
// success too.
bool ReadsOne(const std::string& bytes, std::string* error = nullptr) {
    Reader r(bytes);
    Message m;
    bool ok = r.ReadMessage(m);
    if (error) *error = r.Error();
    return ok;
}

// A message whose root is an object of class "Node" with one Object-typed member, nesting
// `depth` further Node records inline, the last one holding null.
std::string Nested(int depth) {
    std::string out;
    Writer w(out);
    w.Header(1);
    ClassInfo node{"Node", {"next"}, {MemberType::Object()}, 0};
    w.ClassWithMembersAndTypes(1, node);
    // Each record reuses the class description of object 1 and fills the "next" member of the
    // record before it. Depth 2 gives object 1 holding 2 holding 3, whose member is the null
    // written below.
    for (int i = 0; i < depth; ++i) w.ClassWithId(2 + i, 1);
    w.ObjectNull();
    w.MessageEnd();
    return out;
}

}  // namespace

TEST(Nrbf, BoxedPrimitiveMessagesMatchThePlatformBytes) {
    const std::string file = Fixture("defaults.bin");
    std::string out;
    Writer w(out);
    w.BoxedInt32Message(0);
    w.BoxedInt32Message(0);
    w.BoxedSingleMessage(0.0f);
    // The file must start with two Int32 zeros and a Single zero; the size is checked first so
    // that a short file fails plainly.
    ASSERT_GE(file.size(), out.size());
    EXPECT_EQ(file.substr(0, out.size()), out);

    // The writer appends to this same string, so clearing it lets w begin a new message, which is
    // compared with the end of the file.
    out.clear();
    w.BoxedBooleanMessage(true);
    EXPECT_EQ(file.substr(file.size() - out.size()), out);
}

TEST(Nrbf, ReadsEveryMessageOfThePlatformFiles) {
    for (const char* name : {"defaults.bin", "two-cars.bin"}) {
        const std::string file = Fixture(name);
        Reader r(file);
        Message m;
        // Counts the messages read. The loop asks for remaining bytes first, since reading at the
        // end of the data is an error and not a quiet stop.
        int messages = 0;
        while (r.Remaining() > 0 && r.ReadMessage(m)) ++messages;
        EXPECT_EQ(messages, 12) << name << ": " << r.Error();
        EXPECT_EQ(r.Remaining(), 0u) << name;
    }
}

TEST(Nrbf, BoxedValuesAreTypedExactly) {
    std::string bytes;
    Writer w(bytes);
    w.BoxedSingleMessage(87.5f);
    Reader r(bytes);
    Message m;
    ASSERT_TRUE(r.ReadMessage(m));
    EXPECT_EQ(BoxedSingle(m), 87.5f);
    // A boxed value answers only to its own type: a Single is not converted, and the other two
    // accessors return nothing.
    EXPECT_FALSE(BoxedInt32(m).has_value());
    EXPECT_FALSE(BoxedBoolean(m).has_value());
}

TEST(Nrbf, ResolvesSharedObjectsAndLibraries) {
    std::string bytes;
    Writer w(bytes);
    w.Header(1);
    w.Library(2, "Game, Version=1.0.0.0");
    // The last field is the library id, which has to match the Library record written before the
    // class.
    ClassInfo pair{"Pair", {"a", "b"}, {MemberType::String(), MemberType::String()}, 2};
    w.ClassWithMembersAndTypes(1, pair);
    w.ObjectString(3, "QM1");
    // The first member holds string 3 inline and the second refers to it by id, so both must
    // resolve to the very same object and not to two equal copies.
    w.MemberReference(3);
    w.MessageEnd();

    Reader r(bytes);
    Message m;
    ASSERT_TRUE(r.ReadMessage(m)) << r.Error();
    const Object* root = m.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsClass("Pair", {"a", "b"}));
    EXPECT_EQ(root->library, "Game, Version=1.0.0.0");
    EXPECT_EQ(m.Deref(root->values[0]), m.Deref(root->values[1]));
    EXPECT_EQ(m.Deref(root->values[1])->text, "QM1");
}

TEST(Nrbf, FindsObjectsWhateverTheRangeOfTheirIds) {
    // The ids are a small one, a very large one and the lowest possible, so a lookup that used ids
    // as plain array indexes would not get through.
    for (int32_t far : {2, 1 << 30, INT32_MIN}) {
        SCOPED_TRACE(far);
        std::string bytes;
        Writer w(bytes);
        w.Header(1);
        w.ClassWithMembersAndTypes(1, ClassInfo{"Pair", {"a", "b"}, {MemberType::String(), MemberType::String()}, 0});
        // The reference comes before the string it names, so it can only be resolved once the
        // whole message has been read.
        w.MemberReference(far);
        w.ObjectString(-3, "inline");
        w.ObjectString(far, "far");
        w.MessageEnd();
        Reader r(bytes);
        Message m;
        ASSERT_TRUE(r.ReadMessage(m)) << r.Error();
        ASSERT_NE(m.Deref(m.Root()->values[0]), nullptr);
        EXPECT_EQ(m.Deref(m.Root()->values[0])->text, "far");
        EXPECT_EQ(m.Deref(m.Root()->values[1])->text, "inline");
        EXPECT_EQ(m.Find(far + 1), nullptr);

        std::string twice = bytes;
        // The last byte is the end-of-message record, so the second string with the same id goes
        // in just before it. The duplicate must be noticed in each id range.
        twice.insert(twice.size() - 1, [&] {
            std::string again;
            Writer(again).ObjectString(far, "again");
            return again;
        }());
        EXPECT_FALSE(ReadsOne(twice));
    }
}

TEST(Nrbf, EveryCutOfAMessageIsAnErrorNeverACrash) {
    const std::string file = Fixture("two-cars.bin");
    Reader whole(file);
    Message m;
    // Skips four messages, so the bytes cut out below are exactly the fifth.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(whole.ReadMessage(m));
    const size_t start = whole.Position();
    ASSERT_TRUE(whole.ReadMessage(m));
    const std::string message5 = file.substr(start, whole.Position() - start);
    // The cuts run from nothing to one byte short; the complete message is read afterwards to show
    // that the cutting alone caused the failures.
    for (size_t cut = 0; cut < message5.size(); ++cut) {
        EXPECT_FALSE(ReadsOne(message5.substr(0, cut))) << "cut at " << cut;
    }
    EXPECT_TRUE(ReadsOne(message5));
}

TEST(Nrbf, RejectsWhatTheProgressFileCannotHold) {
    std::string boxed;
    Writer(boxed).BoxedInt32Message(7);
    // Counted from the start: 17 bytes of header, 1 of record type, 4 of object id, 1 + 12 for
    // "System.Int32", 4 of member count, 1 + 7 for "m_value" and 1 of member type make 48, or
    // 0x30. The check below fails if the layout ever shifts.
    const size_t typeByte = 0x30;  // the primitive type of m_value
    ASSERT_EQ(boxed[typeByte], 8);

    // Overwrites bytes in place and keeps the length, so everything behind the patch stays at its
    // offset.
    auto patched = [&](size_t at, std::string with) {
        return boxed.substr(0, at) + with + boxed.substr(at + with.size());
    };
    // Wraps the given records in a header that names object 1 as the root and an end record, so
    // the fault lies in the records alone.
    auto withRecord = [](auto write) {
        std::string out;
        Writer w(out);
        w.Header(1);
        write(w);
        w.MessageEnd();
        return out;
    };

    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The same count gives the other offsets: 13 is the minor version after 1 + 4 + 4 + 4 bytes,
    // 0x16 the length byte of the class name and 0x23 the member count. A string length holds 7
    // bits a byte, so five bytes are enough for 32 bits and a sixth is refused.
    const Case cases[] = {
        {"empty input", "", "end of data"},
        {"no header", boxed.substr(17), "no message header"},
        {"unknown record type", patched(17, "\x16"), "unexpected record type"},
        {"Int64 member", patched(typeByte, "\x09"), "unsupported primitive type"},
        {"minor version 1", patched(13, "\x01"), "unsupported message header"},
        {"member count beyond the data", patched(0x23, std::string("\xff\xff\xff\x7f", 4)), "bad member count"},
        {"string length beyond the data", patched(0x16, "\x7f"), "string longer than the data"},
        {"string length of six bytes", patched(0x16, "\xff\xff\xff\xff\xff\x01"), "string length too long"},
        {"bad boolean",
         [] {
             std::string b;
             Writer(b).BoxedBooleanMessage(true);
             // The value is the last byte but one, right before the end record; 2 is neither false
             // nor true.
             b[b.size() - 2] = 2;
             return b;
         }(),
         "bad boolean"},
        {"reference to a missing object", withRecord([](Writer& w) {
             w.ClassWithMembersAndTypes(1, ClassInfo{"Box", {"v"}, {MemberType::String()}, 0});
             w.MemberReference(9);
         }),
         "missing object 9"},
        {"duplicate object id", withRecord([](Writer& w) {
             w.ObjectString(1, "a");
             w.ObjectString(1, "b");
         }),
         "duplicate object id"},
        {"metadata of an unknown object", withRecord([](Writer& w) { w.ClassWithId(1, 5); }), "unknown object"},
        {"class of an unknown library", withRecord([](Writer& w) {
             w.ClassWithMembersAndTypes(1, ClassInfo{"Box", {}, {}, 3});
         }),
         "unknown library"},
        {"primitive array beyond the data",
         withRecord([](Writer& w) { w.ArraySinglePrimitive(1, 1 << 28, PrimitiveType::Int32); }), "bad array length"},
        {"class array beyond the data",
         withRecord([](Writer& w) { w.BinaryArraySingle(1, 1 << 28, MemberType::SystemClass("X")); }),
         "bad array length"},
        {"array of strings", withRecord([](Writer& w) { w.BinaryArraySingle(1, 0, MemberType::String()); }),
         "unsupported array element type"},
        {"member reference at the top", withRecord([](Writer& w) { w.MemberReference(1); }),
         "unexpected record type 9"},
        {"no root object", withRecord([](Writer& w) { w.ObjectString(2, "x"); }), "without its root"},
        {"nesting too deep", Nested(Reader::kMaxNesting + 1), "nested too deep"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadsOne(c.bytes, &error)) << c.name;
        // Only a part of the message is compared, but it is compared, so a case that fails for
        // some other reason does not pass.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    // The limit itself is still allowed; one level more, in the table above, is not.
    EXPECT_TRUE(ReadsOne(Nested(Reader::kMaxNesting)));
}

TEST(Nrbf, AFailedReaderStaysFailed) {
    const std::string good = [] {
        std::string b;
        Writer(b).BoxedInt32Message(1);
        return b;
    }();
    // The cut header runs on into the good message, so the first read fails. The second must fail
    // as well and not resume wherever the first one stopped.
    const std::string bytes = good.substr(0, 10) + good;
    Reader r(bytes);
    Message m;
    EXPECT_FALSE(r.ReadMessage(m));
    EXPECT_FALSE(r.ReadMessage(m));
    EXPECT_FALSE(r.Error().empty());
}
