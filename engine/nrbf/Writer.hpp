#pragma once
// Appends MS-NRBF records to a byte string. The caller lays out the object graph (ids, order);
// the writer only encodes each record exactly as the format defines it, little-endian.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/nrbf/Records.hpp"

namespace engine::nrbf {

class Writer {
public:
    /// Appends to `out`, which must outlive the writer.
    explicit Writer(std::string& out) : out_(out) {}

    /// SerializedStreamHeader: the given root id, header id -1, version 1.0.
    void Header(int32_t rootId = 1);
    /// MessageEnd.
    void MessageEnd();
    /// BinaryLibrary: a library id (positive) and its full name.
    void Library(int32_t libraryId, std::string_view name);
    /// ClassWithMembersAndTypes (info.libraryId > 0) or SystemClassWithMembersAndTypes (0);
    /// the member values follow, written by the caller in member order.
    void ClassWithMembersAndTypes(int32_t objectId, const ClassInfo& info);
    /// ClassWithId: an object that reuses the metadata of the earlier object `metadataId`.
    void ClassWithId(int32_t objectId, int32_t metadataId);
    /// BinaryObjectString.
    void ObjectString(int32_t objectId, std::string_view text);
    /// MemberReference to an object written elsewhere in the message.
    void MemberReference(int32_t idRef);
    /// ObjectNull.
    void ObjectNull();
    /// BinaryArray, single dimension, of `length` elements of a class type; the element records follow.
    void BinaryArraySingle(int32_t objectId, int32_t length, const MemberType& elementType);
    /// ArraySinglePrimitive header; `length` primitive values follow.
    void ArraySinglePrimitive(int32_t objectId, int32_t length, PrimitiveType type);

    /// Raw primitive values (members of primitive type, elements of primitive arrays).
    void Int32(int32_t v);
    void Single(float v);
    void Boolean(bool v);
    /// A LengthPrefixedString (7-bit encoded length, then UTF-8 bytes).
    void String(std::string_view s);

    /// A complete message holding a boxed primitive: the platform's System.Int32/Single/Boolean
    /// class with the one member "m_value".
    void BoxedInt32Message(int32_t v);
    void BoxedSingleMessage(float v);
    void BoxedBooleanMessage(bool v);

private:
    void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
    void Record(RecordType t) { Byte(static_cast<uint8_t>(t)); }
    void BoxedMessage(const char* className, PrimitiveType type);

    std::string& out_;
};

}  // namespace engine::nrbf
