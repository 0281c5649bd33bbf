/*
 * Encodes records field by field onto the end of the caller's string, with no length patched in
 * later. Each record method emits its type byte first, then its fields through the small Byte,
 * Int32 and String helpers. No state links the calls, so ids, counts and record order go
 * unchecked: the caller must follow a class or array header with exactly the values it announces.
 */
#include "engine/nrbf/Writer.hpp"

#include <cstring>

namespace engine::nrbf {

void Writer::Int32(int32_t v) {
    // Shifting the unsigned value yields the low byte first on any host, so 258 becomes the bytes
    // 2, 1, 0, 0.
    const auto u = static_cast<uint32_t>(v);
    const char bytes[4] = {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
                           static_cast<char>(u >> 24)};
    out_.append(bytes, 4);
}

void Writer::Single(float v) {
    int32_t bits;
    // Copying the bits keeps the exact float pattern, negative zero included, where a cast would
    // convert to an integer.
    std::memcpy(&bits, &v, sizeof bits);
    Int32(bits);
}

void Writer::Boolean(bool v) { Byte(v ? 1 : 0); }

void Writer::String(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    // Seven bits go out per byte, lowest first, with the high bit set while more follow: length
    // 300 gives 0xAC, 0x02. Testing at the end lets an empty string still write its single zero
    // byte.
    do {
        uint8_t b = n & 0x7f;
        n >>= 7;
        if (n != 0) b |= 0x80;
        Byte(b);
    } while (n != 0);
    out_.append(s);
}

void Writer::Header(int32_t rootId) {
    Record(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(-1);
    Int32(1);
    Int32(0);
}

void Writer::MessageEnd() { Record(RecordType::MessageEnd); }

void Writer::Library(int32_t libraryId, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    Int32(libraryId);
    String(name);
}

void Writer::ClassWithMembersAndTypes(int32_t objectId, const ClassInfo& info) {
    Record(info.libraryId > 0 ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes);
    Int32(objectId);
    String(info.name);
    // The count comes from the names alone, so memberTypes must hold one entry per name or the
    // fields after it are misread.
    Int32(static_cast<int32_t>(info.memberNames.size()));
    for (const auto& name : info.memberNames) String(name);
    for (const auto& t : info.memberTypes) Byte(static_cast<uint8_t>(t.binaryType));
    // The extra type details form a second run after all the type codes, in the same member order;
    // kinds under default have none.
    for (const auto& t : info.memberTypes) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                String(t.className);
                break;
            case BinaryType::Class:
                String(t.className);
                Int32(t.libraryId);
                break;
            default:
                break;
        }
    }
    if (info.libraryId > 0) Int32(info.libraryId);
}

void Writer::ClassWithId(int32_t objectId, int32_t metadataId) {
    Record(RecordType::ClassWithId);
    Int32(objectId);
    Int32(metadataId);
}

void Writer::ObjectString(int32_t objectId, std::string_view text) {
    Record(RecordType::BinaryObjectString);
    Int32(objectId);
    String(text);
}

void Writer::MemberReference(int32_t idRef) {
    Record(RecordType::MemberReference);
    Int32(idRef);
}

void Writer::ObjectNull() { Record(RecordType::ObjectNull); }

void Writer::BinaryArraySingle(int32_t objectId, int32_t length, const MemberType& elementType) {
    Record(RecordType::BinaryArray);
    Int32(objectId);
    Byte(static_cast<uint8_t>(BinaryArrayType::Single));
    Int32(1);  // rank
    Int32(length);
    Byte(static_cast<uint8_t>(elementType.binaryType));
    if (elementType.binaryType == BinaryType::SystemClass) {
        String(elementType.className);
    } else if (elementType.binaryType == BinaryType::Class) {
        String(elementType.className);
        Int32(elementType.libraryId);
    } else if (elementType.binaryType == BinaryType::Primitive ||
               elementType.binaryType == BinaryType::PrimitiveArray) {
        Byte(static_cast<uint8_t>(elementType.primitive));
    }
}

void Writer::ArraySinglePrimitive(int32_t objectId, int32_t length, PrimitiveType type) {
    Record(RecordType::ArraySinglePrimitive);
    Int32(objectId);
    Int32(length);
    Byte(static_cast<uint8_t>(type));
}

void Writer::BoxedMessage(const char* className, PrimitiveType type) {
    // Object id 1 matches the root id in the header. The message is left open here: the caller
    // must append the one raw value and then MessageEnd.
    Header(1);
    ClassInfo info{className, {"m_value"}, {MemberType::Primitive(type)}, 0};
    ClassWithMembersAndTypes(1, info);
}

void Writer::BoxedInt32Message(int32_t v) {
    BoxedMessage("System.Int32", PrimitiveType::Int32);
    Int32(v);
    MessageEnd();
}

void Writer::BoxedSingleMessage(float v) {
    BoxedMessage("System.Single", PrimitiveType::Single);
    Single(v);
    MessageEnd();
}

void Writer::BoxedBooleanMessage(bool v) {
    BoxedMessage("System.Boolean", PrimitiveType::Boolean);
    Boolean(v);
    MessageEnd();
}

}  // namespace engine::nrbf
