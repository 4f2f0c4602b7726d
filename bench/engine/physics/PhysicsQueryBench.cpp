// Ray casts and overlap-sphere queries through the physics facade, side by side with the same
// queries made directly on Bullet over an identical scene: 2,000 static colliders (boxes, spheres
// and capsules, some turned, on four layers) over a 200 x 200 area.
//
// Each benchmark iteration runs a batch of 1,000 queries; "per_query" is the time of one, and
// "found" the hits (rays) or bodies found (overlaps) in a batch. The facade works out ray entries
// and sphere overlaps exactly on its three shapes after Bullet's broadphase, so its counts differ
// a little from Bullet's: Bullet's default ray test now and then reports a hit that misses (and
// misses thin corner clips), and its contact test sees boxes with rounded edges.
// The *_Ratio benchmarks alternate facade and Bullet batches inside one loop and report both
// times and facade / Bullet, so the ratio holds on a noisy machine.
//
// The same scene is also built a third time as scene objects with collider components in a
// running World, and the same rays are cast through Physics::raycast (the component layer game
// code uses): BM_Raycast_LayersRatio puts all three side by side. BM_FixedStep_* compare one
// fixed step of the component layer (moves pushed in, the step, poses out, callbacks) with the
// facade's bare step over the same 2,000 colliders.

#include "engine/log/Console.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace engine::physics;

constexpr int kColliders = 2000;
constexpr int kQueries = 1000;
constexpr float kArea = 200.0f;
constexpr float kRayLength = 50.0f;
constexpr float kOverlapRadius = 2.5f;

struct Placed {
    Shape shape;
    Pose pose;
    int layer = 0;
};

struct Query {
    Vec3 origin;
    Vec3 direction; // unit length
};

btVector3 bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }

// The raw Bullet twin of the facade's world, built the same way: static rigid bodies whose
// broadphase filter group is their layer bit.
struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void add(const Placed& p) {
        std::unique_ptr<btCollisionShape> shape;
        switch (p.shape.type) {
        case ShapeType::Box:
            shape = std::make_unique<btBoxShape>(bt(p.shape.halfExtents));
            break;
        case ShapeType::Sphere:
            shape = std::make_unique<btSphereShape>(p.shape.radius);
            break;
        case ShapeType::Capsule:
            shape = std::make_unique<btCapsuleShape>(p.shape.radius, p.shape.height - 2.0f * p.shape.radius);
            break;
        case ShapeType::Heightfield: return; // the bench's scenes place boxes, spheres and capsules only
        }
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        auto body = std::make_unique<btRigidBody>(info);
        const Quat& q = p.pose.rotation;
        body->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(p.pose.position)));
        world.addRigidBody(body.get(), static_cast<int>(1u << p.layer), -1);
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
    }
};

// Counts each touching object once (a pair may report several contact points, and Bullet also
// reports near misses with a positive distance).
struct RawOverlapCallback : btCollisionWorld::ContactResultCallback {
    std::vector<const btCollisionObject*>* found = nullptr;
    const btCollisionObject* self = nullptr;

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
        if (found->empty() || found->back() != other) found->push_back(other);
        return 0;
    }
};

// The fair floor of a ray query: Bullet's broadphase ray walk, and on each candidate the same
// exact entry test the facade makes (nearest entry kept), with nothing else around it.
struct ExactRayFloor : btBroadphaseRayCallback {
    btVector3 from, dir;
    btScalar best;
    int mask;
    const btCollisionObject* hit = nullptr;

    ExactRayFloor(const btVector3& f, const btVector3& d, btScalar length, std::uint32_t m)
        : from(f), dir(d), best(length), mask(static_cast<int>(m)) {
        for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if ((proxy->m_collisionFilterGroup & mask) == 0) return true;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        btScalar t = 0;
        btVector3 n;
        if (detail::ShapeGeometry::rayHit(*o, from, dir, best, t, n) && (!hit || t < best)) {
            best = t;
            hit = o;
        }
        return true;
    }
};

// The fair floor of an overlap query: Bullet's broadphase box test, and on each candidate the
// same exact sphere test the facade makes.
struct ExactOverlapFloor : btBroadphaseAabbCallback {
    btVector3 centre;
    btScalar radius;
    std::vector<const btCollisionObject*>* found;
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (detail::ShapeGeometry::touchesSphere(*o, centre, radius)) found->push_back(o);
        return true;
    }
};

struct BroadphaseCounter : btBroadphaseAabbCallback {
    int count = 0;
    bool process(const btBroadphaseProxy*) override {
        ++count;
        return true;
    }
};

struct Scene {
    PhysicsWorld facade;
    RawWorld raw;
    std::vector<Query> rays;
    std::vector<Vec3> centres;
    std::vector<BodyId> found;
    std::vector<const btCollisionObject*> rawFound;
    btSphereShape probeShape{kOverlapRadius};
    btCollisionObject probe;

    std::vector<Placed> placed; // for the component twin

    Scene() {
        std::mt19937 rng(20240611);
        std::uniform_real_distribution<float> across(-kArea / 2, kArea / 2);
        std::uniform_real_distribution<float> size(0.3f, 2.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_real_distribution<float> angle(0.0f, 3.14159265f);
        for (int i = 0; i < kColliders; ++i) {
            Placed p;
            const int kind = i % 5;
            if (kind < 3) {
                p.shape = Shape::box({size(rng), size(rng), size(rng)});
            } else if (kind == 3) {
                p.shape = Shape::sphere(size(rng));
            } else {
                const float r = size(rng) * 0.5f;
                p.shape = Shape::capsule(r, 2.0f * r + size(rng));
            }
            p.pose.position = {across(rng), size(rng) * 2.0f, across(rng)};
            if (i % 3 == 0) {
                const float half = angle(rng) * 0.5f;
                p.pose.rotation = Quat{0.0f, std::sin(half), 0.0f, std::cos(half)};
            }
            p.layer = i % 4;
            BodyDesc d;
            d.shape = p.shape;
            d.pose = p.pose;
            d.layer = p.layer;
            facade.createBody(d);
            raw.add(p);
            placed.push_back(p);
        }
        for (int i = 0; i < kQueries; ++i) {
            Vec3 dir{unit(rng), unit(rng) * 0.2f, unit(rng)};
            const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
            dir = {dir.x / len, dir.y / len, dir.z / len};
            rays.push_back({{across(rng), size(rng) * 2.0f, across(rng)}, dir});
            centres.push_back({across(rng), size(rng) * 2.0f, across(rng)});
        }
        // Settle both broadphases the same way before measuring.
        for (int i = 0; i < 3; ++i) {
            facade.step(0.02f);
            raw.world.stepSimulation(0.02f, 0, 0.02f);
        }
        found.reserve(64);
        rawFound.reserve(64);
        probe.setCollisionShape(&probeShape);
    }

    int facadeRays(std::uint32_t mask) {
        int hits = 0;
        RaycastHit hit;
        for (const auto& q : rays) {
            hits += facade.raycast(q.origin, q.direction, hit, kRayLength, mask) ? 1 : 0;
        }
        return hits;
    }

    int rawRays(std::uint32_t mask, bool gjk = false) {
        int hits = 0;
        for (const auto& q : rays) {
            const btVector3 from = bt(q.origin);
            const btVector3 to = from + bt(q.direction) * kRayLength;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            cb.m_collisionFilterMask = static_cast<int>(mask);
            if (gjk) cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            raw.world.rayTest(from, to, cb);
            hits += cb.hasHit() ? 1 : 0;
        }
        return hits;
    }

    int facadeOverlaps() {
        int total = 0;
        for (const auto& c : centres) total += static_cast<int>(facade.overlapSphere(c, kOverlapRadius, found));
        return total;
    }

    int rawOverlaps() {
        int total = 0;
        RawOverlapCallback cb;
        cb.found = &rawFound;
        cb.self = &probe;
        for (const auto& c : centres) {
            btTransform t;
            t.setIdentity();
            t.setOrigin(bt(c));
            probe.setWorldTransform(t);
            rawFound.clear();
            raw.world.contactTest(&probe, cb);
            total += static_cast<int>(rawFound.size());
        }
        return total;
    }

    int exactRays(std::uint32_t mask) {
        int hits = 0;
        for (const auto& q : rays) {
            const btVector3 from = bt(q.origin);
            const btVector3 dir = bt(q.direction);
            ExactRayFloor cb(from, dir, kRayLength, mask);
            raw.broadphase.rayTest(from, from + dir * kRayLength, cb);
            hits += cb.hit ? 1 : 0;
        }
        return hits;
    }

    int exactOverlaps() {
        int total = 0;
        const btVector3 extent(kOverlapRadius, kOverlapRadius, kOverlapRadius);
        ExactOverlapFloor cb;
        cb.radius = kOverlapRadius;
        cb.found = &rawFound;
        for (const auto& c : centres) {
            rawFound.clear();
            cb.centre = bt(c);
            raw.broadphase.aabbTest(bt(c) - extent, bt(c) + extent, cb);
            total += static_cast<int>(rawFound.size());
        }
        return total;
    }

    int rawBroadphase() {
        int total = 0;
        const btVector3 extent(kOverlapRadius, kOverlapRadius, kOverlapRadius);
        for (const auto& c : centres) {
            BroadphaseCounter counter;
            raw.broadphase.aabbTest(bt(c) - extent, bt(c) + extent, counter);
            total += counter.count;
        }
        return total;
    }
};

// The same colliders as scene objects with collider components, in a World of its own (made
// per benchmark: only one World may exist at a time, and other benchmarks make theirs).
struct ComponentTwin {
    std::unique_ptr<engine::World> world;

    explicit ComponentTwin(const Scene& s) {
        engine::Console::setStderrEnabled(false);
        world = std::make_unique<engine::World>();
        for (const Placed& p : s.placed) addComponent(p);
        for (int i = 0; i < 3; ++i) world->step(0.02f);
    }
    ~ComponentTwin() {
        world.reset();
        engine::Console::setStderrEnabled(true);
    }

    void addComponent(const Placed& p) {
        engine::SceneObject& o = world->createObject("Collider");
        o.setLayer(p.layer);
        o.transform().setPosition({p.pose.position.x, p.pose.position.y, p.pose.position.z});
        o.transform().setRotation({p.pose.rotation.x, p.pose.rotation.y, p.pose.rotation.z, p.pose.rotation.w});
        switch (p.shape.type) {
        case ShapeType::Box: {
            const Vec3 h = p.shape.halfExtents;
            o.addComponent<engine::BoxCollider>().setSize({h.x * 2.0f, h.y * 2.0f, h.z * 2.0f});
            break;
        }
        case ShapeType::Sphere: o.addComponent<engine::SphereCollider>().setRadius(p.shape.radius); break;
        case ShapeType::Capsule: {
            auto& c = o.addComponent<engine::CapsuleCollider>();
            c.setRadius(p.shape.radius);
            c.setHeight(p.shape.height);
            break;
        }
        case ShapeType::Heightfield: break; // not placed by the bench's scenes
        }
    }

    int rays(const Scene& s, std::uint32_t mask) const {
        int hits = 0;
        engine::RaycastHit hit;
        for (const auto& q : s.rays) {
            hits += engine::Physics::raycast({q.origin.x, q.origin.y, q.origin.z},
                                             {q.direction.x, q.direction.y, q.direction.z}, hit, kRayLength,
                                             engine::LayerMask{mask}, engine::QueryTriggerInteraction::Collide)
                        ? 1
                        : 0;
        }
        return hits;
    }

};

Scene& scene() {
    static Scene s;
    return s;
}

constexpr std::uint32_t kAll = 0xFFFFFFFFu;
constexpr std::uint32_t kTwoLayers = 0x3u;

// Argument 0 picks the layers a ray query looks at: 0 = all of them, 1 = two of the four.
std::uint32_t queryMask(const benchmark::State& state) { return state.range(0) ? kTwoLayers : kAll; }

// Times `batch` (kQueries queries a call, giving how many found something) and reports the time
// per query and what the last batch found.
template <typename Batch>
void perQuery(benchmark::State& state, Batch batch) {
    int found = 0;
    for (auto _ : state) benchmark::DoNotOptimize(found = batch());
    state.counters["per_query"] =
        benchmark::Counter(kQueries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["found"] = found;
}

// How many times `seconds` the `reference` took (0 when the reference took no time).
double over(double seconds, double reference) { return reference > 0.0 ? seconds / reference : 0.0; }

void BM_Raycast_Facade(benchmark::State& state) {
    Scene& s = scene();
    const std::uint32_t mask = queryMask(state);
    perQuery(state, [&] { return s.facadeRays(mask); });
}

void BM_Raycast_Bullet(benchmark::State& state) {
    Scene& s = scene();
    const std::uint32_t mask = queryMask(state);
    perQuery(state, [&] { return s.rawRays(mask); });
}

// Bullet's more exact (and slower) ray against convex shapes, for reference.
void BM_Raycast_BulletGjk(benchmark::State& state) {
    Scene& s = scene();
    perQuery(state, [&] { return s.rawRays(kAll, true); });
}

void BM_OverlapSphere_Facade(benchmark::State& state) {
    Scene& s = scene();
    perQuery(state, [&] { return s.facadeOverlaps(); });
}

void BM_OverlapSphere_BulletContactTest(benchmark::State& state) {
    Scene& s = scene();
    perQuery(state, [&] { return s.rawOverlaps(); });
}

// The floor under any overlap query: Bullet's broadphase alone (bounds, not shapes).
void BM_OverlapSphere_BulletBroadphaseOnly(benchmark::State& state) {
    Scene& s = scene();
    perQuery(state, [&] { return s.rawBroadphase(); });
}

template <typename Facade, typename Raw>
void ratio(benchmark::State& state, Facade facade, Raw raw) {
    using Clock = std::chrono::steady_clock;
    double facadeSeconds = 0.0;
    double rawSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(facade());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(raw());
        const auto t2 = Clock::now();
        facadeSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double queries = static_cast<double>(state.iterations()) * kQueries;
    state.counters["facade_ns"] = facadeSeconds / queries * 1e9;
    state.counters["bullet_ns"] = rawSeconds / queries * 1e9;
    state.counters["facade_over_bullet"] = over(facadeSeconds, rawSeconds);
}

void BM_Raycast_Ratio(benchmark::State& state) {
    Scene& s = scene();
    const std::uint32_t mask = queryMask(state);
    ratio(state, [&] { return s.facadeRays(mask); }, [&] { return s.rawRays(mask); });
}

void BM_Raycast_Components(benchmark::State& state) {
    Scene& s = scene();
    const ComponentTwin twin(s);
    const std::uint32_t mask = queryMask(state);
    perQuery(state, [&] { return twin.rays(s, mask); });
}

// Components, facade and Bullet batches alternating in one loop.
void BM_Raycast_LayersRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Scene& s = scene();
    const ComponentTwin twin(s);
    const std::uint32_t mask = queryMask(state);
    double componentSeconds = 0.0, facadeSeconds = 0.0, rawSeconds = 0.0;
    int componentHits = 0, facadeHits = 0;
    bool componentsFirst = true;
    for (auto _ : state) {
        // Which of the two goes first swaps every batch, so neither always meets a cold cache.
        const auto t0 = Clock::now();
        if (componentsFirst) benchmark::DoNotOptimize(componentHits = twin.rays(s, mask));
        else benchmark::DoNotOptimize(facadeHits = s.facadeRays(mask));
        const auto t1 = Clock::now();
        if (componentsFirst) benchmark::DoNotOptimize(facadeHits = s.facadeRays(mask));
        else benchmark::DoNotOptimize(componentHits = twin.rays(s, mask));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(s.rawRays(mask));
        const auto t3 = Clock::now();
        componentSeconds += std::chrono::duration<double>(componentsFirst ? t1 - t0 : t2 - t1).count();
        facadeSeconds += std::chrono::duration<double>(componentsFirst ? t2 - t1 : t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t3 - t2).count();
        componentsFirst = !componentsFirst;
    }
    if (componentHits != facadeHits) state.SkipWithError("the component layer and the facade disagree");
    const double queries = static_cast<double>(state.iterations()) * kQueries;
    state.counters["components_ns"] = componentSeconds / queries * 1e9;
    state.counters["facade_ns"] = facadeSeconds / queries * 1e9;
    state.counters["bullet_ns"] = rawSeconds / queries * 1e9;
    state.counters["components_over_facade"] = over(componentSeconds, facadeSeconds);
    state.counters["components_over_bullet"] = over(componentSeconds, rawSeconds);
}

// One fixed step over the 2,000 static colliders: the component layer's whole step (every
// collider's transform checked against its last sync, the step, callbacks) beside the facade's bare
// step. Argument 1 moves one other object every step, so no step can skip the colliders wholesale
// and each one's change stamps are compared.
void BM_FixedStep_Ratio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Scene& s = scene();
    const ComponentTwin twin(s);
    engine::PhysicsSystem& system = engine::PhysicsSystem::get();
    engine::Transform& mover = twin.world->createObject("Mover").transform();
    double componentSeconds = 0.0, facadeSeconds = 0.0;
    float x = 0.0f;
    for (auto _ : state) {
        if (state.range(0)) mover.setPosition({x += 0.01f, 0, 0});
        const auto t0 = Clock::now();
        system.fixedStep();
        const auto t1 = Clock::now();
        s.facade.step(0.02f);
        const auto t2 = Clock::now();
        componentSeconds += std::chrono::duration<double>(t1 - t0).count();
        facadeSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["components_us"] = componentSeconds / steps * 1e6;
    state.counters["facade_us"] = facadeSeconds / steps * 1e6;
    state.counters["components_over_facade"] = over(componentSeconds, facadeSeconds);
}

void BM_OverlapSphere_Ratio(benchmark::State& state) {
    Scene& s = scene();
    ratio(state, [&] { return s.facadeOverlaps(); }, [&] { return s.rawOverlaps(); });
}

// The fair pairs: each facade query beside Bullet's broadphase doing the same candidate walk with
// the same exact test, so the ratio is what the facade's own work costs ("bullet_ns" is the floor).
void BM_Raycast_FairRatio(benchmark::State& state) {
    Scene& s = scene();
    const std::uint32_t mask = queryMask(state);
    if (s.facadeRays(mask) != s.exactRays(mask)) state.SkipWithError("the facade and its floor disagree");
    ratio(state, [&] { return s.facadeRays(mask); }, [&] { return s.exactRays(mask); });
}

void BM_OverlapSphere_FairRatio(benchmark::State& state) {
    Scene& s = scene();
    if (s.facadeOverlaps() != s.exactOverlaps()) state.SkipWithError("the facade and its floor disagree");
    ratio(state, [&] { return s.facadeOverlaps(); }, [&] { return s.exactOverlaps(); });
}

} // namespace

// Argument: 0 = all layers, 1 = two of the four layers.
BENCHMARK(BM_Raycast_Facade)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast_Bullet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast_BulletGjk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast_Ratio)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast_Components)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast_LayersRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep_Ratio)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere_Facade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere_BulletContactTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere_BulletBroadphaseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere_Ratio)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast_FairRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere_FairRatio)->Unit(benchmark::kMicrosecond);
