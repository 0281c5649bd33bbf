#pragma once
// A strict MS-NRBF reader for the records the progress file uses. Anything else is an error:
// an unknown record or primitive type, a count or length beyond the bytes left, a duplicate id,
// a reference to an object that the message does not hold, or nesting deeper than kMaxNesting.
// Memory use is bounded by a small multiple of the input size; every loop consumes input.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

/// An object of a message: a class instance, a string, or a single-dimension array.
struct Object {
    enum class Kind : uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    std::shared_ptr<const ClassInfo> classInfo;  ///< Class
    std::string library;                         ///< Class: its library's name; empty for system classes
    std::string text;                            ///< String
    MemberType elementType;                      ///< Array: Primitive(t) for primitive arrays
    std::vector<Value> values;                   ///< Class: member values in order; Array: elements

    /// True for a class object of exactly this name whose members are exactly these, in order.
    bool IsClass(std::string_view name, std::initializer_list<std::string_view> members) const;
    /// The value of a member by name; nullptr when absent or not a class object.
    const Value* Member(std::string_view name) const;
    /// True for an array of primitives of this type.
    bool IsPrimitiveArray(PrimitiveType type) const;
};

/// One decoded message: its objects by id and the root id from its header.
struct Message {
    int32_t rootId = 0;
    std::unordered_map<int32_t, Object> objects;

    /// The object with this id; nullptr when none.
    const Object* Find(int32_t id) const;
    const Object* Root() const { return Find(rootId); }
    /// The object a value refers to; nullptr for a null or primitive value.
    const Object* Deref(const Value& v) const;
};

/// Reads consecutive messages from one buffer (which must outlive the reader).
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
    bool Fail(std::string why);
    bool ReadByte(uint8_t& b);
    bool ReadInt32(int32_t& v);
    bool ReadString(std::string& s);
    bool ReadPrimitive(PrimitiveType type, Value& out);
    bool ReadPrimitiveType(PrimitiveType& type);
    bool ReadLibrary();
    bool ReadClassInfo(int32_t& objectId, ClassInfo& info);
    bool ReadMemberTypes(ClassInfo& info);
    bool ClaimId(int32_t objectId, Object*& slot);
    bool ReadObjectRecord(uint8_t type, int depth, int32_t& objectId);
    bool ReadClassBody(Object& obj, int depth);
    bool ReadBinaryArray(int depth, int32_t& objectId);
    bool ReadPrimitiveArray(int32_t& objectId);
    bool ReadValueRecord(int depth, Value& out);
    bool ReadMemberValue(const MemberType& type, int depth, Value& out);

    std::string_view in_;
    size_t pos_ = 0;
    std::string error_;

    Message* msg_ = nullptr;
    std::unordered_map<int32_t, std::string> libraries_;
    std::unordered_map<int32_t, std::shared_ptr<const ClassInfo>> metadata_;
    std::vector<int32_t> references_;
};

/// The value of a message that holds exactly one boxed primitive of this type (the platform's
/// System.Int32, System.Single or System.Boolean with its one member "m_value"); nullopt otherwise.
std::optional<int32_t> BoxedInt32(const Message& m);
std::optional<float> BoxedSingle(const Message& m);
std::optional<bool> BoxedBoolean(const Message& m);

}  // namespace engine::nrbf
