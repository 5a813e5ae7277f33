// The four-lane row solves give the same bits as Bullet's plain ones: the impulse applied to
// both bodies' velocity changes, the row's accumulated impulse and the residual it returns,
// within the limits, clamped at either limit, and against a fixed body. And a world's steps
// run them: Bullet chooses its rows again in every solve.

#include "platform/physics/bullet/FourLaneSolver.h"
#include "support/FloatBits.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>

#if defined(__SSE2__)

using namespace platform;

namespace {

// Holds all that one row solve reads and writes by value, so copying a Row gives a second solver
// the same input. The bodies' original-body pointers are copied as pointers, so both copies refer
// to the one rigid body of the maker.
struct Row {
    btSolverBody a;
    btSolverBody b;
    btSolverConstraint c;
};

// Draws rows from a generator with a fixed seed, so each run, and each solver under test, gets the
// same sequence of rows. The rows point into the maker, which must therefore outlive them.
class RowMaker {
public:
    Row make(bool fixedB) {
        Row row{};
        fill(row.a, &body_);
        // Bullet treats a solver body without an original body as fixed: a solve leaves its
        // velocity changes alone.
        fill(row.b, fixedB ? nullptr : &body_);
        btSolverConstraint& c = row.c;
        c.m_relpos1CrossNormal = vector();
        c.m_contactNormal1 = vector();
        c.m_relpos2CrossNormal = vector();
        // The two bodies are pushed in opposite directions along one normal, as in a contact.
        c.m_contactNormal2 = -c.m_contactNormal1;
        c.m_angularComponentA = vector();
        c.m_angularComponentB = vector();
        c.m_appliedImpulse = value();
        // At least 0.1, so the row's inverse diagonal never comes near zero.
        c.m_jacDiagABInv = 0.1f + positive();
        c.m_rhs = value();
        c.m_cfm = 0.1f * positive();
        // The lower limit lies in -2 to 0 and the upper in 0 to 2, so they never cross, while the
        // starting impulse, drawn from -2 to 2, may already lie outside them.
        c.m_lowerLimit = -positive();
        c.m_upperLimit = positive();
        return row;
    }

private:
    float value() { return std::uniform_real_distribution<float>(-2.0f, 2.0f)(random_); }
    float positive() { return std::uniform_real_distribution<float>(0.0f, 2.0f)(random_); }
    btVector3 vector() { return {value(), value(), value()}; }

    void fill(btSolverBody& body, btRigidBody* original) {
        body.m_deltaLinearVelocity = vector();
        body.m_deltaAngularVelocity = vector();
        body.m_angularFactor = btVector3(1, 1, 1);
        // The y factor differs from the 1 of x and z, so a solve that left the linear factor out
        // would give other bits.
        body.m_linearFactor = btVector3(1, positive(), 1);
        float inverseMass = positive();
        body.m_invMass = btVector3(inverseMass, inverseMass, inverseMass);
        body.m_originalBody = original;
    }

    std::mt19937 random_{7};
    // Declared before the body, which keeps a pointer to the shape.
    btSphereShape shape_{0.5f};
    btRigidBody body_{1.0f, nullptr, &shape_};
};

// Compares x, y and z only; the fourth float of a btVector3 is padding. Comparing bits is stricter
// than ==, which takes 0.0 and -0.0 as equal.
void expectSameBits(const btVector3& expected, const btVector3& actual, const char* what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(floatBits(expected[i]), floatBits(actual[i]))
            << what << " component " << i << ": " << expected[i] << " vs " << actual[i];
}

// Checks just what a solve writes: four velocity changes and the accumulated impulse.
void expectSameRows(const Row& expected, const Row& actual) {
    expectSameBits(expected.a.m_deltaLinearVelocity, actual.a.m_deltaLinearVelocity, "a linear");
    expectSameBits(expected.a.m_deltaAngularVelocity, actual.a.m_deltaAngularVelocity, "a angular");
    expectSameBits(expected.b.m_deltaLinearVelocity, actual.b.m_deltaLinearVelocity, "b linear");
    expectSameBits(expected.b.m_deltaAngularVelocity, actual.b.m_deltaAngularVelocity, "b angular");
    EXPECT_EQ(floatBits(expected.c.m_appliedImpulse), floatBits(actual.c.m_appliedImpulse));
}

struct RowCase {
    const char* name;
    // Bullet gives out its plain row solver through a member function, so the case stores that
    // getter and the test calls it on a solver.
    btSingleConstraintRowSolver (btSequentialImpulseConstraintSolver::*plain)();
    btSingleConstraintRowSolver fourLane;

    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const RowCase& row, std::ostream* out) { *out << row.name; }
};

class FourLaneRowsTest : public testing::TestWithParam<RowCase> {};

TEST_P(FourLaneRowsTest, GivesBulletsBitsWithinAndAtTheLimitsAndAgainstAFixedBody) {
    btSequentialImpulseConstraintSolver solver;
    const btSingleConstraintRowSolver plain = (solver.*GetParam().plain)();
    RowMaker maker;
    int clampedLow = 0;
    int clampedHigh = 0;
    for (int i = 0; i < 2000; ++i) {
        // Every fourth row, 500 of the 2000, has a fixed second body.
        Row expected = maker.make(i % 4 == 3);
        // Copied before either solve runs, since both change their row in place.
        Row actual = expected;
        float expectedResidual = plain(expected.a, expected.b, expected.c);
        float actualResidual = GetParam().fourLane(actual.a, actual.b, actual.c);
        SCOPED_TRACE(i);
        EXPECT_EQ(floatBits(expectedResidual), floatBits(actualResidual));
        expectSameRows(expected, actual);
        // A clamped row takes the limit's value itself, so exact equality counts the clamps; the
        // bool adds 0 or 1.
        clampedLow += expected.c.m_appliedImpulse == expected.c.m_lowerLimit;
        clampedHigh += expected.c.m_appliedImpulse == expected.c.m_upperLimit;
    }
    // The cases reach the limits the row has.
    EXPECT_GT(clampedLow, 100);
    // The lower-limit solve does not clamp from above, so reaching the upper limit is asked of the
    // bounded one alone.
    if (GetParam().fourLane == &FourLaneSolver::solveBounded) {
        EXPECT_GT(clampedHigh, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FourLaneRowsTest,
    testing::Values(
        RowCase{"Bounded",
                &btSequentialImpulseConstraintSolver::getScalarConstraintRowSolverGeneric,
                &FourLaneSolver::solveBounded},
        RowCase{"LowerLimit",
                &btSequentialImpulseConstraintSolver::getScalarConstraintRowSolverLowerLimit,
                &FourLaneSolver::solveLowerLimit}),
    [](const testing::TestParamInfo<RowCase>& row) { return std::string(row.param.name); });

TEST(FourLaneSolverTest, KeepsItsRowsThroughTheStepsOfAWorld) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    FourLaneSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    btBoxShape floorShape(btVector3(5, 0.5f, 5));
    btRigidBody floor(0.0f, nullptr, &floorShape);
    btSphereShape ballShape(0.5f);
    btVector3 inertia;
    ballShape.calculateLocalInertia(1.0f, inertia);
    btRigidBody ball(1.0f, nullptr, &ballShape, inertia);
    // The floor's top is at 0.5 and the ball's radius is 0.5, so a centre at height 1 starts the
    // ball in contact and gives the solver rows from the outset.
    ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.0f, 0)));
    world.addRigidBody(&floor);
    world.addRigidBody(&ball);
    // With no substeps allowed, Bullet advances by exactly the given time in one step.
    for (int step = 0; step < 30; ++step)
        world.stepSimulation(1.0f / 60.0f, 0);
    // Read after the steps, because a choice of rows made only at construction would have been
    // replaced by then.
    EXPECT_EQ(solver.getActiveConstraintRowSolverGeneric(), &FourLaneSolver::solveBounded);
    EXPECT_EQ(solver.getActiveConstraintRowSolverLowerLimit(), &FourLaneSolver::solveLowerLimit);
    EXPECT_NEAR(ball.getWorldTransform().getOrigin().y(), 1.0f, 0.05f); // resting on the floor
    // The bodies are destroyed before the world, being declared after it, so they must leave it
    // first.
    world.removeRigidBody(&ball);
    world.removeRigidBody(&floor);
}

} // namespace

#endif
