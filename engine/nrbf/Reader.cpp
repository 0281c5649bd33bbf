#include "engine/nrbf/Reader.hpp"

#include <cstring>

namespace engine::nrbf {

bool Object::IsClass(std::string_view name, std::initializer_list<std::string_view> members) const {
    if (kind != Kind::Class || !classInfo || classInfo->name != name) return false;
    if (classInfo->memberNames.size() != members.size()) return false;
    size_t i = 0;
    for (std::string_view m : members) {
        if (classInfo->memberNames[i++] != m) return false;
    }
    return true;
}

const Value* Object::Member(std::string_view name) const {
    if (kind != Kind::Class || !classInfo) return nullptr;
    for (size_t i = 0; i < classInfo->memberNames.size(); ++i) {
        if (classInfo->memberNames[i] == name) return &values[i];
    }
    return nullptr;
}

bool Object::IsPrimitiveArray(PrimitiveType type) const {
    return kind == Kind::Array && elementType.binaryType == BinaryType::Primitive &&
           elementType.primitive == type;
}

const Object* Message::Find(int32_t id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

const Object* Message::Deref(const Value& v) const {
    return v.kind == Value::Kind::Object ? Find(v.objectId) : nullptr;
}

namespace {
const Value* BoxedValue(const Message& m, const char* className, Value::Kind kind) {
    const Object* root = m.Root();
    if (m.objects.size() != 1 || !root || !root->library.empty()) return nullptr;
    if (!root->IsClass(className, {"m_value"}) || root->values[0].kind != kind) return nullptr;
    return &root->values[0];
}
}  // namespace

std::optional<int32_t> BoxedInt32(const Message& m) {
    if (const Value* v = BoxedValue(m, "System.Int32", Value::Kind::Int32)) return v->int32;
    return std::nullopt;
}

std::optional<float> BoxedSingle(const Message& m) {
    if (const Value* v = BoxedValue(m, "System.Single", Value::Kind::Single)) return v->single;
    return std::nullopt;
}

std::optional<bool> BoxedBoolean(const Message& m) {
    if (const Value* v = BoxedValue(m, "System.Boolean", Value::Kind::Boolean)) return v->boolean;
    return std::nullopt;
}

bool Reader::Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why) + " at byte " + std::to_string(pos_);
    return false;
}

bool Reader::ReadByte(uint8_t& b) {
    if (pos_ >= in_.size()) return Fail("unexpected end of data");
    b = static_cast<uint8_t>(in_[pos_++]);
    return true;
}

bool Reader::ReadInt32(int32_t& v) {
    if (Remaining() < 4) return Fail("unexpected end of data");
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += 4;
    v = static_cast<int32_t>(u);
    return true;
}

bool Reader::ReadString(std::string& s) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) return Fail("string length too long");
        uint8_t b = 0;
        if (!ReadByte(b)) return false;
        if (shift == 28 && (b & 0xf8) != 0) return Fail("string length too long");
        length |= static_cast<uint32_t>(b & 0x7f) << shift;
        if ((b & 0x80) == 0) break;
    }
    if (length > Remaining()) return Fail("string longer than the data");
    s.assign(in_.substr(pos_, length));
    pos_ += length;
    return true;
}

bool Reader::ReadPrimitiveType(PrimitiveType& type) {
    uint8_t code = 0;
    if (!ReadByte(code)) return false;
    switch (static_cast<PrimitiveType>(code)) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Int32:
        case PrimitiveType::Single: type = static_cast<PrimitiveType>(code); return true;
    }
    return Fail("unsupported primitive type " + std::to_string(code));
}

bool Reader::ReadPrimitive(PrimitiveType type, Value& out) {
    switch (type) {
        case PrimitiveType::Boolean: {
            uint8_t b = 0;
            if (!ReadByte(b)) return false;
            if (b > 1) return Fail("bad boolean");
            out.kind = Value::Kind::Boolean;
            out.boolean = b == 1;
            return true;
        }
        case PrimitiveType::Int32:
            out.kind = Value::Kind::Int32;
            return ReadInt32(out.int32);
        case PrimitiveType::Single: {
            int32_t bits;
            if (!ReadInt32(bits)) return false;
            out.kind = Value::Kind::Single;
            std::memcpy(&out.single, &bits, sizeof bits);
            return true;
        }
    }
    return Fail("unsupported primitive type");
}

bool Reader::ReadLibrary() {
    int32_t id;
    std::string name;
    if (!ReadInt32(id) || !ReadString(name)) return false;
    if (id <= 0) return Fail("bad library id");
    if (!libraries_.emplace(id, std::move(name)).second) return Fail("duplicate library id");
    return true;
}

bool Reader::ReadClassInfo(int32_t& objectId, ClassInfo& info) {
    int32_t count;
    if (!ReadInt32(objectId) || !ReadString(info.name) || !ReadInt32(count)) return false;
    // Each member needs at least a name length byte, a type byte and a value byte.
    if (count < 0 || static_cast<size_t>(count) > Remaining() / 3) return Fail("bad member count");
    info.memberNames.resize(static_cast<size_t>(count));
    for (auto& name : info.memberNames) {
        if (!ReadString(name)) return false;
    }
    return true;
}

bool Reader::ReadMemberTypes(ClassInfo& info) {
    info.memberTypes.resize(info.memberNames.size());
    for (auto& t : info.memberTypes) {
        uint8_t code = 0;
        if (!ReadByte(code)) return false;
        if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return Fail("bad member type");
        t.binaryType = static_cast<BinaryType>(code);
    }
    for (auto& t : info.memberTypes) {
        switch (t.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!ReadPrimitiveType(t.primitive)) return false;
                break;
            case BinaryType::SystemClass:
                if (!ReadString(t.className)) return false;
                break;
            case BinaryType::Class:
                if (!ReadString(t.className) || !ReadInt32(t.libraryId)) return false;
                if (!libraries_.count(t.libraryId)) return Fail("member type names an unknown library");
                break;
            default: break;
        }
    }
    return true;
}

bool Reader::ClaimId(int32_t objectId, Object*& slot) {
    if (objectId == 0) return Fail("object id 0");
    auto [it, fresh] = msg_->objects.try_emplace(objectId);
    if (!fresh) return Fail("duplicate object id " + std::to_string(objectId));
    slot = &it->second;
    return true;
}

bool Reader::ReadClassBody(Object& obj, int depth) {
    const auto& types = obj.classInfo->memberTypes;
    if (types.size() > Remaining()) return Fail("members beyond the data");
    obj.values.resize(types.size());
    for (size_t i = 0; i < types.size(); ++i) {
        if (!ReadMemberValue(types[i], depth, obj.values[i])) return false;
    }
    return true;
}

bool Reader::ReadObjectRecord(uint8_t type, int depth, int32_t& objectId) {
    if (depth > kMaxNesting) return Fail("records nested too deep");
    Object* obj = nullptr;
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId: {
            int32_t metadataId;
            if (!ReadInt32(objectId) || !ReadInt32(metadataId)) return false;
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end()) return Fail("class metadata of an unknown object");
            if (!ClaimId(objectId, obj)) return false;
            obj->classInfo = it->second;
            if (it->second->libraryId > 0) obj->library = libraries_.at(it->second->libraryId);
            return ReadClassBody(*obj, depth);
        }
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            auto info = std::make_shared<ClassInfo>();
            if (!ReadClassInfo(objectId, *info) || !ReadMemberTypes(*info)) return false;
            if (static_cast<RecordType>(type) == RecordType::ClassWithMembersAndTypes) {
                if (!ReadInt32(info->libraryId)) return false;
                auto lib = libraries_.find(info->libraryId);
                if (info->libraryId <= 0 || lib == libraries_.end()) return Fail("class of an unknown library");
                if (!ClaimId(objectId, obj)) return false;
                obj->library = lib->second;
            } else if (!ClaimId(objectId, obj)) {
                return false;
            }
            metadata_[objectId] = info;
            obj->classInfo = std::move(info);
            return ReadClassBody(*obj, depth);
        }
        case RecordType::BinaryObjectString: {
            std::string text;
            if (!ReadInt32(objectId) || !ReadString(text) || !ClaimId(objectId, obj)) return false;
            obj->kind = Object::Kind::String;
            obj->text = std::move(text);
            return true;
        }
        case RecordType::BinaryArray: return ReadBinaryArray(depth, objectId);
        case RecordType::ArraySinglePrimitive: return ReadPrimitiveArray(objectId);
        default: break;
    }
    return Fail("unexpected record type " + std::to_string(type));
}

bool Reader::ReadBinaryArray(int depth, int32_t& objectId) {
    uint8_t shape = 0, elementCode = 0;
    int32_t rank, length;
    if (!ReadInt32(objectId) || !ReadByte(shape) || !ReadInt32(rank)) return false;
    if (shape != static_cast<uint8_t>(BinaryArrayType::Single) || rank != 1) {
        return Fail("unsupported array shape");
    }
    if (!ReadInt32(length) || !ReadByte(elementCode)) return false;
    MemberType element;
    element.binaryType = static_cast<BinaryType>(elementCode);
    if (element.binaryType == BinaryType::SystemClass) {
        if (!ReadString(element.className)) return false;
    } else if (element.binaryType == BinaryType::Class) {
        if (!ReadString(element.className) || !ReadInt32(element.libraryId)) return false;
        if (!libraries_.count(element.libraryId)) return Fail("array of an unknown library");
    } else {
        return Fail("unsupported array element type");
    }
    // Every element record takes at least one byte.
    if (length < 0 || static_cast<size_t>(length) > Remaining()) return Fail("bad array length");
    Object* obj = nullptr;
    if (!ClaimId(objectId, obj)) return false;
    obj->kind = Object::Kind::Array;
    obj->elementType = std::move(element);
    obj->values.resize(static_cast<size_t>(length));
    for (auto& v : obj->values) {
        if (!ReadValueRecord(depth + 1, v)) return false;
    }
    return true;
}

bool Reader::ReadPrimitiveArray(int32_t& objectId) {
    int32_t length;
    PrimitiveType type;
    if (!ReadInt32(objectId) || !ReadInt32(length) || !ReadPrimitiveType(type)) return false;
    const size_t size = type == PrimitiveType::Boolean ? 1 : 4;
    if (length < 0 || static_cast<size_t>(length) > Remaining() / size) return Fail("bad array length");
    Object* obj = nullptr;
    if (!ClaimId(objectId, obj)) return false;
    obj->kind = Object::Kind::Array;
    obj->elementType = MemberType::Primitive(type);
    obj->values.resize(static_cast<size_t>(length));
    for (auto& v : obj->values) {
        if (!ReadPrimitive(type, v)) return false;
    }
    return true;
}

bool Reader::ReadValueRecord(int depth, Value& out) {
    for (;;) {
        uint8_t type = 0;
        if (!ReadByte(type)) return false;
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                if (!ReadLibrary()) return false;
                continue;
            case RecordType::MemberReference:
                out.kind = Value::Kind::Object;
                if (!ReadInt32(out.objectId)) return false;
                references_.push_back(out.objectId);
                return true;
            case RecordType::ObjectNull:
                out.kind = Value::Kind::Null;
                return true;
            default:
                out.kind = Value::Kind::Object;
                return ReadObjectRecord(type, depth, out.objectId);
        }
    }
}

bool Reader::ReadMemberValue(const MemberType& type, int depth, Value& out) {
    if (type.binaryType == BinaryType::Primitive) return ReadPrimitive(type.primitive, out);
    return ReadValueRecord(depth + 1, out);
}

bool Reader::ReadMessage(Message& out) {
    if (!error_.empty()) return false;
    out = Message{};
    msg_ = &out;
    libraries_.clear();
    metadata_.clear();
    references_.clear();

    uint8_t type = 0;
    int32_t headerId, major, minor;
    if (!ReadByte(type)) return false;
    if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) return Fail("no message header");
    if (!ReadInt32(out.rootId) || !ReadInt32(headerId) || !ReadInt32(major) || !ReadInt32(minor)) return false;
    if (headerId != -1 || major != 1 || minor != 0) return Fail("unsupported message header");

    for (;;) {
        if (!ReadByte(type)) return false;
        if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
        if (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
            if (!ReadLibrary()) return false;
            continue;
        }
        int32_t id;
        if (!ReadObjectRecord(type, 0, id)) return false;
    }
    for (int32_t id : references_) {
        if (!out.Find(id)) return Fail("reference to missing object " + std::to_string(id));
    }
    if (!out.Root()) return Fail("message without its root object");
    msg_ = nullptr;
    return true;
}

}  // namespace engine::nrbf
