#include "core/PlayerProgressFile.hpp"

#include "engine/nrbf/Reader.hpp"
#include "engine/nrbf/Writer.hpp"

using engine::nrbf::ClassInfo;
using engine::nrbf::MemberType;
using engine::nrbf::Message;
using engine::nrbf::Object;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Value;
using CarCustomization = PlayerProfile::CarCustomization;

namespace {

// Type names as the platform's serializer spells them for these generic types.
const std::string kInt32Arg = engine::nrbf::GenericArgument("System.Int32", engine::nrbf::kCoreLibrary);
const std::string kCarClass = "PlayerProfile+CarCustomization";
const std::string kCarArg = engine::nrbf::GenericArgument(kCarClass, PlayerProgressFile::kLibrary);
const std::string kDictionary = "System.Collections.Generic.Dictionary`2[" + kInt32Arg + "," + kCarArg + "]";
const std::string kComparer = "System.Collections.Generic.GenericEqualityComparer`1[" + kInt32Arg + "]";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2[" + kInt32Arg + "," + kCarArg + "]";
const std::string kList = "System.Collections.Generic.List`1[" + kInt32Arg + "]";

#define QM_CAR_MEMBERS                                                                          \
    "TiresID", "BodyR", "BodyG", "BodyB", "Smooth", "Metallic", "OwnedTires", "LastTires",     \
        "LastSpoiler", "engine", "brake", "OwnedSpoilers", "PlateType", "RimR", "RimG", "RimB", \
        "PlateText", "TintR", "TintG", "TintB"

MemberType Int() { return MemberType::Primitive(PrimitiveType::Int32); }
MemberType Float() { return MemberType::Primitive(PrimitiveType::Single); }

ClassInfo CarInfo(int32_t libraryId) {
    const MemberType list = MemberType::SystemClass(kList);
    return {kCarClass,
            {QM_CAR_MEMBERS},
            {Int(), Float(), Float(), Float(), Float(), Float(), list, Int(), Int(), Int(), Int(), list,
             Int(), Float(), Float(), Float(), MemberType::String(), Float(), Float(), Float()},
            libraryId};
}

// The platform's list grows its array to 4, then doubles; an empty list shares one empty array.
int32_t ListCapacity(size_t size) {
    if (size == 0) return 0;
    size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    return static_cast<int32_t>(capacity);
}

// The bucket count of the platform's dictionary after adding `count` entries one by one. Any
// positive count reads back the same; this one keeps our files equal to the platform's own.
int32_t DictionaryHashSize(size_t count) {
    if (count == 0) return 0;
    for (int32_t size : {3, 7, 17, 37, 89, 197, 431, 919, 1931, 4049, 8419}) {
        if (count <= static_cast<size_t>(size)) return size;
    }
    return static_cast<int32_t>(count);
}

// Lays the map out as the platform's serializer does: objects get ids in the order they are
// first seen, value-type pairs (negative ids) are written inline in the array, every other object
// is written after the one that refers to it, first seen first written.
class CarMapWriter {
public:
    explicit CarMapWriter(std::string& out) : w_(out) {}

    void Write(const PlayerProfile::CarMap& cars) {
        const bool any = !cars.empty();
        w_.Header(1);
        ClassInfo dict{kDictionary, {"Version", "Comparer", "HashSize"},
                       {Int(), MemberType::SystemClass(kComparer), Int()}, 0};
        if (any) {
            dict.memberNames.push_back("KeyValuePairs");
            dict.memberTypes.push_back(MemberType::SystemClass(kPair + "[]"));
        }
        w_.ClassWithMembersAndTypes(next_++, dict);
        w_.Int32(static_cast<int32_t>(cars.size()));
        const int32_t comparerId = next_++;
        w_.MemberReference(comparerId);
        w_.Int32(DictionaryHashSize(cars.size()));
        const int32_t arrayId = any ? next_++ : 0;
        if (any) w_.MemberReference(arrayId);

        w_.ClassWithMembersAndTypes(comparerId, ClassInfo{kComparer, {}, {}, 0});
        if (!any) {
            w_.MessageEnd();
            return;
        }
        WritePairs(arrayId, cars);
        int32_t carMetadata = 0;
        for (const auto& [id, car] : carQueue_) WriteCar(id, *car, carMetadata);
        int32_t listMetadata = 0;
        for (const auto& [id, list] : listQueue_) WriteList(id, *list, listMetadata);
        for (const auto& [id, list] : itemsQueue_) {
            const int32_t capacity = ListCapacity(list->size());
            w_.ArraySinglePrimitive(id, capacity, PrimitiveType::Int32);
            for (int v : *list) w_.Int32(v);
            for (size_t i = list->size(); i < static_cast<size_t>(capacity); ++i) w_.Int32(0);
        }
        w_.MessageEnd();
    }

private:
    void WritePairs(int32_t arrayId, const PlayerProfile::CarMap& cars) {
        static const CarCustomization kEmptyRecord;
        w_.BinaryArraySingle(arrayId, static_cast<int32_t>(cars.size()), MemberType::SystemClass(kPair));
        int32_t pairMetadata = 0;
        for (const auto& [key, car] : cars) {
            const int32_t pairId = -(next_++);
            if (pairMetadata == 0) {
                library_ = next_++;
                w_.Library(library_, PlayerProgressFile::kLibrary);
                w_.ClassWithMembersAndTypes(
                    pairId, ClassInfo{kPair, {"key", "value"}, {Int(), MemberType::Class(kCarClass, library_)}, 0});
                pairMetadata = pairId;
            } else {
                w_.ClassWithId(pairId, pairMetadata);
            }
            w_.Int32(key);
            const int32_t carId = next_++;
            w_.MemberReference(carId);
            // A key without a record still means an owned car: store it with a fresh record.
            carQueue_.emplace_back(carId, car ? car.get() : &kEmptyRecord);
        }
    }

    void WriteCar(int32_t id, const CarCustomization& c, int32_t& metadata) {
        if (metadata == 0) {
            w_.ClassWithMembersAndTypes(id, CarInfo(library_));
            metadata = id;
        } else {
            w_.ClassWithId(id, metadata);
        }
        w_.Int32(c.TiresID);
        for (float f : {c.BodyR, c.BodyG, c.BodyB, c.Smooth, c.Metallic}) w_.Single(f);
        QueueList(c.OwnedTires);
        for (int v : {c.LastTires, c.LastSpoiler, c.engine, c.brake}) w_.Int32(v);
        QueueList(c.OwnedSpoilers);
        w_.Int32(c.PlateType);
        for (float f : {c.RimR, c.RimG, c.RimB}) w_.Single(f);
        if (c.PlateText) {
            w_.ObjectString(next_++, *c.PlateText);
        } else {
            w_.ObjectNull();
        }
        for (float f : {c.TintR, c.TintG, c.TintB}) w_.Single(f);
    }

    void QueueList(const std::vector<int>& list) {
        const int32_t id = next_++;
        w_.MemberReference(id);
        listQueue_.emplace_back(id, &list);
    }

    void WriteList(int32_t id, const std::vector<int>& list, int32_t& metadata) {
        if (metadata == 0) {
            w_.ClassWithMembersAndTypes(
                id, ClassInfo{kList, {"_items", "_size", "_version"},
                              {MemberType::PrimitiveArray(PrimitiveType::Int32), Int(), Int()}, 0});
            metadata = id;
        } else {
            w_.ClassWithId(id, metadata);
        }
        if (list.empty() && emptyItems_ != 0) {
            w_.MemberReference(emptyItems_);
        } else {
            const int32_t itemsId = next_++;
            if (list.empty()) emptyItems_ = itemsId;
            w_.MemberReference(itemsId);
            itemsQueue_.emplace_back(itemsId, &list);
        }
        w_.Int32(static_cast<int32_t>(list.size()));
        w_.Int32(static_cast<int32_t>(list.size()));  // as if each item was added once
    }

    engine::nrbf::Writer w_;
    int32_t next_ = 1;
    int32_t library_ = 0;
    int32_t emptyItems_ = 0;
    std::vector<std::pair<int32_t, const CarCustomization*>> carQueue_;
    std::vector<std::pair<int32_t, const std::vector<int>*>> listQueue_;
    std::vector<std::pair<int32_t, const std::vector<int>*>> itemsQueue_;
};

// ---- reading ----

bool ReadInt(const Object& o, const char* member, int& out) {
    const Value* v = o.Member(member);
    if (!v || v->kind != Value::Kind::Int32) return false;
    out = v->int32;
    return true;
}

bool ReadFloat(const Object& o, const char* member, float& out) {
    const Value* v = o.Member(member);
    if (!v || v->kind != Value::Kind::Single) return false;
    out = v->single;
    return true;
}

bool ReadList(const Message& m, const Object& o, const char* member, std::vector<int>& out) {
    const Object* list = m.Deref(*o.Member(member));
    if (!list || !list->library.empty() || !list->IsClass(kList, {"_items", "_size", "_version"})) return false;
    const Object* items = m.Deref(list->values[0]);
    int size = 0, version = 0;
    if (!items || !items->IsPrimitiveArray(PrimitiveType::Int32)) return false;
    if (!ReadInt(*list, "_size", size) || !ReadInt(*list, "_version", version)) return false;
    if (size < 0 || static_cast<size_t>(size) > items->values.size()) return false;
    out.clear();
    for (int i = 0; i < size; ++i) out.push_back(items->values[static_cast<size_t>(i)].int32);
    return true;
}

bool ReadCar(const Message& m, const Object* o, CarCustomization& c) {
    if (!o || o->library != PlayerProgressFile::kLibrary || !o->IsClass(kCarClass, {QM_CAR_MEMBERS})) {
        return false;
    }
    const Value& plate = *o->Member("PlateText");
    if (plate.kind == Value::Kind::Null) {
        c.PlateText.reset();
    } else {
        const Object* text = m.Deref(plate);
        if (!text || text->kind != Object::Kind::String) return false;
        c.PlateText = text->text;
    }
    return ReadInt(*o, "TiresID", c.TiresID) && ReadFloat(*o, "BodyR", c.BodyR) &&
           ReadFloat(*o, "BodyG", c.BodyG) && ReadFloat(*o, "BodyB", c.BodyB) &&
           ReadFloat(*o, "Smooth", c.Smooth) && ReadFloat(*o, "Metallic", c.Metallic) &&
           ReadList(m, *o, "OwnedTires", c.OwnedTires) && ReadInt(*o, "LastTires", c.LastTires) &&
           ReadInt(*o, "LastSpoiler", c.LastSpoiler) && ReadInt(*o, "engine", c.engine) &&
           ReadInt(*o, "brake", c.brake) && ReadList(m, *o, "OwnedSpoilers", c.OwnedSpoilers) &&
           ReadInt(*o, "PlateType", c.PlateType) && ReadFloat(*o, "RimR", c.RimR) &&
           ReadFloat(*o, "RimG", c.RimG) && ReadFloat(*o, "RimB", c.RimB) &&
           ReadFloat(*o, "TintR", c.TintR) && ReadFloat(*o, "TintG", c.TintG) &&
           ReadFloat(*o, "TintB", c.TintB);
}

bool ReadCarMap(const Message& m, PlayerProfile::CarMap& out) {
    const Object* dict = m.Root();
    if (!dict || !dict->library.empty()) return false;
    const bool hasPairs = dict->IsClass(kDictionary, {"Version", "Comparer", "HashSize", "KeyValuePairs"});
    if (!hasPairs && !dict->IsClass(kDictionary, {"Version", "Comparer", "HashSize"})) return false;
    int version = 0, hashSize = 0;
    if (!ReadInt(*dict, "Version", version) || !ReadInt(*dict, "HashSize", hashSize)) return false;
    const Object* comparer = m.Deref(*dict->Member("Comparer"));
    if (!comparer || !comparer->library.empty() || !comparer->IsClass(kComparer, {})) return false;
    // The platform writes the pairs exactly when the dictionary has buckets.
    if (!hasPairs) return hashSize == 0;
    if (hashSize <= 0) return false;
    const Object* pairs = m.Deref(*dict->Member("KeyValuePairs"));
    if (!pairs || pairs->kind != Object::Kind::Array ||
        pairs->elementType.binaryType != engine::nrbf::BinaryType::SystemClass ||
        pairs->elementType.className != kPair) {
        return false;
    }
    for (const Value& element : pairs->values) {
        const Object* pair = m.Deref(element);
        int key = 0;
        if (!pair || !pair->library.empty() || !pair->IsClass(kPair, {"key", "value"})) return false;
        if (!ReadInt(*pair, "key", key) || out.count(key)) return false;
        auto car = std::make_shared<CarCustomization>();
        if (!ReadCar(m, m.Deref(pair->values[1]), *car)) return false;
        out.emplace(key, std::move(car));
    }
    return true;
}

template <typename T, typename Read>
bool Take(engine::nrbf::Reader& r, Read read, T& field, std::string* error, const char* what) {
    Message m;
    if (!r.ReadMessage(m)) {
        if (error) *error = r.Error();
        return false;
    }
    auto value = read(m);
    if (!value) {
        if (error) *error = std::string("message is not ") + what;
        return false;
    }
    field = std::move(*value);
    return true;
}

}  // namespace

std::string PlayerProgressFile::Encode(const Values& v) {
    std::string out;
    engine::nrbf::Writer w(out);
    w.BoxedInt32Message(v.CompletedLevels);
    w.BoxedInt32Message(v.PlayerCoins);
    w.BoxedSingleMessage(v.GameProgress);
    w.BoxedInt32Message(v.LastTires);
    CarMapWriter(out).Write(v.CarCustomizationData);
    w.BoxedInt32Message(v.Exp);
    w.BoxedInt32Message(v.Level);
    w.BoxedSingleMessage(v.ParkPercent);
    w.BoxedInt32Message(v.SuccessParks);
    w.BoxedInt32Message(v.FaildParks);
    w.BoxedInt32Message(v.CompletedLevelsTotal);
    w.BoxedBooleanMessage(v.ShowAds);
    return out;
}

int PlayerProgressFile::Decode(std::string_view bytes, Values& v, std::string* error) {
    using namespace engine::nrbf;
    Reader r(bytes);
    auto carMap = [](const Message& m) -> std::optional<PlayerProfile::CarMap> {
        PlayerProfile::CarMap cars;
        if (!ReadCarMap(m, cars)) return std::nullopt;
        return cars;
    };
    const char* kInt = "a boxed Int32";
    const char* kFloat = "a boxed Single";
    int stored = 0;
    bool ok = true;
    auto take = [&](auto read, auto& field, const char* what) {
        ok = ok && Take(r, read, field, error, what);
        if (ok) ++stored;
    };
    take(BoxedInt32, v.CompletedLevels, kInt);
    take(BoxedInt32, v.PlayerCoins, kInt);
    take(BoxedSingle, v.GameProgress, kFloat);
    take(BoxedInt32, v.LastTires, kInt);
    take(carMap, v.CarCustomizationData, "the car dictionary");
    take(BoxedInt32, v.Exp, kInt);
    take(BoxedInt32, v.Level, kInt);
    take(BoxedSingle, v.ParkPercent, kFloat);
    take(BoxedInt32, v.SuccessParks, kInt);
    take(BoxedInt32, v.FaildParks, kInt);
    take(BoxedInt32, v.CompletedLevelsTotal, kInt);
    take(BoxedBoolean, v.ShowAds, "a boxed Boolean");
    return stored;
}
