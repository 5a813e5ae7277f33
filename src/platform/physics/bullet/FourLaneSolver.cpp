#include "platform/physics/bullet/FourLaneSolver.h"

#if defined(__SSE2__)

#include <emmintrin.h>

#include <limits>

namespace platform {

namespace {

// Bullet's vectors have an unused fourth lane. They are aligned to 4 bytes only in this build,
// and solver bodies lie in their pool 248 bytes apart.
inline __m128 load(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

inline void store(btVector3& v, __m128 lanes) {
    _mm_storeu_ps(v.m_floats, lanes);
}

template <int Index>
inline float lane(__m128 v) {
    return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(Index, Index, Index, Index)));
}

// (x + y) + z of each of the four products, as Bullet's plain dot product sums them.
inline __m128 sumLanes(__m128 p0, __m128 p1, __m128 p2, __m128 p3) {
    __m128 xy01 = _mm_unpacklo_ps(p0, p1);
    __m128 xy23 = _mm_unpacklo_ps(p2, p3);
    __m128 zw01 = _mm_unpackhi_ps(p0, p1);
    __m128 zw23 = _mm_unpackhi_ps(p2, p3);
    __m128 x = _mm_movelh_ps(xy01, xy23);
    __m128 y = _mm_movehl_ps(xy23, xy01);
    __m128 z = _mm_movelh_ps(zw01, zw23);
    return _mm_add_ps(_mm_add_ps(x, y), z);
}

// The impulse the row asks for before its limits: the row's right side less what its
// constraint force mixing and both bodies' velocity changes along it take away.
inline float unclampedImpulse(const btSolverBody& a, const btSolverBody& b,
                              const btSolverConstraint& c) {
    __m128 dots =
        sumLanes(_mm_mul_ps(load(c.m_contactNormal1), load(a.m_deltaLinearVelocity)),
                 _mm_mul_ps(load(c.m_relpos1CrossNormal), load(a.m_deltaAngularVelocity)),
                 _mm_mul_ps(load(c.m_contactNormal2), load(b.m_deltaLinearVelocity)),
                 _mm_mul_ps(load(c.m_relpos2CrossNormal), load(b.m_deltaAngularVelocity)));
    float velocityA = lane<0>(dots) + lane<1>(dots);
    float velocityB = lane<2>(dots) + lane<3>(dots);
    float impulse = c.m_rhs - c.m_appliedImpulse * c.m_cfm;
    impulse -= velocityA * c.m_jacDiagABInv;
    impulse -= velocityB * c.m_jacDiagABInv;
    return impulse;
}

// Adds `impulse` to the row's accumulated impulse, held within its lower limit and
// `upperLimit`, and returns what the row adds this time.
inline float accumulate(const btSolverConstraint& c, float impulse, float upperLimit) {
    const float applied = c.m_appliedImpulse;
    const float sum = applied + impulse;
    if (sum < c.m_lowerLimit) {
        c.m_appliedImpulse = c.m_lowerLimit;
        return c.m_lowerLimit - applied;
    }
    if (sum > upperLimit) {
        c.m_appliedImpulse = upperLimit;
        return upperLimit - applied;
    }
    c.m_appliedImpulse = sum;
    return impulse;
}

inline void applyImpulse(btSolverBody& body, const btVector3& normal,
                         const btVector3& angularComponent, float impulse) {
    if (!body.m_originalBody)
        return;
    const __m128 magnitude = _mm_set1_ps(impulse);
    __m128 linear = _mm_mul_ps(_mm_mul_ps(load(normal), load(body.m_invMass)), magnitude);
    linear = _mm_mul_ps(linear, load(body.m_linearFactor));
    store(body.m_deltaLinearVelocity, _mm_add_ps(load(body.m_deltaLinearVelocity), linear));
    __m128 angular =
        _mm_mul_ps(load(angularComponent), _mm_mul_ps(magnitude, load(body.m_angularFactor)));
    store(body.m_deltaAngularVelocity, _mm_add_ps(load(body.m_deltaAngularVelocity), angular));
}

// Applies the row's impulse to both bodies and returns it over the row's diagonal, as
// Bullet's rows do (the solver takes its square as the row's residual).
inline btScalar finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c,
                       float impulse) {
    applyImpulse(a, c.m_contactNormal1, c.m_angularComponentA, impulse);
    applyImpulse(b, c.m_contactNormal2, c.m_angularComponentB, impulse);
    return static_cast<btScalar>(impulse * (1. / c.m_jacDiagABInv));
}

} // namespace

btScalar FourLaneSolver::solveBounded(btSolverBody& a, btSolverBody& b,
                                      const btSolverConstraint& c) {
    return finish(a, b, c, accumulate(c, unclampedImpulse(a, b, c), c.m_upperLimit));
}

btScalar FourLaneSolver::solveLowerLimit(btSolverBody& a, btSolverBody& b,
                                         const btSolverConstraint& c) {
    const float noUpperLimit = std::numeric_limits<float>::infinity();
    return finish(a, b, c, accumulate(c, unclampedImpulse(a, b, c), noUpperLimit));
}

btScalar FourLaneSolver::solveGroupCacheFriendlySetup(
    btCollisionObject** bodies, int bodyCount, btPersistentManifold** manifolds, int manifoldCount,
    btTypedConstraint** constraints, int constraintCount, const btContactSolverInfo& info,
    btIDebugDraw* debugDrawer) {
    btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, bodyCount, manifolds, manifoldCount, constraints, constraintCount, info,
        debugDrawer);
    setConstraintRowSolverGeneric(&FourLaneSolver::solveBounded);
    setConstraintRowSolverLowerLimit(&FourLaneSolver::solveLowerLimit);
    return result;
}

} // namespace platform

#endif
