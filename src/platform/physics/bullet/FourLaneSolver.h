#pragma once
// Bullet's sequential-impulse solver with its single-row solves done four lanes at a time.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace platform {

/// The solver spends most of its passes solving single contact and friction rows. Bullet's
/// four-lane forms of them are left out of the build this project links (it has them on a few
/// platforms only), so its plain forms would run, a component at a time. Where the target has
/// SSE2, this solver's rows do the same operations in the same order on lanes, and give the
/// same bits in about half the instructions.
class FourLaneSolver : public btSequentialImpulseConstraintSolver {
public:
#if defined(__SSE2__)
    /// Bullet chooses its rows again while it sets up every solve; this puts these back.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int bodyCount,
                                          btPersistentManifold** manifolds, int manifoldCount,
                                          btTypedConstraint** constraints, int constraintCount,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;

    /// A row between a lower and an upper limit (friction).
    static btScalar solveBounded(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
    /// A row with a lower limit only (a contact's normal).
    static btScalar solveLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
#endif
};

} // namespace platform
