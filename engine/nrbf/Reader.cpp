/*
 * Parses NRBF messages, the binary serialization format of .NET, into a Message and looks things
 * up in the result. ReadMessage checks the header and reads records until the end marker; nested
 * records recurse through ReadValueRecord, ReadObjectRecord and ReadValues. Objects, values,
 * classes and members go into flat arrays that grow while reading, so records are tied together by
 * index, and Finish turns the indexes into views once nothing grows any more. Class and member
 * names are views of the input, which therefore has to outlive the message. Lookups such as Find
 * and Member belong after a successful read.
 */
#include "engine/nrbf/Reader.hpp"

#include <algorithm>
#include <cstring>

namespace engine::nrbf {

// Names must match in number and order, not just as a set. The library is not compared, so a
// caller that cares checks it separately.
bool ClassView::Is(std::string_view className, std::initializer_list<std::string_view> members) const {
    return name == className && memberNames.size() == members.size() &&
           std::equal(members.begin(), members.end(), memberNames.begin());
}

// classInfo is null until Finish sets it, so this is false for an object still being read.
bool Object::IsClass(std::string_view name, std::initializer_list<std::string_view> members) const {
    return kind == Kind::Class && classInfo && classInfo->Is(name, members);
}

// Relies on values running parallel to memberNames: the value of member i is values[i]. With a
// repeated name the first one wins. The pointer leads into the message's own array and ends with
// the next Clear.
const Value* Object::Member(std::string_view name) const {
    if (kind != Kind::Class || !classInfo) return nullptr;
    for (size_t i = 0; i < classInfo->memberNames.size(); ++i) {
        if (classInfo->memberNames[i] == name) return &values[i];
    }
    return nullptr;
}

bool Object::IsPrimitiveArray(PrimitiveType type) const {
    return kind == Kind::Array && elementType.binaryType == BinaryType::Primitive && elementType.primitive == type;
}

// Uses whichever index IndexIds built: the table if it is filled, else the sorted list. An unknown
// id gives null either way.
const Object* Message::Find(int32_t id) const {
    if (!dense_.empty()) {
        // Widened to 64 bits, because ids may be negative and the difference of two int32 values
        // can overflow.
        const int64_t slot = static_cast<int64_t>(id) - denseBase_;
        if (slot < 0 || slot >= static_cast<int64_t>(dense_.size())) return nullptr;
        // Slots hold the object's index plus one, so that 0 can mark an id nobody has. With ids 5,
        // 6 and 8 in that order the base is 5 and the table is 1, 2, 0, 3: id 8 finds objects_[2],
        // id 7 finds nothing.
        const uint32_t index = dense_[static_cast<size_t>(slot)];
        return index == 0 ? nullptr : &objects_[index - 1];
    }
    auto it = std::lower_bound(byId_.begin(), byId_.end(), id,
                               [](const std::pair<int32_t, uint32_t>& e, int32_t key) { return e.first < key; });
    return it == byId_.end() || it->first != id ? nullptr : &objects_[it->second];
}

// Writers number objects from 1 upwards (value types downwards), so the ids usually fill a
// small range: then a table by id, else the ids sorted. Either finds a repeated id.
bool Message::IndexIds() {
    dense_.clear();
    if (objects_.empty()) return true;
    int64_t low = objects_[0].id, high = low;
    for (const Object& o : objects_) {
        low = std::min<int64_t>(low, o.id);
        high = std::max<int64_t>(high, o.id);
    }
    // Keeps the table in proportion to the object count, whatever ids the data holds. Ten objects
    // allow a spread below 104; two objects with ids 1 and 1000 spread over 999, above their limit
    // of 72, and are sorted instead.
    if (high - low < 4 * static_cast<int64_t>(objects_.size()) + 64) {
        denseBase_ = low;
        dense_.assign(static_cast<size_t>(high - low + 1), 0);
        for (size_t i = 0; i < objects_.size(); ++i) {
            uint32_t& slot = dense_[static_cast<size_t>(objects_[i].id - low)];
            // A slot already taken means an earlier object has this id.
            if (slot != 0) {
                repeatedId_ = objects_[i].id;
                dense_.clear();
                return false;
            }
            slot = static_cast<uint32_t>(i + 1);
        }
        return true;
    }
    byId_.clear();
    for (size_t i = 0; i < objects_.size(); ++i) byId_.emplace_back(objects_[i].id, static_cast<uint32_t>(i));
    // Sorting brings equal ids side by side, so comparing neighbours finds a repeat, and it gives
    // Find the order its binary search needs.
    std::sort(byId_.begin(), byId_.end());
    for (size_t i = 1; i < byId_.size(); ++i) {
        if (byId_[i].first == byId_[i - 1].first) {
            repeatedId_ = byId_[i].first;
            return false;
        }
    }
    return true;
}

// Strings and arrays are objects too, so a string member is also followed through here. Null and
// primitive values give a null pointer, as does an id that is not in the message.
const Object* Message::Deref(const Value& v) const {
    return v.kind == Value::Kind::Object ? Find(v.objectId) : nullptr;
}

// Ends the life of views and pointers taken from the previous contents. Both indexes must be
// emptied, since Find picks between them by whether dense_ is empty.
void Message::Clear() {
    rootId = 0;
    objects_.clear();
    values_.clear();
    classes_.clear();
    memberNames_.clear();
    memberTypes_.clear();
    byId_.clear();
    dense_.clear();
}

namespace {
// Accepts only a message that is nothing but one boxed primitive: a single object, without a
// library, whose one member is m_value and of the expected kind. IsClass proves that there is
// exactly one member, so values[0] exists when it is read.
const Value* BoxedValue(const Message& m, const char* className, Value::Kind kind) {
    const Object* root = m.Root();
    if (m.Objects().size() != 1 || !root || !root->library.empty()) return nullptr;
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

// Keeps the first error, as that one is nearest the cause; later calls while the recursion unwinds
// change nothing. Returns false so that callers can fail in one statement. The position is where
// reading stopped, which may lie past the start of the bad field.
bool Reader::Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why) + " at byte " + std::to_string(pos_);
    return false;
}

bool Reader::FailAtEnd() { return Fail("unexpected end of data"); }

bool Reader::ReadByte(uint8_t& b) {
    if (pos_ >= in_.size()) [[unlikely]]
        return FailAtEnd();
    b = static_cast<uint8_t>(in_[pos_++]);
    return true;
}

bool Reader::ReadInt32(int32_t& v) {
    if (Remaining() < 4) [[unlikely]]
        return FailAtEnd();
    // Puts the number together from bytes, lowest first, so it depends neither on the machine's
    // byte order nor on alignment: 2A 01 00 00 gives 42 + 256 = 298.
    const auto* p = reinterpret_cast<const unsigned char*>(in_.data() + pos_);
    v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                             static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    pos_ += 4;
    return true;
}

// Reads a length in groups of seven bits, lowest first, with the top bit of a byte saying that
// another follows, then that many bytes of text. AC 02 gives 44 + (2 << 7) = 300. The result is a
// view of the input, not a copy.
bool Reader::ReadString(std::string_view& s) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) return Fail("string length too long");
        uint8_t b = 0;
        if (!ReadByte(b)) return false;
        // The fifth byte may add only three bits and may not continue, which holds the length to
        // 31 bits.
        if (shift == 28 && (b & 0xf8) != 0) return Fail("string length too long");
        length |= static_cast<uint32_t>(b & 0x7f) << shift;
        if ((b & 0x80) == 0) break;
    }
    if (length > Remaining()) return Fail("string longer than the data");
    s = in_.substr(pos_, length);
    pos_ += length;
    return true;
}

// The gate for primitive types: a code let through here also needs a case in ReadPrimitive and an
// element size in ReadPrimitiveArray.
bool Reader::ReadPrimitiveType(PrimitiveType& type) {
    uint8_t code = 0;
    if (!ReadByte(code)) return false;
    switch (static_cast<PrimitiveType>(code)) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Int32:
        case PrimitiveType::Single:
            type = static_cast<PrimitiveType>(code);
            return true;
    }
    return Fail("unsupported primitive type " + std::to_string(code));
}

bool Reader::ReadPrimitive(PrimitiveType type, Value& out) {
    switch (type) {
        case PrimitiveType::Boolean: {
            uint8_t b = 0;
            if (!ReadByte(b)) return false;
            // Any byte but 0 or 1 is refused rather than taken as true.
            if (b > 1) return Fail("bad boolean");
            out.kind = Value::Kind::Boolean;
            out.boolean = b == 1;
            return true;
        }
        case PrimitiveType::Int32:
            out.kind = Value::Kind::Int32;
            return ReadInt32(out.int32);
        case PrimitiveType::Single: {
            int32_t bits = 0;
            if (!ReadInt32(bits)) return false;
            out.kind = Value::Kind::Single;
            // Copies the bit pattern, so every float, NaN included, arrives unchanged.
            std::memcpy(&out.single, &bits, sizeof bits);
            return true;
        }
    }
    return Fail("unsupported primitive type");
}

// Knows only libraries already read, so a library record has to come before the first class or
// type that names it.
const std::string_view* Reader::Library(int32_t id) const {
    auto it = libraries_.find(id);
    return it == libraries_.end() ? nullptr : &it->second;
}

bool Reader::ReadLibrary() {
    int32_t id = 0;
    std::string_view name;
    if (!ReadInt32(id) || !ReadString(name)) return false;
    if (id <= 0) return Fail("bad library id");
    // emplace leaves an existing entry alone and reports it, so an id cannot be given a second
    // meaning within a message.
    if (!libraries_.emplace(id, name).second) return Fail("duplicate library id");
    return true;
}

bool Reader::ReadClassInfo(int32_t& objectId, uint32_t& classIndex) {
    ClassView info;
    int32_t count = 0;
    if (!ReadInt32(objectId) || !ReadString(info.name) || !ReadInt32(count)) return false;
    // Each member needs at least a name length byte, a type byte and a value byte.
    if (count < 0 || static_cast<size_t>(count) > Remaining() / 3) return Fail("bad member count");
    auto& names = msg_->memberNames_;
    // An offset, not a pointer: memberNames_ may move when a later class adds its names.
    info.firstMember_ = static_cast<uint32_t>(names.size());
    info.memberCount_ = static_cast<uint32_t>(count);
    names.resize(names.size() + info.memberCount_);
    for (uint32_t i = 0; i < info.memberCount_; ++i) {
        if (!ReadString(names[info.firstMember_ + i])) return false;
    }
    classIndex = static_cast<uint32_t>(msg_->classes_.size());
    msg_->classes_.push_back(info);
    return true;
}

bool Reader::ReadMemberTypes(uint32_t classIndex) {
    const ClassView& info = msg_->classes_[classIndex];
    auto& types = msg_->memberTypes_;
    // Keeps memberTypes_ parallel to memberNames_, so one offset serves both. This holds because
    // the types are read right after the names, before a nested class can append its own.
    types.resize(info.firstMember_ + info.memberCount_);
    const std::span<TypeView> mine(types.data() + info.firstMember_, info.memberCount_);
    // All type codes come first and the extra details follow in a second run, hence two loops. For
    // a primitive, a string and a class member that is three codes, then a primitive code, then a
    // class name with its library id.
    for (auto& t : mine) {
        uint8_t code = 0;
        if (!ReadByte(code)) return false;
        if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return Fail("bad member type");
        t.binaryType = static_cast<BinaryType>(code);
    }
    for (auto& t : mine) {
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
                if (!Library(t.libraryId)) return Fail("member type names an unknown library");
                break;
            default:
                break;
        }
    }
    return true;
}

// A repeated id is found once the message is read, when the ids are sorted.
bool Reader::ClaimId(int32_t objectId, Object::Kind kind, uint32_t& index) {
    // Id 0 is refused, while negative ids are allowed.
    if (objectId == 0) return Fail("object id 0");
    // Callers keep this index instead of a reference, since nested records add to objects_ and may
    // move it.
    index = static_cast<uint32_t>(msg_->objects_.size());
    Object& obj = msg_->objects_.emplace_back();
    obj.kind = kind;
    obj.id = objectId;
    return true;
}

// Reads `count` values of the class's member types, or all of `sameType`. Values go into the
// message's one array; nested records append behind them, so slots are written by index, never
// through a reference held across a nested read.
bool Reader::ReadValues(uint32_t objectIndex, uint32_t count, const TypeView* sameType, uint32_t classIndex,
                        int depth) {
    auto& values = msg_->values_;
    const auto first = static_cast<uint32_t>(values.size());
    msg_->objects_[objectIndex].firstValue_ = first;
    msg_->objects_[objectIndex].valueCount_ = count;
    // Reserves the whole run before any nested read, so an object's values stay together. An outer
    // object with two members takes slots 0 and 1; a nested one with three takes 2 to 4.
    values.resize(values.size() + count);
    const uint32_t firstMember = sameType ? 0 : msg_->classes_[classIndex].firstMember_;
    for (uint32_t i = 0; i < count; ++i) {
        // Fetched anew for each value, and not used after the nested read below, because a nested
        // class can grow memberTypes_ and move it.
        const TypeView& type = sameType ? *sameType : msg_->memberTypes_[firstMember + i];
        if (type.binaryType == BinaryType::Primitive) {
            if (!ReadPrimitive(type.primitive, values[first + i])) return false;
        } else {
            // A value that is not primitive comes as a record of its own, one level deeper.
            Value v;
            if (!ReadValueRecord(depth + 1, v)) return false;
            // Field by field: a whole copy of `v`, just written in pieces, stalls the store.
            values[first + i].kind = v.kind;
            values[first + i].objectId = v.objectId;
        }
    }
    return true;
}

bool Reader::ReadClassBody(uint32_t objectIndex, int depth) {
    const uint32_t classIndex = msg_->objects_[objectIndex].class_;
    const uint32_t count = msg_->classes_[classIndex].memberCount_;
    // Every member takes at least one byte. The check matters most for ClassWithId, where a few
    // bytes can name a class with many members and would otherwise reserve room for all of them.
    if (count > Remaining()) return Fail("members beyond the data");
    return ReadValues(objectIndex, count, nullptr, classIndex, depth);
}

bool Reader::ReadObjectRecord(uint8_t type, int depth, int32_t& objectId) {
    // Bounds the recursion, which the input controls: each nested value adds one to depth, and
    // top-level records start at 0.
    if (depth > kMaxNesting) return Fail("records nested too deep");
    uint32_t index = 0;
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId: {
            int32_t metadataId = 0;
            if (!ReadInt32(objectId) || !ReadInt32(metadataId)) return false;
            // Takes the class layout from an object read earlier, named by its id, so the members
            // are not described again. The other object must have come first.
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end()) return Fail("class metadata of an unknown object");
            if (!ClaimId(objectId, Object::Kind::Class, index)) return false;
            msg_->objects_[index].class_ = it->second;
            msg_->objects_[index].library = msg_->classes_[it->second].library;
            return ReadClassBody(index, depth);
        }
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            uint32_t classIndex = 0;
            if (!ReadClassInfo(objectId, classIndex) || !ReadMemberTypes(classIndex)) return false;
            if (static_cast<RecordType>(type) == RecordType::ClassWithMembersAndTypes) {
                int32_t libraryId = 0;
                if (!ReadInt32(libraryId)) return false;
                // Zero and negative ids never name a library, as ReadLibrary takes only positive
                // ones. A system class skips this step and keeps an empty library, which
                // BoxedValue checks for.
                const std::string_view* library = libraryId > 0 ? Library(libraryId) : nullptr;
                if (!library) return Fail("class of an unknown library");
                msg_->classes_[classIndex].library = *library;
            }
            if (!ClaimId(objectId, Object::Kind::Class, index)) return false;
            // Entered before the body is read, so that an object nested inside can already reuse
            // the class, as the next node of a linked list would.
            metadata_[objectId] = classIndex;
            msg_->objects_[index].class_ = classIndex;
            msg_->objects_[index].library = msg_->classes_[classIndex].library;
            return ReadClassBody(index, depth);
        }
        case RecordType::BinaryObjectString: {
            std::string_view text;
            if (!ReadInt32(objectId) || !ReadString(text) || !ClaimId(objectId, Object::Kind::String, index)) {
                return false;
            }
            msg_->objects_[index].text = text;
            return true;
        }
        case RecordType::BinaryArray:
            return ReadBinaryArray(depth, objectId);
        case RecordType::ArraySinglePrimitive:
            return ReadPrimitiveArray(objectId);
        default:
            break;
    }
    return Fail("unexpected record type " + std::to_string(type));
}

// Reads a one-dimensional array whose elements are records of a class or system class; other
// shapes and element types fail. Primitive elements have a record type of their own, read by
// ReadPrimitiveArray.
bool Reader::ReadBinaryArray(int depth, int32_t& objectId) {
    uint8_t shape = 0, elementCode = 0;
    int32_t rank = 0, length = 0;
    if (!ReadInt32(objectId) || !ReadByte(shape) || !ReadInt32(rank)) return false;
    if (shape != static_cast<uint8_t>(BinaryArrayType::Single) || rank != 1) {
        return Fail("unsupported array shape");
    }
    if (!ReadInt32(length) || !ReadByte(elementCode)) return false;
    TypeView element;
    element.binaryType = static_cast<BinaryType>(elementCode);
    if (element.binaryType == BinaryType::SystemClass) {
        if (!ReadString(element.className)) return false;
    } else if (element.binaryType == BinaryType::Class) {
        if (!ReadString(element.className) || !ReadInt32(element.libraryId)) return false;
        if (!Library(element.libraryId)) return Fail("array of an unknown library");
    } else {
        return Fail("unsupported array element type");
    }
    // Every element record takes at least one byte.
    if (length < 0 || static_cast<size_t>(length) > Remaining()) return Fail("bad array length");
    uint32_t index = 0;
    if (!ClaimId(objectId, Object::Kind::Array, index)) return false;
    msg_->objects_[index].elementType = element;
    // The element type is a local passed by address, which holds because ReadValues is done with
    // it on return.
    return ReadValues(index, static_cast<uint32_t>(length), &element, 0, depth);
}

// Elements follow one another as bare bytes without records, so nothing nests and no depth is
// needed.
bool Reader::ReadPrimitiveArray(int32_t& objectId) {
    int32_t length = 0;
    PrimitiveType type = PrimitiveType::Int32;
    if (!ReadInt32(objectId) || !ReadInt32(length) || !ReadPrimitiveType(type)) return false;
    const size_t size = type == PrimitiveType::Boolean ? 1 : 4;
    // Dividing what remains, instead of multiplying the length, cannot overflow. With 10 bytes
    // left, two Int32 elements fit and three are refused.
    if (length < 0 || static_cast<size_t>(length) > Remaining() / size) return Fail("bad array length");
    uint32_t index = 0;
    if (!ClaimId(objectId, Object::Kind::Array, index)) return false;
    TypeView element;
    element.binaryType = BinaryType::Primitive;
    element.primitive = type;
    msg_->objects_[index].elementType = element;
    auto& values = msg_->values_;
    const auto first = static_cast<uint32_t>(values.size());
    msg_->objects_[index].firstValue_ = first;
    msg_->objects_[index].valueCount_ = static_cast<uint32_t>(length);
    values.resize(values.size() + static_cast<size_t>(length));
    // Booleans go one at a time through ReadPrimitive, since each byte has to be checked for 0 or
    // 1.
    if (type == PrimitiveType::Boolean) {
        for (int32_t i = 0; i < length; ++i) {
            if (!ReadPrimitive(type, values[first + static_cast<uint32_t>(i)])) return false;
        }
        return true;
    }
    // Int32 and Single elements: the length check above covers every one of them.
    const Value::Kind kind = type == PrimitiveType::Int32 ? Value::Kind::Int32 : Value::Kind::Single;
    for (int32_t i = 0; i < length; ++i) {
        // This reference may be held, as nothing in the loop adds to values_.
        Value& v = values[first + static_cast<uint32_t>(i)];
        int32_t bits = 0;
        ReadInt32(bits);
        v.kind = kind;
        if (kind == Value::Kind::Int32) {
            v.int32 = bits;
        } else {
            std::memcpy(&v.single, &bits, sizeof bits);
        }
    }
    return true;
}

// Reads the one record that fills a value slot. Library records may stand in front of it; they are
// taken in and the loop goes on to the next record, so they use up no slot.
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
                // The object may come later in the data, so whether it exists is settled in
                // Finish.
                references_.push_back(out.objectId);
                return true;
            case RecordType::ObjectNull:
                out.kind = Value::Kind::Null;
                return true;
            default:
                // An object written in place is stored in objects_ like any other, and the slot
                // keeps only its id. Readers of the message thus see no difference between a
                // nested object and a reference.
                out.kind = Value::Kind::Object;
                return ReadObjectRecord(type, depth, out.objectId);
        }
    }
}

// Indexes the ids (finding any repeated one) and turns the offsets kept while reading into the
// views the message offers.
bool Reader::Finish() {
    Message& m = *msg_;
    if (!m.IndexIds()) {
        return Fail("duplicate object id " + std::to_string(m.repeatedId_));
    }
    // The arrays have reached their final size, so pointers into them stay good from here on.
    // Taken any earlier, they could be left behind by a reallocation.
    for (ClassView& c : m.classes_) {
        c.memberNames = {m.memberNames_.data() + c.firstMember_, c.memberCount_};
        c.memberTypes = {m.memberTypes_.data() + c.firstMember_, c.memberCount_};
    }
    for (Object& o : m.objects_) {
        if (o.kind == Object::Kind::Class) o.classInfo = &m.classes_[o.class_];
        o.values = {m.values_.data() + o.firstValue_, o.valueCount_};
    }
    // Needs the index built above. After this check each reference in the message leads to an
    // object.
    for (int32_t id : references_) {
        if (!m.Find(id)) return Fail("reference to missing object " + std::to_string(id));
    }
    if (!m.Root()) return Fail("message without its root object");
    msg_ = nullptr;
    return true;
}

bool Reader::ReadMessage(Message& out) {
    // A failed reader stays failed, because its position in the data can no longer be relied on.
    if (!error_.empty()) return false;
    out.Clear();
    msg_ = &out;
    // Library and class ids count within one message only. The position is not reset, so another
    // call goes on with the message after this one.
    libraries_.clear();
    metadata_.clear();
    references_.clear();

    uint8_t type = 0;
    int32_t headerId = 0, major = 0, minor = 0;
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
        // Not needed here, as ClaimId has stored the id with the object.
        int32_t id = 0;
        if (!ReadObjectRecord(type, 0, id)) return false;
    }
    // Until this succeeds the message has no views and its references are unchecked, so after a
    // false return its contents are not to be used.
    return Finish();
}

}  // namespace engine::nrbf
