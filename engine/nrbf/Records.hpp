#pragma once
// The binary object serialization format (MS-NRBF): the record and type codes, and the class
// metadata that class records carry. Only the parts that the progress file uses are here.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::nrbf {

enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ArraySinglePrimitive = 15,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// The primitive types we read and write; the format has more, which the reader rejects.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Int32 = 8,
    Single = 11,
};

/// BinaryArray shapes; only a single-dimension, zero-based array is supported.
enum class BinaryArrayType : uint8_t { Single = 0 };

/// The declared type of one member (BinaryTypeEnum plus its additional information).
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  ///< for Primitive and PrimitiveArray
    std::string className;                           ///< for SystemClass and Class
    int32_t libraryId = 0;                           ///< for Class

    static MemberType Primitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, 0}; }
    static MemberType PrimitiveArray(PrimitiveType t) { return {BinaryType::PrimitiveArray, t, {}, 0}; }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, 0}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, 0}; }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), 0};
    }
    static MemberType Class(std::string name, int32_t library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), library};
    }
};

/// The metadata of a class record: its name, members in order with their types, and its library
/// (0 for a class of the platform's core library, which has no library record).
struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
    int32_t libraryId = 0;
};

/// The platform's core library as its serializer names it inside generic type names.
inline constexpr const char* kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

/// "T, library" in brackets, as a generic argument inside a type name.
inline std::string GenericArgument(const std::string& type, const std::string& library) {
    return "[" + type + ", " + library + "]";
}

}  // namespace engine::nrbf
