/*
 * Drives a car on Bullet's raycast vehicle, turning pedals, steering and gear state into wheel
 * forces, brake impulses and steering angles at each fixed step. FixedUpdate measures the speed,
 * reads the player and steps the gearbox unless an external controller has the car, then calls
 * Drive. Drive builds the vehicle when it is missing or the body has changed. The physics world is
 * handed a raw pointer to the vehicle, so it must be detached before it is freed. Wheel radius and
 * behaviour preset are kept on the car too, because a rebuilt vehicle starts from them.
 */
#include "engine/vehicle/CarController.hpp"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BulletConvert.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/vehicle/VehicleSettings.hpp"

namespace engine {

namespace detail {
uint32_t LayerCollisionMask(int layer);

// Wheel rays see solid things that are not part of the car and whose layer meets the car's.
class KitRaycaster final : public btVehicleRaycaster {
public:
    KitRaycaster(PhysicsWorld* w, Rigidbody* car) : world_(w), car_(car) {}
    // Bullet calls this for each wheel. A non-null result means the wheel touches ground, and null
    // leaves it in the air. The hit fraction tells Bullet how far the spring is compressed.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        uint32_t mask = LayerCollisionMask(car_->gameObject()->layer);
        auto accept = [&](const btCollisionObject* o, Collider* c) {
            if (!o->hasContactResponse() || c->isTrigger) return false;
            // A collider without a rigidbody gives null here, so its own object's layer is used
            // below.
            Rigidbody* body = world_->BodyOf(o);
            if (body == car_) return false;
            int layer = body ? body->gameObject()->layer : c->gameObject()->layer;
            return ((mask >> layer) & 1u) != 0;
        };
        PhysicsWorld::RayHit hit;
        if (!world_->CastSegment(from, to, accept, hit)) return nullptr;
        result.m_hitPointInWorld = btVector3(hit.point[0], hit.point[1], hit.point[2]);
        result.m_hitNormalInWorld = btVector3(hit.normal[0], hit.normal[1], hit.normal[2]);
        result.m_distFraction = hit.fraction;
        return const_cast<btCollisionObject*>(hit.object);
    }

private:
    PhysicsWorld* world_;
    Rigidbody* car_;
};

// What one built vehicle needs. The raw chassis pointer is kept to notice when the rigidbody gets
// a new Bullet body. The vehicle points to the raycaster, so it is declared after it and destroyed
// first.
struct VehicleState {
    Ref<Rigidbody> body;
    btRigidBody* chassis = nullptr;
    PhysicsWorld* world = nullptr;
    std::unique_ptr<KitRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};
}  // namespace detail

namespace {
// These must match the order in which EnsureVehicle adds the wheels. Elsewhere `i < 2` stands for
// the front axle.
constexpr int kFL = 0, kFR = 1, kRL = 2, kRR = 3;
}

CarController::CarController() = default;
CarController::CarController(const CarController&) = default;
CarController::~CarController() { DestroyVehicle(); }

namespace {
std::vector<Ref<CarController>>& Registry() {
    static std::vector<Ref<CarController>> cars;
    return cars;
}
}  // namespace

// Drops dead entries, then returns the registry itself and not a copy. A car that wakes or is
// destroyed while a caller loops over it changes the list under that loop.
const std::vector<Ref<CarController>>& CarController::SceneCars() {
    auto& cars = Registry();
    // A car whose engine went with its scene never said goodbye.
    std::erase_if(cars, [](const Ref<CarController>& c) { return !c; });
    return cars;
}

void CarController::Awake() { Registry().push_back(this); }
// Frees the vehicle but leaves the car in the registry. The next Drive builds a new vehicle from
// the car's current settings.
void CarController::OnDisable() { DestroyVehicle(); }
void CarController::OnDestroy() {
    std::erase_if(Registry(), [this](const Ref<CarController>& c) { return !c || c.get() == this; });
}

void CarController::Start() {
    if (behaviorPreset < 0) behaviorPreset = -1;
    StartStep();
}

Rigidbody* CarController::rigid() const { return GetComponent<Rigidbody>(); }

float CarController::groundSpeed() const {
    Rigidbody* rb = rigid();
    if (!rb) return 0.f;
    // Along the car's floor only: the suspension's push after each step shows as a small upward
    // velocity of a car at rest, which must not read as speed.
    Vector3 v = rb->velocity();
    Vector3 up = transform()->up();
    return (v - up * Vector3::Dot(v, up)).magnitude() * 3.6f;
}

// Signed km/h along the car's nose: negative when rolling backwards, and a pure sideways slide
// reads as 0. At 10 m/s straight ahead it gives 36.
float CarController::forwardSpeed() const {
    Rigidbody* rb = rigid();
    return rb ? Vector3::Dot(rb->velocity(), transform()->forward()) * 3.6f : 0.f;
}

void CarController::ReadPlayerInputs() {
    bool up = Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W);
    bool down = Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S);
    bool left = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
    bool right = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D);
    // Keys and touch controls work together. Pedals take the stronger of the two, while steering
    // adds them and clamps, so the right key with a touch steer of -0.4 gives 0.6.
    const MobileInputs& m = VehicleSettings::mobile;
    throttleInput = Mathf::Clamp01(std::max(up ? 1.f : 0.f, m.throttle));
    brakeInput = Mathf::Clamp01(std::max(down ? 1.f : 0.f, m.brake));
    steerInput = Mathf::Clamp((right ? 1.f : 0.f) - (left ? 1.f : 0.f) + m.steer, -1.f, 1.f);
    handbrakeInput = Mathf::Clamp01(std::max(Input::GetKey(KeyCode::Space) ? 1.f : 0.f, m.handbrake));
    boostInput = 0.f;
    // Read before Gearbox runs in the same step, so the clutch follows a gear change one step
    // late, and drive comes back one step after the change ends.
    clutchInput = changingGear ? 1.f : 0.f;
    // A pedal takes the gearbox out of neutral.
    if (NGear && (throttleInput > 0.05f || brakeInput > 0.05f)) NGear = false;
}

// The order matters: Gearbox needs this step's pedals, and Drive needs the direction and shift
// state that Gearbox leaves. With an external controller Gearbox is skipped, so that controller
// must set `direction` itself, as AICarController does.
void CarController::FixedUpdate() {
    speed = groundSpeed();
    if (!externalController) {
        if (canControl) {
            ReadPlayerInputs();
        } else {
            // Without control the car holds still.
            throttleInput = brakeInput = steerInput = boostInput = 0.f;
            handbrakeInput = 1.f;
        }
        Gearbox(Time::fixedDeltaTime);
    }
    Drive(Time::fixedDeltaTime);
}

void CarController::Update() {
    PreUpdate();
    if (canControl && !externalController && Input::GetKeyDown(KeyCode::N)) NGear = !NGear;
    speed = groundSpeed();
    // The engine speed is worked out from the road speed and does not feed back into Drive. With
    // maxspeed 240 and 6 gears a band is 40 km/h, so 100 km/h is halfway through its band and
    // gives 800 + 0.5 * 6200 = 3900.
    float band = maxspeed / static_cast<float>(std::max(totalGears, 1));
    float inGear = band > 0.f ? std::fmod(speed, band) / band : 0.f;
    engineRPM = engineRunning ? 800.f + (NGear ? throttleInput : inGear) * 6200.f : 0.f;
}

void CarController::OnCollisionEnter(const Collision& collision) { CollisionPreHook(collision); }

void CarController::Gearbox(float dt) {
    float fwd = forwardSpeed();
    canGoReverseNow = fwd < 3.f;
    // Direction changes only at (almost) a standstill: brake held selects reverse, throttle forward.
    if (direction == 1 && brakeInput > 0.1f && throttleInput < 0.1f && fwd < 1.f) direction = -1;
    else if (direction == -1 && throttleInput > 0.1f && brakeInput < 0.1f && fwd > -1.f) direction = 1;

    // Up a gear past the top of its speed band, down again a little below its bottom, so that a
    // shift (which drops the drive for a moment) does not hunt between two gears.
    int target = 0;
    // Gears count from 0. With bands of 40 km/h the car leaves gear 0 above 40 and returns to it
    // below 37. In reverse the target stays 0.
    if (direction == 1) {
        float band = maxspeed / static_cast<float>(std::max(totalGears, 1));
        target = currentGear;
        if (target < totalGears - 1 && fwd > band * static_cast<float>(target + 1)) ++target;
        else if (target > 0 && fwd < band * static_cast<float>(target) - 3.f) --target;
    }
    // The target is fixed when the change starts, and later ones wait until it ends. Going
    // forward, a fast car therefore climbs one gear per delay. A delay of 0 completes within this
    // same call.
    if (!changingGear && target != currentGear) {
        changingGear = true;
        pendingGear_ = target;
        gearTimer_ = gearShiftingDelay;
    }
    if (changingGear) {
        gearTimer_ -= dt;
        if (gearTimer_ <= 0.f) {
            currentGear = pendingGear_;
            changingGear = false;
        }
    }
}

void CarController::EnsureVehicle() {
    Rigidbody* rb = rigid();
    // A kinematic body is moved by the game, not by its wheels: no vehicle until it is dynamic.
    btRigidBody* chassis = rb && !rb->isKinematic() ? rb->bulletBody() : nullptr;
    // Drive calls this at each step, so an unchanged body returns here. A new Bullet body, or one
    // turned kinematic, fails the comparison and the old vehicle is dropped.
    if (state_.ptr && state_.ptr->chassis == chassis && state_.ptr->body.get() == rb) return;
    DestroyVehicle();
    if (!chassis || !rb->physicsWorld()) return;

    state_.ptr = std::make_unique<detail::VehicleState>();
    detail::VehicleState* st = state_.ptr.get();
    st->body = rb;
    st->chassis = chassis;
    st->world = rb->physicsWorld();
    st->raycaster = std::make_unique<detail::KitRaycaster>(st->world, rb);
    btRaycastVehicle::btVehicleTuning tuning;
    st->vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, st->raycaster.get());
    // Axis numbers for right, up and forward: x, y and z.
    st->vehicle->setCoordinateSystem(0, 1, 2);

    const Ref<Transform>* models[4] = {&FrontLeftWheelTransform, &FrontRightWheelTransform, &RearLeftWheelTransform,
                                       &RearRightWheelTransform};
    float weight = rb->mass() * 9.81f;
    for (int i = 0; i < 4; ++i) {
        Transform* w = models[i]->get();
        // Without a wheel model the default position for that corner is used, so a car lacking
        // models still gets four wheels.
        Vector3 centre =
            w ? transform()->InverseTransformPoint(w->position()) : defaultWheelPositions[static_cast<size_t>(i)];
        // The ray starts a spring length above the wheel centre at rest.
        Vector3 connection = centre + Vector3::up() * suspensionDistance;
        // The ray points down and the axle runs along -x, both in the car's own space. The last
        // argument marks the front wheels.
        btWheelInfo& wi = st->vehicle->addWheel(bt::ToBt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                suspensionDistance, wheelRadius, tuning, i < 2);
        wi.m_suspensionStiffness = suspensionStiffness;
        // Damping is softer when the spring is pressed in than when it extends again.
        wi.m_wheelsDampingCompression = suspensionDamping * 0.8f;
        wi.m_wheelsDampingRelaxation = suspensionDamping * 1.2f;
        // Bullet takes this in centimetres, so 150 allows one and a half times the spring length:
        // 0.2 m gives 30 cm.
        wi.m_maxSuspensionTravelCm = suspensionDistance * 150.f;
        // One wheel may push up to twice the car's weight. For 1500 kg that is 14715 N of weight
        // and a limit of 29430 N.
        wi.m_maxSuspensionForce = weight * 2.f;
        wi.m_rollInfluence = 0.1f;
    }
    ApplyBehaviorPreset(behaviorPreset < 0 ? VehicleSettings::behaviorSelectedIndex : behaviorPreset);
    st->world->AttachAction(rb, st->vehicle.get());
}

// Detaches the vehicle from the world before freeing it, since the world would otherwise step a
// dead pointer. Does nothing when there is no vehicle, so it can be called repeatedly.
void CarController::DestroyVehicle() {
    detail::VehicleState* st = state_.ptr.get();
    if (!st) return;
    // A body that is gone took the vehicle out of its world already.
    if (Rigidbody* rb = st->body.get(); rb && rb->bulletBody() && rb->bulletBody() == st->chassis && rb->physicsWorld())
        rb->physicsWorld()->DetachAction(st->vehicle.get());
    state_.ptr.reset();
}

void CarController::Drive(float) {
    EnsureVehicle();
    if (!state_.ptr) return;
    btRaycastVehicle& v = *state_.ptr->vehicle;
    float fwd = forwardSpeed();

    // In reverse the brake pedal drives and the throttle brakes.
    float pedal = direction == 1 ? throttleInput : brakeInput;
    float brakePedal = direction == 1 ? brakeInput : throttleInput;
    bool engineDrives = engineRunning && fuelInput > 0.f && !NGear && !changingGear;
    float limit = direction == 1 ? maxspeed : maxReverseSpeed;
    // The pull fades in a straight line as the car nears its limit: at 150 of 200 km/h a full
    // pedal gives a quarter of the force. At the limit or beyond it the drive is 0, and the
    // coasting brake below applies.
    float headroom = Mathf::Clamp01(1.f - std::fabs(fwd) / std::max(limit, 1.f));
    float drive = engineDrives ? pedal * (1.f - Mathf::Clamp01(clutchInput)) * headroom : 0.f;
    float force = drive * engineForce * (1.f + 0.5f * Mathf::Clamp01(boostInput)) * static_cast<float>(direction);

    // Brakes are impulses per step in Bullet's vehicle.
    float dt = Time::fixedDeltaTime;
    // A quarter of the brake force for each wheel, times the step: 8000 at a step of 0.02 s gives
    // 40.
    float perWheel = brakeForce * 0.25f * dt;
    float brake = brakePedal * perWheel;
    if (drive <= 0.f) {
        brake = std::max(brake, perWheel * 0.03f);                           // rolling resistance
        if (std::fabs(fwd) < 2.f) brake = std::max(brake, perWheel * 0.6f);  // a slow car comes to rest
    }
    float handbrake = Mathf::Clamp01(handbrakeInput) * perWheel * 1.5f;

    bool frontDriven = wheelTypeChoise != WheelDrive::RWD;
    bool rearDriven = wheelTypeChoise != WheelDrive::FWD;
    // The force is split among the driven wheels, so 6000 gives 1500 each with four and 3000 each
    // with two. At least one axle is always driven, so the divisor is never 0.
    float share = force / static_cast<float>((frontDriven ? 2 : 0) + (rearDriven ? 2 : 0));
    // Bullet's wheel force pushes along its own forward, which is our -z after the mirror.
    for (int i = 0; i < 4; ++i) {
        bool front = i < 2;
        bool driven = front ? frontDriven : rearDriven;
        v.applyEngineForce(driven ? -share : 0.f, i);
        // The rear wheels take the stronger of the two brakes, not their sum.
        v.setBrake(front ? brake : std::max(brake, handbrake), i);
    }

    float lock = steerLock();
    // Bullet turns a wheel to the left for a positive angle; our positive steer is to the right.
    float steer = -Mathf::Clamp(steerInput, -1.f, 1.f) * lock * Mathf::Deg2Rad;
    v.setSteeringValue(steer, kFL);
    v.setSteeringValue(steer, kFR);

    const BehaviorPreset& p =
        VehicleSettings::Preset(behaviorPreset < 0 ? VehicleSettings::behaviorSelectedIndex : behaviorPreset);
    // Grip is written again at each step, so the rear wheels lose it as the handbrake comes on and
    // regain the preset's value when it is released.
    float rear = Mathf::Lerp(p.rearFrictionSlip, p.handbrakeRearSlip, handbrakeInput);
    v.getWheelInfo(kFL).m_frictionSlip = p.frontFrictionSlip;
    v.getWheelInfo(kFR).m_frictionSlip = p.frontFrictionSlip;
    v.getWheelInfo(kRL).m_frictionSlip = rear;
    v.getWheelInfo(kRR).m_frictionSlip = rear;
}

// In degrees, which Drive converts to radians. With a steerAngle of 40, half of maxspeed gives a
// factor of 0.675 and a lock of 27.
float CarController::steerLock() const {
    // Less lock at speed keeps the car steady; at parking speeds it has it all.
    return steerAngle * Mathf::Lerp(1.f, 0.35f, std::fabs(forwardSpeed()) / std::max(maxspeed, 1.f));
}

void CarController::SetBehaviorPreset(int index) {
    // Stored before the loop, because applying -1 makes each car look up this shared index. The
    // loop also replaces a preset a car had of its own.
    VehicleSettings::behaviorSelectedIndex = Mathf::Clamp(index, 0, VehicleSettings::presetCount() - 1);
    for (CarController* car : FindObjectsOfType<CarController>(true)) car->ApplyBehaviorPreset(-1);
}

// A negative index means the shared selection. Without a vehicle the choice is just remembered,
// and EnsureVehicle applies it when it builds one.
void CarController::ApplyBehaviorPreset(int index) {
    behaviorPreset = index < 0 ? -1 : Mathf::Clamp(index, 0, VehicleSettings::presetCount() - 1);
    if (!state_.ptr) return;
    const BehaviorPreset& p =
        VehicleSettings::Preset(behaviorPreset < 0 ? VehicleSettings::behaviorSelectedIndex : behaviorPreset);
    btRaycastVehicle& v = *state_.ptr->vehicle;
    for (int i = 0; i < v.getNumWheels(); ++i)
        v.getWheelInfo(i).m_frictionSlip = i < 2 ? p.frontFrictionSlip : p.rearFrictionSlip;
}

void CarController::SetWheelRadius(float radius) {
    // Written this way round so that NaN is refused along with zero and negative values.
    if (!(radius > 0.f)) return;
    wheelRadius = radius;
    if (!state_.ptr) return;
    btRaycastVehicle& v = *state_.ptr->vehicle;
    for (int i = 0; i < v.getNumWheels(); ++i) v.getWheelInfo(i).m_wheelsRadius = radius;
}

// Swaps the models under the four wheel pivots and keeps the pivots, since EnsureVehicle takes the
// wheel positions from them. Empty slots are skipped.
void CarController::ChangeWheels(const GameObject* wheelModel, bool applyRadius) {
    if (!wheelModel) return;
    float radius = -1.f;
    for (Ref<Transform>* slot :
         {&FrontLeftWheelTransform, &FrontRightWheelTransform, &RearLeftWheelTransform, &RearRightWheelTransform}) {
        Transform* pivot = slot->get();
        if (!pivot) continue;
        for (Transform* old : pivot->children()) Destroy(old->gameObject());
        GameObject* copy = Instantiate(wheelModel, pivot);
        copy->transform()->localPosition = Vector3::zero();
        copy->transform()->localRotation = Quaternion::identity();
        // The first copy that has a mesh sets the radius for all wheels: half its height times its
        // world scale, so 0.5 at scale 0.7 gives 0.35. It is measured after parenting so that the
        // pivot's scale counts. With no mesh it stays -1 and the old radius is kept.
        if (radius < 0.f)
            if (auto* mesh = copy->GetComponentInChildren<MeshRenderer>(true))
                radius = mesh->localBounds.extents.y * std::fabs(mesh->transform()->lossyScale().y);
    }
    if (applyRadius && radius > 0.f) SetWheelRadius(radius);
}

void CarController::EmitContactParticles(Vector3 point) {
    ++contactParticleCount;
    lastContactParticlePoint = point;
}

// Reports the contact found when the vehicle last cast its wheel rays and casts none itself.
// Without a vehicle, or for an index out of range, it is false.
bool CarController::isWheelGrounded(int i) const {
    if (!state_.ptr || i < 0 || i >= state_.ptr->vehicle->getNumWheels()) return false;
    return state_.ptr->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

int CarController::groundedWheelCount() const {
    int n = 0;
    for (int i = 0; i < 4; ++i) n += isWheelGrounded(i);
    return n;
}

// Falls back to the car's own setting when there is no vehicle or no such wheel.
float CarController::wheelRadiusOf(int i) const {
    if (!state_.ptr || i < 0 || i >= state_.ptr->vehicle->getNumWheels()) return wheelRadius;
    return static_cast<float>(state_.ptr->vehicle->getWheelInfo(i).m_wheelsRadius);
}

}  // namespace engine
