/*
 * Computes one step of a value spinner. StepCandidate picks the next value from the effective
 * mode: an integer increment, a 1-2-5 or 1..9 pattern within each decade, a factor, or an additive
 * increment. It then handles stepping away from and through zero using the step quantum, and
 * rounds when the rule is whole-number only. ApplyStepInRange accepts that candidate only inside
 * the range. SpinStepper adds memory of the last direction and of the value before the last
 * changing step, so a reversed step goes back to that value; owners call ValueSet or JumpedToLimit
 * when the value changes outside Step. The percentage functions multiply or divide by a factor and
 * hand the result to SnapToSeries.
 */
#include "SpinStep.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorn {

namespace {

/// Whole-number finish: magnitudes below 0.91 become 0 (so 0.9 from stepping 1 down by a digit
/// reaches zero), the rest are rounded.
double RoundWhole(double g) {
    // 0.9 gives 0, -0.95 gives -1, 2.4 gives 2.
    return std::fabs(g) < 0.91 ? 0.0 : std::round(g);
}

/// Splits a > 0 into a mantissa m in [1, 10) and its decimal exponent.
void Decompose(double a, double& m, int& exponent) {
    // Flooring log10 can land one decade off near exact powers of ten, so the checks below move m
    // back into [1, 10). For example, 0.047 gives exponent -2 and m 4.7.
    exponent = static_cast<int>(std::floor(std::log10(a)));
    m = a / DecimalValue(1, exponent);
    if (m >= 10.0) {
        m /= 10.0;
        ++exponent;
    } else if (m < 1.0) {
        m *= 10.0;
        --exponent;
    }
}

/// sm125 and sm12345: the next pattern value of |x| in the direction that makes the magnitude
/// grow or shrink, in tenths of the decade's power of ten.
long long PatternTenths(double m, bool digits, bool grow) {
    if (digits) {
        // For m = 4.7, k is 5: growing gives 60 tenths and shrinking gives 40. A k of 1 shrinks to
        // 9 tenths, the top of the decade below.
        const long long k = std::clamp(std::llround(m), 1LL, 9LL);
        if (grow)
            return (k + 1) * 10;
        return k == 1 ? 9 : (k - 1) * 10;
    }
    // 1-2-5 classes: m = 3.3 counts as 2, so it grows to 5 or shrinks to 1. m = 7 counts as 5, so
    // it grows to 100 tenths, the next decade.
    const int k = m < 1.5 ? 1 : (m < 3.5 ? 2 : 5);
    if (grow)
        return k == 1 ? 20 : (k == 2 ? 50 : 100);
    return k == 1 ? 5 : (k == 2 ? 10 : 20);
}

double RawCandidate(double x, int dir, StepModeT mode, const SpinRule& rule) {
    const double sgn = dir > 0 ? 1.0 : -1.0;
    // The magnitude grows for an up step on a positive value and a down step on a negative one.
    const bool grow = (x > 0.0) == (dir > 0);
    switch (mode) {
    case smIntRound:
        return std::round(x + sgn * rule.CardInc);
    case sm125:
    case sm12345: {
        double m;
        int exponent;
        Decompose(std::fabs(x), m, exponent);
        // Tenths times the power one below the decade. Stepping 470 up in sm12345 gives 60 at
        // exponent 1, which is 600.
        const double v = DecimalValue(PatternTenths(m, mode == sm12345, grow), exponent - 1);
        return x < 0.0 ? -v : v;
    }
    case smLog:
        return grow ? x * rule.RealMult : x / rule.RealMult;
    case smReal:
        return x + sgn * rule.RealInc;
    // smFine leaves x unchanged, so only the zero handling in StepCandidate can move it.
    case smFine:
        break;
    }
    return x;
}

} // namespace

StepModeT EffectiveStepMode(const SpinRule& rule) {
    if (rule.IntOnly && rule.StepMode != sm125 && rule.StepMode != sm12345)
        return smIntRound;
    return rule.StepMode;
}

double StepQuantum(const SpinRule& rule) {
    switch (EffectiveStepMode(rule)) {
    case smReal:
        return rule.RealInc;
    case smIntRound:
        return rule.CardInc;
    default:
        // Covers the pattern, log and fine modes. The 1e-12 floor keeps the quantum above zero, so
        // a step from 0 in smLog still leaves 0, where multiplying would not.
        return std::max(1e-12, rule.MinMag);
    }
}

double StepCandidate(double x, int dir, const SpinRule& rule) {
    const StepModeT mode = EffectiveStepMode(rule);
    const double e = StepQuantum(rule);
    const double sgn = dir > 0 ? 1.0 : -1.0;
    double g;
    // A whole-number value at 0 steps to plus or minus CardInc in smIntRound, and to plus or minus
    // 1 in the pattern modes.
    if (rule.IntOnly && std::round(x) == 0.0) {
        g = sgn * (mode == smIntRound ? rule.CardInc : 1);
    } else if (x == 0.0) {
        g = sgn * e;
    } else {
        g = RawCandidate(x, dir, mode, rule);
        // Zero crossing: in smReal with RealInc 0.5, stepping 0.3 down gives -0.2, which is below
        // the quantum, so the result is 0. The next step down gives -0.5.
        if (x > 0.0 && dir < 0 && g < e)
            g = 0.0;
        else if (x < 0.0 && dir > 0 && g > -e)
            g = 0.0;
    }
    return rule.IntOnly ? RoundWhole(g) : g;
}

// lo and hi are references, so the swap also fixes the caller's variables.
double ApplyStepInRange(double x, double candidate, double& lo, double& hi) {
    if (hi < lo)
        std::swap(lo, hi);
    double v = x;
    // An out-of-range candidate keeps x: with range [0, 10], stepping 9.8 to 10.3 stays at 9.8.
    // The clamp then pulls an x that already lay outside the range back in.
    if (candidate >= lo && candidate <= hi)
        v = candidate;
    return std::clamp(v, lo, hi);
}

void SpinStepper::SetStepMode(StepModeT mode) {
    rule_.StepMode = mode;
    // Reversal memory from the old mode is dropped so the next step uses the new mode.
    lastDir_ = 0;
    if (mode == smLog || mode == smReal)
        rule_.IntOnly = false;
}

void SpinStepper::SetIntOnly(bool on) {
    rule_.IntOnly = on;
    if (on && (rule_.StepMode == smLog || rule_.StepMode == smReal))
        rule_.StepMode = smIntRound;
}

void SpinStepper::ValueSet(double oldValue) {
    previous_ = oldValue;
    lastDir_ = 0;
}

void SpinStepper::JumpedToLimit(double limit, int dir) {
    previous_ = limit;
    lastDir_ = dir > 0 ? 1 : -1;
}

double SpinStepper::Step(double x, int dir, double& lo, double& hi) {
    dir = dir > 0 ? 1 : -1;
    double g;
    // Reversal: in sm12345, stepping 4.7 up gives 6, and the following down step returns to 4.7
    // rather than 5.
    if (lastDir_ == -dir)
        g = rule_.IntOnly ? RoundWhole(previous_) : previous_;
    else
        g = StepCandidate(x, dir, rule_);
    const double v = ApplyStepInRange(x, g, lo, hi);
    lastDir_ = dir;
    // A step blocked by the range keeps the earlier start value but still records its direction.
    if (v != x)
        previous_ = x;
    return v;
}

double PcsStepFactor(StepModeTm mode) {
    switch (mode) {
    case smmPC1:
        return 1.02;
    case smmPC2:
        return 1.04;
    case smmPC5:
        return 1.1;
    case smmPC10:
        return 1.2;
    case smmPC20:
        return 1.4;
    default:
        return 1.0;
    }
}

bool PcsSeries(StepModeTm mode, ESeries& series) {
    switch (mode) {
    case smmPC1:
        series = ESeries::E96;
        return true;
    case smmPC2:
        series = ESeries::E48;
        return true;
    case smmPC5:
        series = ESeries::E24;
        return true;
    case smmPC10:
        series = ESeries::E12;
        return true;
    case smmPC20:
        series = ESeries::E6;
        return true;
    default:
        return false;
    }
}

// Modes without a series return x unchanged. Stepping 100 up in smmPC10 gives 120, which is then
// passed to SnapToSeries with E12.
double PcsStepCandidate(double x, int dir, StepModeTm mode) {
    ESeries series;
    if (!PcsSeries(mode, series))
        return x;
    const double f = PcsStepFactor(mode);
    return SnapToSeries(dir > 0 ? x * f : x / f, series);
}

} // namespace vorn
