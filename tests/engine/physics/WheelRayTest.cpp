// The wheels' exact ray tests: where a suspension ray meets a box, a sphere, an
// upright cylinder or a body made of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "engine/physics/VehicleRaycaster.hpp"

using namespace quendrel::physics_detail;

namespace {

struct ShapeCase {
    const char* name;
    btCollisionShape* shape;
    // How far a point in the shape's frame lies outside its surface (negative inside).
    std::function<double(const btVector3&)> outside;
};

btBoxShape box(btVector3(1.f, 0.5f, 2.f));
btSphereShape sphere(0.7f);
btCylinderShape cylinder(btVector3(0.3f, 0.45f, 0.3f));
btCompoundShape body;

double boxOutside(const btVector3& q, const btVector3& h) {
    const btVector3 d(std::fabs(q.x()) - h.x(), std::fabs(q.y()) - h.y(), std::fabs(q.z()) - h.z());
    return std::max({d.x(), d.y(), d.z()});
}

std::vector<ShapeCase> shapeCases() {
    box.setMargin(0.04f);
    cylinder.setMargin(0.04f);
    if (body.getNumChildShapes() == 0) {
        static btBoxShape lower(btVector3(0.9f, 0.3f, 2.1f)), cabin(btVector3(0.8f, 0.3f, 1.f));
        body.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0)), &lower);
        body.addChildShape(btTransform(btQuaternion(btVector3(0, 1, 0), 0.1f), btVector3(0, 0.6f, -0.3f)), &cabin);
    }
    return {
        {"box", &box, [](const btVector3& q) { return boxOutside(q, {1.f, 0.5f, 2.f}); }},
        {"sphere", &sphere, [](const btVector3& q) { return double(q.length()) - 0.7; }},
        {"cylinder", &cylinder,
         [](const btVector3& q) {
             return std::max(std::hypot(double(q.x()), double(q.z())) - 0.3, std::fabs(double(q.y())) - 0.45);
         }},
        {"body of two boxes", &body,
         [](const btVector3& q) {
             const btTransform cabin(btQuaternion(btVector3(0, 1, 0), 0.1f), btVector3(0, 0.6f, -0.3f));
             return std::min(boxOutside(q, {0.9f, 0.3f, 2.1f}), boxOutside(cabin.invXform(q), {0.8f, 0.3f, 1.f}));
         }},
    };
}

// Rays from all round a shape turned and moved off the origin: a reported hit
// lies on the surface with nothing of the shape before it, facing the ray; a
// miss has no point of the shape along the ray. Rays starting inside a shape miss it.
TEST(WheelRayTest, AHitIsTheFirstPointOfTheShapeAlongTheRay) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> u(-3.f, 3.f);
    for (const ShapeCase& c : shapeCases()) {
        const btTransform pose(btQuaternion(btVector3(0.3f, 1.f, 0.2f).normalized(), 0.7f), btVector3(0.2f, -0.1f, 0.3f));
        int hits = 0;
        for (int i = 0; i < 4000; ++i) {
            const btVector3 from(u(random), u(random), u(random)), to(u(random), u(random), u(random));
            const btVector3 delta = to - from;
            auto outsideAt = [&](double f) { return c.outside(pose.invXform(from + delta * btScalar(f))); };
            btScalar f = -1;
            btVector3 n;
            const bool met = rayMeetsShape(*c.shape, pose, from, delta, f, n);
            if (outsideAt(0) <= 0) {
                // A body's parts are met one by one, as Bullet meets them: a ray
                // from inside one part may still meet another.
                if (c.shape != &body) {
                    EXPECT_FALSE(met) << c.name << ": a ray starting inside";
                }
                continue;
            }
            if (!met) {
                for (int k = 0; k <= 200; ++k)
                    ASSERT_GT(outsideAt(k / 200.0), -1e-3) << c.name << ": missed a ray that passes inside, ray " << i;
                continue;
            }
            ++hits;
            ASSERT_GE(f, 0.f);
            ASSERT_LE(f, 1.f);
            EXPECT_NEAR(outsideAt(f), 0.0, 1e-4) << c.name << ": the hit lies on the surface, ray " << i;
            for (int k = 0; k < 50; ++k)
                ASSERT_GT(outsideAt(f * k / 50.0), -1e-4) << c.name << ": nothing of the shape before the hit, ray " << i;
            EXPECT_NEAR(n.length(), 1.f, 1e-4f) << c.name;
            EXPECT_LT(n.dot(delta), 0.f) << c.name << ": the normal faces the ray";
            // Stepping off the surface along the normal leaves the shape.
            EXPECT_GT(c.outside(pose.invXform(from + delta * f + n * btScalar(1e-3))), 0.0) << c.name;
        }
        EXPECT_GT(hits, 100) << c.name << ": the rays meet the shape often enough to tell";
    }
}

// Where Bullet's own ray test is accurate (boxes, spheres and bodies of boxes),
// both say the same: hit or miss, and where (rays that meet the surface
// head-on enough for Bullet's error to stay small along them). The wheels meet
// the sharp boxes that are drawn; Bullet's rounded edges are the difference.
TEST(WheelRayTest, BoxesAndSpheresAreMetWhereBulletMeetsThem) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> u(-3.f, 3.f);
    for (const ShapeCase& c : shapeCases()) {
        if (c.shape == &cylinder) continue;  // Bullet's convex ray test misplaces hits on cylinders by up to metres
        const btTransform pose(btQuaternion(btVector3(-0.4f, 1.f, 0.1f).normalized(), 1.1f), btVector3(-0.3f, 0.2f, 0.1f));
        btCollisionObject object;
        object.setCollisionShape(c.shape);
        object.setWorldTransform(pose);
        int disagree = 0, compared = 0;
        for (int i = 0; i < 4000; ++i) {
            const btVector3 from(u(random), u(random), u(random)), to(u(random), u(random), u(random));
            btCollisionWorld::ClosestRayResultCallback bullet(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &object, c.shape, pose, bullet);
            if (c.outside(pose.invXform(from)) <= 0) continue;  // Bullet meets a body's other parts from inside one its own way
            btScalar f;
            btVector3 n;
            const bool met = rayMeetsShape(*c.shape, pose, from, to - from, f, n);
            if (met != bullet.hasHit()) {
                ++disagree;  // rays that graze an edge, within Bullet's tolerance
                continue;
            }
            // A ray that meets the surface at a slant magnifies Bullet's own error along it.
            if (!met || std::fabs(n.dot((to - from).normalized())) < 0.3f) continue;
            ++compared;
            // Bullet's ray rounds a box's edges and corners by its margin (4 cm):
            // at a corner it meets the box up to 4 * (sqrt(3) - 1) = 2.9 cm away.
            // It also takes a ray passing within about a centimetre of an edge as
            // meeting it, and lets one that starts that close slip by: those
            // grazing rays count as disagreements.
            if (std::fabs(f - bullet.m_closestHitFraction) * (to - from).length() > 0.03f) ++disagree;
        }
        EXPECT_LT(disagree, 4000 / 50) << c.name;
        EXPECT_GT(compared, 150) << c.name;
    }
}

}  // namespace
