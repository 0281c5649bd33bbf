/*
 * Turns the twelve profile values into the progress file's bytes and back, walking the shared
 * field table in both directions so that the two orders cannot drift apart. Eleven fields are
 * single boxed values; the car map is an object graph, laid out by CarMapWriter and checked and
 * rebuilt by CarMapReader. The writer hands out object ids before the objects are written and
 * keeps queues of what is still owed, so cars, then lists, then item arrays follow the records
 * that refer to them. The reader first matches the message's classes to known shapes, then picks
 * members by position. Both halves depend on the same class names and member order.
 */
#include "core/PlayerProgressFile.hpp"

#include "engine/nrbf/Reader.hpp"
#include "engine/nrbf/Writer.hpp"

using engine::nrbf::ClassInfo;
using engine::nrbf::ClassView;
using engine::nrbf::MemberType;
using engine::nrbf::Message;
using engine::nrbf::Object;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Value;
using CarCustomization = PlayerProfile::CarCustomization;

namespace {

// Type names as the platform's serializer spells them for these generic types.
const std::string kInt32Arg = engine::nrbf::GenericArgument("System.Int32", engine::nrbf::kCoreLibrary);
// These strings are built from one another while the program starts, top to bottom, so each must
// stay below the ones it uses: kCarArg needs kCarClass, and kDictionary and kPair need kInt32Arg
// and kCarArg.
const std::string kCarClass = "PlayerProfile+CarCustomization";
const std::string kCarArg = engine::nrbf::GenericArgument(kCarClass, PlayerProgressFile::kLibrary);
const std::string kDictionary = "System.Collections.Generic.Dictionary`2[" + kInt32Arg + "," + kCarArg + "]";
const std::string kComparer = "System.Collections.Generic.GenericEqualityComparer`1[" + kInt32Arg + "]";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2[" + kInt32Arg + "," + kCarArg + "]";
const std::string kList = "System.Collections.Generic.List`1[" + kInt32Arg + "]";

// The car record's member names in file order, as a macro so that the same list can fill both the
// class description that is written and the one that is matched on reading. The types in CarInfo,
// the value order in WriteCar and the positions in CarMember must follow it; a member added or
// moved here has to be moved in all of them.
#define QM_CAR_MEMBERS                                                                                              \
    "TiresID", "BodyR", "BodyG", "BodyB", "Smooth", "Metallic", "OwnedTires", "LastTires", "LastSpoiler", "engine", \
        "brake", "OwnedSpoilers", "PlateType", "RimR", "RimG", "RimB", "PlateText", "TintR", "TintG", "TintB"

MemberType Int() { return MemberType::Primitive(PrimitiveType::Int32); }
MemberType Float() { return MemberType::Primitive(PrimitiveType::Single); }

// Names and types are paired by position, twenty of each. The library id is passed in because it
// is handed out per message, when the first pair is written.
ClassInfo CarInfo(int32_t libraryId) {
    const MemberType list = MemberType::SystemClass(kList);
    return {kCarClass,
            {QM_CAR_MEMBERS},
            {Int(),
             Float(),
             Float(),
             Float(),
             Float(),
             Float(),
             list,
             Int(),
             Int(),
             Int(),
             Int(),
             list,
             Int(),
             Float(),
             Float(),
             Float(),
             MemberType::String(),
             Float(),
             Float(),
             Float()},
            libraryId};
}

// The platform's list grows its array to 4, then doubles; an empty list shares one empty array.
int32_t ListCapacity(size_t size) {
    if (size == 0) return 0;
    // Sizes 1 to 4 give 4, size 5 gives 8 and size 9 gives 16.
    size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    return static_cast<int32_t>(capacity);
}

// The bucket count of the platform's dictionary after adding `count` entries one by one. Any
// positive count reads back the same; this one keeps our files equal to the platform's own.
int32_t DictionaryHashSize(size_t count) {
    if (count == 0) return 0;
    // Takes the first size that holds the count: 3 cars give 3, 4 give 7 and 8 give 17. A count
    // above the last entry is used as it is.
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
    // One writer serves one message: the id counter and the queues are not reset, so a second
    // Write on the same object would repeat the first one's cars.
    explicit CarMapWriter(std::string& out) : w_(out) {}

    // The order of the id handouts is part of the format being reproduced. For one car with no
    // plate text and two empty lists: dictionary 1, comparer 2, pair array 3, pair -4, library 5,
    // car 6, lists 7 and 8, and item array 9, which both lists share.
    void Write(const PlayerProfile::CarMap& cars) {
        const bool any = !cars.empty();
        w_.Header(1);
        ClassInfo dict{
            kDictionary, {"Version", "Comparer", "HashSize"}, {Int(), MemberType::SystemClass(kComparer), Int()}, 0};
        // An empty map is written without the pairs member and with a hash size of 0; CarMapReader
        // accepts that shape only with that size.
        if (any) {
            dict.memberNames.push_back("KeyValuePairs");
            dict.memberTypes.push_back(MemberType::SystemClass(kPair + "[]"));
        }
        w_.ClassWithMembersAndTypes(next_++, dict);
        w_.Int32(static_cast<int32_t>(cars.size()));
        // The id is taken now because the reference goes into the dictionary's values, while the
        // comparer's own record can start only after those values are complete.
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
        // Each pass adds only to a later queue, WriteCar to listQueue_ and WriteList to
        // itemsQueue_, so no queue grows while it is being walked.
        for (const auto& [id, car] : carQueue_) WriteCar(id, *car, carMetadata);
        int32_t listMetadata = 0;
        for (const auto& [id, list] : listQueue_) WriteList(id, *list, listMetadata);
        for (const auto& [id, list] : itemsQueue_) {
            const int32_t capacity = ListCapacity(list->size());
            w_.ArraySinglePrimitive(id, capacity, PrimitiveType::Int32);
            for (int v : *list) w_.Int32(v);
            // The array is written at its full capacity, so unused slots need a value: a list of 5
            // has capacity 8 and gets three zeros. The list's own size tells the reader where the
            // real items end.
            for (size_t i = list->size(); i < static_cast<size_t>(capacity); ++i) w_.Int32(0);
        }
        w_.MessageEnd();
    }

private:
    void WritePairs(int32_t arrayId, const PlayerProfile::CarMap& cars) {
        // Static because the queue keeps a pointer to it that is used after this method has
        // returned.
        static const CarCustomization kEmptyRecord;
        w_.BinaryArraySingle(arrayId, static_cast<int32_t>(cars.size()), MemberType::SystemClass(kPair));
        int32_t pairMetadata = 0;
        for (const auto& [key, car] : cars) {
            // The pair takes its number from the common counter and only flips the sign, so the
            // next object continues after it: pair -4 is followed by 5.
            const int32_t pairId = -(next_++);
            // The first pair carries the full class description, and later ones name it by that
            // pair's id. Zero can mean "not described yet" because the counter starts at 1. The
            // library must be announced before this description, which refers to it.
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

    // The values carry no names in the file, so their order here is what gives them meaning; it
    // must be that of QM_CAR_MEMBERS. The first car written also brings the class description, and
    // the others point to its id.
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
        // An unset plate and an empty one stay distinct: only the unset one is written as null.
        // The string is written in place and not queued, so its id comes right after those of the
        // car's two lists.
        if (c.PlateText) {
            w_.ObjectString(next_++, *c.PlateText);
        } else {
            w_.ObjectNull();
        }
        for (float f : {c.TintR, c.TintG, c.TintB}) w_.Single(f);
    }

    // Reserves the list's id and leaves its record for later. The queue holds a pointer into the
    // car record, so the map must not change until Write has finished.
    void QueueList(const std::vector<int>& list) {
        const int32_t id = next_++;
        w_.MemberReference(id);
        listQueue_.emplace_back(id, &list);
    }

    void WriteList(int32_t id, const std::vector<int>& list, int32_t& metadata) {
        if (metadata == 0) {
            w_.ClassWithMembersAndTypes(id, ClassInfo{kList,
                                                      {"_items", "_size", "_version"},
                                                      {MemberType::PrimitiveArray(PrimitiveType::Int32), Int(), Int()},
                                                      0});
            metadata = id;
        } else {
            w_.ClassWithId(id, metadata);
        }
        // The first empty list writes an array of length 0 and remembers its id; each later empty
        // list in the message refers to that same array and queues nothing.
        if (list.empty() && emptyItems_ != 0) {
            w_.MemberReference(emptyItems_);
        } else {
            const int32_t itemsId = next_++;
            if (list.empty()) emptyItems_ = itemsId;
            w_.MemberReference(itemsId);
            itemsQueue_.emplace_back(itemsId, &list);
        }
        // The real number of items, which can be below the array's length.
        w_.Int32(static_cast<int32_t>(list.size()));
        w_.Int32(static_cast<int32_t>(list.size()));  // as if each item was added once
    }

    engine::nrbf::Writer w_;
    // The next free id, shared by objects, strings and the library so that no number is used twice
    // in a message.
    int32_t next_ = 1;
    // Set by the first pair and read when the first car's class is described, so WritePairs must
    // run before WriteCar.
    int32_t library_ = 0;
    int32_t emptyItems_ = 0;
    // The queues own nothing: each entry is an id already referred to and a pointer to the data
    // still to be written under it.
    std::vector<std::pair<int32_t, const CarCustomization*>> carQueue_;
    std::vector<std::pair<int32_t, const std::vector<int>*>> listQueue_;
    std::vector<std::pair<int32_t, const std::vector<int>*>> itemsQueue_;
};

// ---- reading ----

// Inputs up to this size leave the decoder's arrays allocated for the next call (a profile of
// every car takes a few tens of kilobytes).
constexpr size_t kKeptScratchBytes = 256 * 1024;

// The classes the car dictionary is made of. A class record is matched once, by its name, its
// member names in order and its library; every object that reuses the record shares the match,
// and members are then read by position.
enum class Shape : uint8_t { Other, Dictionary, DictionaryWithPairs, Comparer, Pair, Car, List };

// The library is tested first: the car class counts only under kLibrary, and the other classes
// only with no library, so a class with the right name from elsewhere becomes Other and is
// refused.
Shape ShapeOfClass(const ClassView& c) {
    if (c.library == PlayerProgressFile::kLibrary) {
        return c.Is(kCarClass, {QM_CAR_MEMBERS}) ? Shape::Car : Shape::Other;
    }
    if (!c.library.empty()) return Shape::Other;
    if (c.Is(kDictionary, {"Version", "Comparer", "HashSize", "KeyValuePairs"})) return Shape::DictionaryWithPairs;
    if (c.Is(kDictionary, {"Version", "Comparer", "HashSize"})) return Shape::Dictionary;
    if (c.Is(kComparer, {})) return Shape::Comparer;
    if (c.Is(kPair, {"key", "value"})) return Shape::Pair;
    if (c.Is(kList, {"_items", "_size", "_version"})) return Shape::List;
    return Shape::Other;
}

// Positions of the car record's members, in the order of QM_CAR_MEMBERS.
enum CarMember : size_t {
    // Counting starts at 0 and the numbers index an object's values directly, so kOwnedTires is 6,
    // kPlateText 16 and kTintB 19.
    kTiresID,
    kBodyR,
    kBodyG,
    kBodyB,
    kSmooth,
    kMetallic,
    kOwnedTires,
    kLastTires,
    kLastSpoiler,
    kEngine,
    kBrake,
    kOwnedSpoilers,
    kPlateType,
    kRimR,
    kRimG,
    kRimB,
    kPlateText,
    kTintR,
    kTintG,
    kTintB,
};

// Checks the kind before touching the number; on a mismatch the target keeps its value.
bool ReadInt(const Value& v, int& out) {
    if (v.kind != Value::Kind::Int32) return false;
    out = v.int32;
    return true;
}

bool ReadFloat(const Value& v, float& out) {
    if (v.kind != Value::Kind::Single) return false;
    out = v.single;
    return true;
}

class CarMapReader {
public:
    // Builds one shape per class under the same index as in the message, which is what ShapeOf
    // relies on. The message is held by reference and must outlive the reader.
    explicit CarMapReader(const Message& m) : m_(m), shapes_(m.Classes().size()) {
        for (size_t i = 0; i < shapes_.size(); ++i) shapes_[i] = ShapeOfClass(m.Classes()[i]);
    }

    // Accepts the dictionary whole or not at all, but may leave cars in `out` when it returns
    // false, so the caller passes a map it can throw away.
    bool Read(PlayerProfile::CarMap& out) {
        const Object* dict = m_.Root();
        const Shape shape = ShapeOf(dict);
        if (shape != Shape::Dictionary && shape != Shape::DictionaryWithPairs) return false;
        // Both must be present as Int32. The version is not used further; the hash size must agree
        // with whether pairs are there.
        int version = 0, hashSize = 0;
        if (!ReadInt(dict->values[0], version) || !ReadInt(dict->values[2], hashSize)) return false;
        if (ShapeOf(m_.Deref(dict->values[1])) != Shape::Comparer) return false;
        // The platform writes the pairs exactly when the dictionary has buckets.
        if (shape == Shape::Dictionary) return hashSize == 0;
        if (hashSize <= 0) return false;
        const Object* pairs = m_.Deref(dict->values[3]);
        // The array must be declared as holding the pair class, even before its elements are
        // looked at one by one.
        if (!pairs || pairs->kind != Object::Kind::Array ||
            pairs->elementType.binaryType != engine::nrbf::BinaryType::SystemClass ||
            pairs->elementType.className != kPair) {
            return false;
        }
        for (const Value& element : pairs->values) {
            const Object* pair = m_.Deref(element);
            int key = 0;
            if (ShapeOf(pair) != Shape::Pair || !ReadInt(pair->values[0], key)) return false;
            auto car = std::make_shared<CarCustomization>();
            if (!ReadCar(m_.Deref(pair->values[1]), *car)) return false;
            // A key that appears twice makes the whole dictionary invalid, rather than letting one
            // of the two cars win.
            if (!out.try_emplace(key, std::move(car)).second) return false;
        }
        return true;
    }

private:
    // A null object, or one that is not a class instance, gives Other, so callers can pass the
    // result of Deref straight in and test only the shape.
    Shape ShapeOf(const Object* o) const {
        if (!o || o->kind != Object::Kind::Class) return Shape::Other;
        // classInfo points into the message's class array, so its distance from the start is the
        // class's index.
        return shapes_[static_cast<size_t>(o->classInfo - m_.Classes().data())];
    }

    bool ReadList(const Value& member, std::vector<int>& out) const {
        const Object* list = m_.Deref(member);
        if (ShapeOf(list) != Shape::List) return false;
        const Object* items = m_.Deref(list->values[0]);
        int size = 0, version = 0;
        if (!items || !items->IsPrimitiveArray(PrimitiveType::Int32)) return false;
        if (!ReadInt(list->values[1], size) || !ReadInt(list->values[2], version)) return false;
        // The size must fit in the array: 5 items in an array of 8 are read and the 3 spare slots
        // dropped, while 5 in an array of 4 are refused.
        if (size < 0 || static_cast<size_t>(size) > items->values.size()) return false;
        out.resize(static_cast<size_t>(size));
        for (size_t i = 0; i < out.size(); ++i) out[i] = items->values[i].int32;
        return true;
    }

    // Fails at the first member that does not fit and leaves the record partly filled; Read then
    // drops it.
    bool ReadCar(const Object* o, CarCustomization& c) const {
        if (ShapeOf(o) != Shape::Car) return false;
        const auto& v = o->values;
        const Value& plate = v[kPlateText];
        // The plate is the one member that may be null; anything else here must lead to a string.
        if (plate.kind == Value::Kind::Null) {
            c.PlateText.reset();
        } else {
            const Object* text = m_.Deref(plate);
            if (!text || text->kind != Object::Kind::String) return false;
            c.PlateText.emplace(text->text);
        }
        return ReadInt(v[kTiresID], c.TiresID) && ReadFloat(v[kBodyR], c.BodyR) && ReadFloat(v[kBodyG], c.BodyG) &&
               ReadFloat(v[kBodyB], c.BodyB) && ReadFloat(v[kSmooth], c.Smooth) &&
               ReadFloat(v[kMetallic], c.Metallic) && ReadList(v[kOwnedTires], c.OwnedTires) &&
               ReadInt(v[kLastTires], c.LastTires) && ReadInt(v[kLastSpoiler], c.LastSpoiler) &&
               ReadInt(v[kEngine], c.engine) && ReadInt(v[kBrake], c.brake) &&
               ReadList(v[kOwnedSpoilers], c.OwnedSpoilers) && ReadInt(v[kPlateType], c.PlateType) &&
               ReadFloat(v[kRimR], c.RimR) && ReadFloat(v[kRimG], c.RimG) && ReadFloat(v[kRimB], c.RimB) &&
               ReadFloat(v[kTintR], c.TintR) && ReadFloat(v[kTintG], c.TintG) && ReadFloat(v[kTintB], c.TintB);
    }

    const Message& m_;
    std::vector<Shape> shapes_;
};

// Completes Decode's error text, as in "message 5 (CarCustomizationData) is not the car
// dictionary".
const char* Holds(ProgressRecord record) {
    switch (record) {
        case ProgressRecord::Int32:
            return "a boxed Int32";
        case ProgressRecord::Single:
            return "a boxed Single";
        case ProgressRecord::Boolean:
            return "a boxed Boolean";
        case ProgressRecord::CarDictionary:
            return "the car dictionary";
    }
    return "";
}

template <ProgressRecord R>
bool ReadField(const Message& m, typename ProgressRecordValue<R>::type& field) {
    if constexpr (R == ProgressRecord::CarDictionary) {
        // Read into a local map first, so a dictionary that fails halfway leaves the field as it
        // was.
        PlayerProfile::CarMap cars;
        if (!CarMapReader(m).Read(cars)) return false;
        field = std::move(cars);
        return true;
    } else {
        std::optional<typename ProgressRecordValue<R>::type> value;
        if constexpr (R == ProgressRecord::Int32) value = engine::nrbf::BoxedInt32(m);
        if constexpr (R == ProgressRecord::Single) value = engine::nrbf::BoxedSingle(m);
        if constexpr (R == ProgressRecord::Boolean) value = engine::nrbf::BoxedBoolean(m);
        if (!value) return false;
        field = *value;
        return true;
    }
}

// The field's record kind picks the message form at compile time. A new CarMapWriter for each call
// makes the object ids start again at 1.
template <ProgressRecord R>
void WriteField(std::string& out, const typename ProgressRecordValue<R>::type& field) {
    engine::nrbf::Writer w(out);
    if constexpr (R == ProgressRecord::Int32) w.BoxedInt32Message(field);
    if constexpr (R == ProgressRecord::Single) w.BoxedSingleMessage(field);
    if constexpr (R == ProgressRecord::Boolean) w.BoxedBooleanMessage(field);
    if constexpr (R == ProgressRecord::CarDictionary) CarMapWriter(out).Write(field);
}

}  // namespace

std::string PlayerProgressFile::Encode(const Values& v) {
    std::string out;
    // The boxed fields and the map's own records take about 1 kB, each car about 300 bytes.
    out.reserve(1024 + 320 * v.CarCustomizationData.size());
    // The lambda returns nothing, which ForEachProgressField treats as "go on", so all twelve
    // messages are written one after another into the same string.
    ForEachProgressField([&](const auto& field) { WriteField<kRecordOf<decltype(field)>>(out, v.*field.value); });
    return out;
}

int PlayerProgressFile::Decode(std::string_view bytes, Values& v, std::string* error) {
    // One reader serves all the messages, so each ReadMessage continues where the last one ended.
    engine::nrbf::Reader r(bytes);
    // Kept between calls so that its arrays keep their size: a load allocates only the records.
    thread_local Message m;
    int stored = 0;
    ForEachProgressField([&](const auto& field) {
        constexpr ProgressRecord record = kRecordOf<decltype(field)>;
        if (!r.ReadMessage(m)) {
            if (error) *error = r.Error();
            return false;
        }
        // Fields stored before a failure stay in `v` and later ones are not touched: if message 5
        // is of the wrong type, the first four are filled and 4 is returned.
        if (!ReadField<record>(m, v.*field.value)) {
            if (error)
                *error = "message " + std::to_string(field.order) + " (" + field.name + ") is not " + Holds(record);
            return false;
        }
        ++stored;
        return true;
    });
    // The arrays grow with the input: an odd huge file must not keep its memory held.
    if (bytes.size() > kKeptScratchBytes) m = Message{};
    return stored;
}
