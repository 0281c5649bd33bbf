#pragma once
// A strict MS-NRBF reader for the records the progress file uses. Anything else is an error:
// an unknown record or primitive type, a count or length beyond the bytes left, a duplicate id,
// a reference to an object that the message does not hold, or nesting deeper than kMaxNesting.
// A message is kept as flat arrays whose names and texts are views into the input, so reading
// allocates only while those arrays grow; memory stays a small multiple of the input size and
// every loop consumes input.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/nrbf/Records.hpp"

namespace engine::nrbf {

/// One member value or array element: a primitive, null, or a reference to an object by id.
struct Value {
    enum class Kind : uint8_t { Null, Boolean, Int32, Single, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    int32_t int32 = 0;
    float single = 0.0f;
    int32_t objectId = 0;
};

/// The declared type of a member or of array elements, as read (names are views into the input).
struct TypeView {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  ///< for Primitive and PrimitiveArray
    std::string_view className;                      ///< for SystemClass and Class
    int32_t libraryId = 0;                           ///< for Class
};

/// The metadata of one class record; every ClassWithId object that reuses it points here.
struct ClassView {
    std::string_view name;
    std::span<const std::string_view> memberNames;
    std::span<const TypeView> memberTypes;
    std::string_view library;  ///< its library's name; empty for a system class

    /// True when the name and the member names, in order, are exactly these.
    bool Is(std::string_view className, std::initializer_list<std::string_view> members) const;

private:
    friend class Reader;
    uint32_t firstMember_ = 0;
    uint32_t memberCount_ = 0;
};

/// An object of a message: a class instance, a string, or a single-dimension array.
struct Object {
    enum class Kind : uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    int32_t id = 0;
    const ClassView* classInfo = nullptr;  ///< Class
    std::string_view library;              ///< Class: its library's name; empty for system classes
    std::string_view text;                 ///< String
    TypeView elementType;                  ///< Array: Primitive(t) for primitive arrays
    std::span<const Value> values;         ///< Class: member values in order; Array: elements

    /// True for a class object of exactly this name whose members are exactly these, in order.
    bool IsClass(std::string_view name, std::initializer_list<std::string_view> members) const;
    /// The value of a member by name; nullptr when absent or not a class object.
    const Value* Member(std::string_view name) const;
    /// True for an array of primitives of this type.
    bool IsPrimitiveArray(PrimitiveType type) const;

private:
    friend class Reader;
    friend class Message;
    uint32_t class_ = 0;
    uint32_t firstValue_ = 0;
    uint32_t valueCount_ = 0;
};

/// One decoded message: its objects and the root id from its header. Its views point into the
/// bytes it was read from, which must outlive it; reading another message into it reuses its arrays.
class Message {
public:
    int32_t rootId = 0;

    Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    Message(Message&&) = default;
    Message& operator=(Message&&) = default;

    /// The object with this id; nullptr when none.
    const Object* Find(int32_t id) const;
    const Object* Root() const { return Find(rootId); }
    /// The object a value refers to; nullptr for a null or primitive value.
    const Object* Deref(const Value& v) const;
    /// Every object, in the order their records start.
    std::span<const Object> Objects() const { return objects_; }
    /// Every class record's metadata, in record order.
    std::span<const ClassView> Classes() const { return classes_; }

private:
    friend class Reader;
    void Clear();
    bool IndexIds();

    std::vector<Object> objects_;
    std::vector<Value> values_;
    std::vector<ClassView> classes_;
    std::vector<std::string_view> memberNames_;
    std::vector<TypeView> memberTypes_;
    // The objects by id once the message is read: a table over the range of ids (index + 1, 0
    // for none) when they are dense, else (id, index) pairs sorted by id.
    std::vector<uint32_t> dense_;
    int64_t denseBase_ = 0;
    std::vector<std::pair<int32_t, uint32_t>> byId_;
    int32_t repeatedId_ = 0;
};

/// Reads consecutive messages from one buffer (which must outlive the reader and its messages).
class Reader {
public:
    static constexpr int kMaxNesting = 4;

    explicit Reader(std::string_view bytes) : in_(bytes) {}

    /// Reads the next message into `out`. False on any error, after which every call fails.
    bool ReadMessage(Message& out);
    /// Bytes consumed so far.
    size_t Position() const { return pos_; }
    size_t Remaining() const { return in_.size() - pos_; }
    /// Why the last read failed; empty while none did.
    const std::string& Error() const { return error_; }

private:
    [[gnu::cold]] bool Fail(std::string why);
    [[gnu::cold]] bool FailAtEnd();
    bool ReadByte(uint8_t& b);
    bool ReadInt32(int32_t& v);
    bool ReadString(std::string_view& s);
    bool ReadPrimitive(PrimitiveType type, Value& out);
    bool ReadPrimitiveType(PrimitiveType& type);
    bool ReadLibrary();
    bool ReadClassInfo(int32_t& objectId, uint32_t& classIndex);
    bool ReadMemberTypes(uint32_t classIndex);
    bool ClaimId(int32_t objectId, Object::Kind kind, uint32_t& index);
    bool ReadValues(uint32_t objectIndex, uint32_t count, const TypeView* sameType, uint32_t classIndex, int depth);
    bool ReadObjectRecord(uint8_t type, int depth, int32_t& objectId);
    bool ReadClassBody(uint32_t objectIndex, int depth);
    bool ReadBinaryArray(int depth, int32_t& objectId);
    bool ReadPrimitiveArray(int32_t& objectId);
    bool ReadValueRecord(int depth, Value& out);
    const std::string_view* Library(int32_t id) const;
    bool Finish();

    std::string_view in_;
    size_t pos_ = 0;
    std::string error_;

    Message* msg_ = nullptr;
    // Few per message, but looked up by id as records arrive; a tree keeps any input from
    // making the look-ups slow.
    std::map<int32_t, std::string_view> libraries_;
    std::map<int32_t, uint32_t> metadata_;  ///< object id of a class record -> its class index
    std::vector<int32_t> references_;
};

/// The value of a message that holds exactly one boxed primitive of this type (the platform's
/// System.Int32, System.Single or System.Boolean with its one member "m_value"); nullopt otherwise.
std::optional<int32_t> BoxedInt32(const Message& m);
std::optional<float> BoxedSingle(const Message& m);
std::optional<bool> BoxedBoolean(const Message& m);

}  // namespace engine::nrbf
