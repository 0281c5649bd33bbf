/*
 * Sets a column's height by scaling its upper part and fitting the box collider to it. Both height
 * methods look the part up themselves, so they also work before Awake.
 */
#include "levels/ColumnControllerParking.hpp"

#include <functional>

#include "engine/physics/BoxCollider.hpp"

void ColumnControllerParking::FindUpperPart() {
    if (ColumnUpObject) return;
    // The last part of that name, searched depth first below the column.
    std::function<void(engine::Transform*)> scan = [&](engine::Transform* t) {
        for (engine::Transform* child : t->children()) {
            if (child->gameObject()->name == "Column_Up") ColumnUpObject = child->gameObject();
            scan(child);
        }
    };
    scan(transform());
}

void ColumnControllerParking::Awake() { FindUpperPart(); }

void ColumnControllerParking::newHeight(float y) {
    FindUpperPart();
    if (ColumnUpObject) {
        engine::Vector3& s = ColumnUpObject->transform()->localScale;
        s.y = y;
    }
    if (auto* box = GetComponent<engine::BoxCollider>()) {
        // With y = 3 the box is 4 high and centred at 2, so it spans 0 to 4.
        box->size.y = y + 1.f;
        box->center.y = (y + 1.f) / 2.f;
    }
}

float ColumnControllerParking::TakeHeight() {
    FindUpperPart();
    // After newHeight(3) this returns 4, so passing the result back in makes the column taller.
    return ColumnUpObject ? ColumnUpObject->transform()->localScale.y + 1.f : 1.f;
}
