// Step rules of the value spinners: what one arrow click, key or wheel notch does to a value.
#pragma once

#include "base/ESeries.h"
#include "base/StepModes.h"

namespace vorn {

/// One semitone, 2^(1/12): the default factor of logarithmic steps.
inline constexpr double kSemitoneFactor = 1.0594630943593;

/// Step settings of a general value spinner.
struct SpinRule {
    StepModeT StepMode = smIntRound;
    int CardInc = 1;                   ///< integer step of smIntRound
    double RealInc = 0.5;              ///< additive step of smReal
    double RealMult = kSemitoneFactor; ///< factor of smLog
    double MinMag = 0.0;               ///< smallest non-zero magnitude; below it a step gives 0
    bool IntOnly = false;              ///< values are whole numbers
};

/// The rule a step follows: with IntOnly every mode except sm125 and sm12345 steps as smIntRound.
StepModeT EffectiveStepMode(const SpinRule& rule);

/// The smallest non-zero magnitude a step produces: RealInc in smReal, CardInc in smIntRound,
/// otherwise max(1e-12, MinMag).
double StepQuantum(const SpinRule& rule);

/// The value one step up (dir > 0) or down (dir < 0) from x by the rule alone, including the
/// zero crossing (a step from 0 gives the quantum, a step toward 0 that falls inside it gives 0)
/// and whole-number rounding, but neither the reversal memory nor the range.
double StepCandidate(double x, int dir, const SpinRule& rule);

/// Range rule of every step: swaps lo and hi when hi < lo, takes the candidate only when it lies
/// in [lo, hi] (otherwise keeps x), and clamps the result into the range.
double ApplyStepInRange(double x, double candidate, double& lo, double& hi);

/// A spinner's step rule together with the memory of its last step, so that a step against the
/// previous one returns exactly to where that step started.
class SpinStepper {
public:
    const SpinRule& Rule() const { return rule_; }

    StepModeT StepMode() const { return rule_.StepMode; }
    /// Clears the last direction; smLog and smReal clear IntOnly.
    void SetStepMode(StepModeT mode);
    bool IntOnly() const { return rule_.IntOnly; }
    /// Setting IntOnly while the mode is smLog or smReal changes the mode to smIntRound.
    void SetIntOnly(bool on);
    void SetCardInc(int inc) { rule_.CardInc = inc; }
    void SetRealInc(double inc) { rule_.RealInc = inc; }
    void SetRealMult(double mult) { rule_.RealMult = mult; }
    void SetMinMag(double minMag) { rule_.MinMag = minMag; }

    /// -1, 0 or +1: direction of the previous step (0 after a value or mode was set).
    int LastDirection() const { return lastDir_; }
    /// The value before the previous step that changed the value.
    double PreviousValue() const { return previous_; }

    /// Records that the owner set a new value: `oldValue` becomes the previous value and the
    /// last direction is cleared.
    void ValueSet(double oldValue);
    /// Records a jump to a range limit as a step in direction `dir` that started at the limit,
    /// so that one step back stays at the limit.
    void JumpedToLimit(double limit, int dir);

    /// One step from x (dir > 0 up, dir < 0 down) within [lo, hi], swapping the limits first
    /// when hi < lo. Returns the new value, x itself when the step would leave the range.
    double Step(double x, int dir, double& lo, double& hi);

private:
    SpinRule rule_;
    int lastDir_ = 0;
    double previous_ = 0.0;
};

/// Factor of one part-value step: 1.02, 1.04, 1.1, 1.2, 1.4 for smmPC1..smmPC20, else 1.
double PcsStepFactor(StepModeTm mode);

/// The preferred-number series of a percentage mode (E96, E48, E24, E12, E6 for smmPC1..smmPC20);
/// false for smmPCshort, smmPCopen and smmCatalog.
bool PcsSeries(StepModeTm mode, ESeries& series);

/// One part-value step: x times (up) or divided by (down) the mode's factor, snapped to its
/// series. Modes without a series leave x unchanged.
double PcsStepCandidate(double x, int dir, StepModeTm mode);

} // namespace vorn
