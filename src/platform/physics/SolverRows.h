#pragma once
// Bullet's solve of one contact or friction row, four lanes at a time.

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace platform {

/// The sequential-impulse solver spends most of its passes solving single rows. Bullet's
/// four-lane forms of them are left out of the build this project links (it has them on a few
/// platforms only), so its plain forms run, a component at a time. These do the same
/// operations in the same order on lanes, and give the same bits in about half the
/// instructions.
class SolverRows {
public:
    /// Puts these rows into `solver` where the target has SSE2; elsewhere leaves Bullet's.
    static void install(btSequentialImpulseConstraintSolver& solver);

#if defined(__SSE2__)

    /// A row between a lower and an upper limit (friction).
    static btScalar solveBounded(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
    /// A row with a lower limit only (a contact's normal).
    static btScalar solveLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
#endif
};

} // namespace platform
