/*
 * Tests the spin-box stepping rules. StepCandidate computes the value one step away from a
 * SpinRule, and EffectiveStepMode maps whole-number rules onto stepping by CardInc. SpinStepper
 * adds state: it remembers the last direction and the previous value so that an opposite step
 * returns exactly to its start, and it clamps to a range. The pattern modes walk their own digit
 * sequences across decades, and the log, real and fine modes cross zero through an absolute
 * quantum. The part-value helpers step through ESeries members.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "base/SpinStep.h"

using namespace vorn;

namespace {

// Fields other than StepMode and IntOnly keep SpinRule's defaults; tests set CardInc or MinMag
// afterwards where they need them.
SpinRule Rule(StepModeT mode, bool intOnly = false) {
    SpinRule r;
    r.StepMode = mode;
    r.IntOnly = intOnly;
    return r;
}

/// Steps a stepper through `dirs` from x in [lo, hi] and returns every value reached.
std::vector<double> Walk(SpinStepper& s, double x, std::initializer_list<int> dirs,
                         double lo = -1e12, double hi = 1e12) {
    std::vector<double> out;
    for (int d : dirs) {
        // Each step starts from the value the previous step returned, so the stepper sees one
        // continuous walk and its remembered direction applies.
        x = s.Step(x, d, lo, hi);
        out.push_back(x);
    }
    return out;
}

} // namespace

TEST(SpinStep, PatternModesMoveThroughTheirDigits) {
    struct Case {
        StepModeT mode;
        double x;
        int dir;
        double want;
    } cases[] = {
        {sm125, 1, 1, 2},         {sm125, 2, 1, 5},
        {sm125, 5, 1, 10},        {sm125, 1, -1, 0.5},
        {sm125, 2, -1, 1},        {sm125, 5, -1, 2},
        {sm125, -1, 1, -0.5},     {sm125, -2, 1, -1},
        {sm125, -5, 1, -2},       {sm125, -1, -1, -2},
        {sm125, -2, -1, -5},      {sm125, -5, -1, -10},
        {sm125, 0.002, 1, 0.005}, {sm125, 8, 1, 10},
        {sm125, 3.4, 1, 5},       {sm125, 1.4e-9, -1, 0.5e-9},
        {sm125, 1000, 1, 2000},   {sm12345, 1, 1, 2},
        {sm12345, 9, 1, 10},      {sm12345, 1, -1, 0.9},
        {sm12345, 3, -1, 2},      {sm12345, 0.9, -1, 0.8},
        {sm12345, 47, 1, 60},     {sm12345, -1, 1, -0.9},
        {sm12345, -3, 1, -2},     {sm12345, -3, -1, -4},
        {sm12345, 0.07, 1, 0.08}, {sm12345, 96, 1, 100},
    };
    // A value between pattern digits moves to the next pattern value in the step direction: 3.4 up
    // gives 5 and 8 up gives 10 in sm125, and 47 up gives 60 in sm12345. Negative values mirror
    // this, so -1 up goes to -0.5 and -1 down goes to -2.
    for (const auto& c : cases)
        EXPECT_EQ(StepCandidate(c.x, c.dir, Rule(c.mode)), c.want)
            << int(c.mode) << " " << c.x << " " << c.dir;
}

TEST(SpinStep, LinearLogAndFineModesAndTheZeroCrossing) {
    SpinRule log = Rule(smLog);
    log.MinMag = 0.1;
    // Near zero the log mode cannot shrink geometrically. A step that would end inside the MinMag
    // quantum lands on 0, and a step from 0 goes to plus or minus MinMag.
    EXPECT_EQ(StepCandidate(0.1, -1, log), 0.0);
    EXPECT_EQ(StepCandidate(0.0, 1, log), 0.1);
    EXPECT_EQ(StepCandidate(0.0, -1, log), -0.1);
    EXPECT_DOUBLE_EQ(StepCandidate(1.0, 1, log), kSemitoneFactor);
    // For a negative value the factor acts on the magnitude. An up step shrinks it, so -1 becomes
    // -1/kSemitoneFactor, and a down step grows it.
    EXPECT_DOUBLE_EQ(StepCandidate(-1.0, 1, log), -1.0 / kSemitoneFactor);
    EXPECT_DOUBLE_EQ(StepCandidate(-1.0, -1, log), -kSemitoneFactor);
    EXPECT_EQ(StepCandidate(-0.1, 1, log), 0.0);
    log.MinMag = 0.0; // the quantum never drops below 1e-12
    EXPECT_EQ(StepCandidate(0.0, 1, log), 1e-12);

    SpinRule real = Rule(smReal);
    // smReal steps by 0.5 here. A result strictly inside one step of zero, such as 0.3 - 0.5 =
    // -0.2, becomes 0, while a step of exactly 0.5 away from 0 gives -0.5.
    EXPECT_EQ(StepCandidate(1.0, 1, real), 1.5);
    EXPECT_EQ(StepCandidate(0.3, -1, real), 0.0);
    EXPECT_EQ(StepCandidate(0.0, -1, real), -0.5);
    EXPECT_EQ(StepCandidate(-0.3, 1, real), 0.0);
    EXPECT_DOUBLE_EQ(StepCandidate(-1.2, 1, real), -0.7);
    EXPECT_EQ(StepCandidate(-0.7, 1, real), 0.0); // -0.2 lies inside the step of 0.5

    SpinRule card = Rule(smIntRound);
    card.CardInc = 5;
    // smIntRound adds CardInc to the rounded value, so 7.4 up gives 7 + 5 = 12. From 0 a down step
    // gives -5.
    EXPECT_EQ(StepCandidate(7, 1, card), 12);
    EXPECT_EQ(StepCandidate(7.4, 1, card), 12);
    EXPECT_EQ(StepCandidate(7, -1, card), 0); // 2 is inside the step of 5
    EXPECT_EQ(StepCandidate(0, -1, card), -5);

    SpinRule fine = Rule(smFine);
    fine.MinMag = 0.01;
    // In smFine an up step from 2.0 returns 2.0 unchanged. Around zero the value moves by MinMag,
    // and 0.005 down lands on 0.
    EXPECT_EQ(StepCandidate(2.0, 1, fine), 2.0);
    EXPECT_EQ(StepCandidate(0.0, 1, fine), 0.01);
    EXPECT_EQ(StepCandidate(0.005, -1, fine), 0.0);
}

TEST(SpinStep, WholeNumbers) {
    // Every mode except the two pattern modes steps by CardInc.
    SpinRule r = Rule(smLog, true);
    r.CardInc = 3;
    // With IntOnly set, smLog is reported as smIntRound, so steps go by CardInc = 3. For example,
    // 4 up gives 7, and 0.3 down gives -3.
    EXPECT_EQ(EffectiveStepMode(r), smIntRound);
    EXPECT_EQ(StepCandidate(4, 1, r), 7);
    EXPECT_EQ(StepCandidate(0, 1, r), 3);
    EXPECT_EQ(StepCandidate(0.3, -1, r), -3);
    // The pattern modes keep their patterns but give whole numbers. From 0 the first step is 1 or
    // -1, 1 down lands on 0, and 9 up and 2 up follow the pattern to 10 and 5.
    EXPECT_EQ(StepCandidate(0, 1, Rule(sm125, true)), 1);
    EXPECT_EQ(StepCandidate(0, -1, Rule(sm12345, true)), -1);
    EXPECT_EQ(StepCandidate(1, -1, Rule(sm12345, true)), 0); // 0.9 is below 0.91
    EXPECT_EQ(StepCandidate(1, -1, Rule(sm125, true)), 0);
    EXPECT_EQ(StepCandidate(9, 1, Rule(sm12345, true)), 10);
    EXPECT_EQ(StepCandidate(2, 1, Rule(sm125, true)), 5);
}

TEST(SpinStep, OppositeStepReturnsToWhereTheStepStarted) {
    SpinStepper s;
    s.SetStepMode(sm125);
    // Three sm125 steps up reach 1000. The two steps down then retrace 500 and 200 exactly, and
    // the stepper reports direction -1 with 500 as the value before the last step.
    EXPECT_EQ(Walk(s, 100, {1, 1, 1, -1, -1}), (std::vector<double>{200, 500, 1000, 500, 200}));
    EXPECT_EQ(s.LastDirection(), -1);
    EXPECT_EQ(s.PreviousValue(), 500);

    // smLog: x * m / m need not give x back, the reversal must.
    SpinStepper log;
    log.SetStepMode(smLog);
    log.SetRealMult(1.02189715);
    const double start = 0.7;
    // The second and fourth values follow a reversal, so they must equal 0.7 bit for bit; this is
    // why EXPECT_EQ is used here rather than a tolerance.
    const auto v = Walk(log, start, {1, -1, -1, 1});
    EXPECT_EQ(v[1], start);
    EXPECT_EQ(v[3], start);

    // Setting a value or a mode clears the direction, so the next step follows the rule.
    SpinStepper t;
    t.SetStepMode(sm125);
    Walk(t, 100, {1});
    t.ValueSet(200);
    EXPECT_EQ(t.LastDirection(), 0);
    EXPECT_EQ(Walk(t, 200, {-1}), std::vector<double>{100});
    // Calling SetStepMode again, even with the same mode, also resets the direction, so the
    // following up step from 100 is computed from the rule alone.
    t.SetStepMode(sm125);
    EXPECT_EQ(Walk(t, 100, {1}), std::vector<double>{200});
}

TEST(SpinStep, RangeRules) {
    SpinStepper s;
    s.SetStepMode(sm125);
    double lo = 0, hi = 800;
    // A step beyond the range is not taken; the direction is still recorded.
    EXPECT_EQ(s.Step(500, 1, lo, hi), 500);
    EXPECT_EQ(s.LastDirection(), 1);
    // A value outside the range is clamped even when the step itself is refused.
    EXPECT_EQ(s.Step(900, 1, lo, hi), 800);
    // Limits given the wrong way round are swapped first.
    lo = 50;
    hi = 10;
    SpinStepper t;
    t.SetStepMode(sm125);
    // The swapped limits are written back through the references. The sm125 step down from 20 goes
    // to 10, which is now the lower limit.
    EXPECT_EQ(t.Step(20, -1, lo, hi), 10);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 50);
    double x = 20;
    // A NaN candidate step is not taken, and the current value 20 comes back.
    EXPECT_EQ(ApplyStepInRange(x, std::numeric_limits<double>::quiet_NaN(), lo, hi), 20);
}

TEST(SpinStep, JumpToLowestThenUpStaysThenMoves) {
    SpinStepper s;
    s.SetStepMode(sm12345);
    double lo = 2, hi = 100;
    // JumpedToLimit marks the value as set at a limit. The first step away then returns the limit
    // itself, 2, and only the second step moves, to 3.
    s.JumpedToLimit(lo, -1);
    double x = lo;
    x = s.Step(x, 1, lo, hi);
    EXPECT_EQ(x, 2);
    x = s.Step(x, 1, lo, hi);
    EXPECT_EQ(x, 3);
    // The same from the top.
    s.JumpedToLimit(hi, 1);
    x = s.Step(hi, -1, lo, hi);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(s.Step(x, -1, lo, hi), 90);
}

TEST(SpinStep, ModeAndWholeNumberFlagsExcludeEachOther) {
    SpinStepper s;
    // IntOnly and smLog cannot both hold. Choosing smLog clears IntOnly, and setting IntOnly on
    // smReal turns the mode into smIntRound. The pattern modes keep both settings.
    s.SetIntOnly(true);
    s.SetStepMode(smLog);
    EXPECT_FALSE(s.IntOnly());
    s.SetStepMode(smReal);
    s.SetIntOnly(true);
    EXPECT_EQ(s.StepMode(), smIntRound);
    s.SetStepMode(sm125);
    s.SetIntOnly(true);
    EXPECT_EQ(s.StepMode(), sm125);
    EXPECT_TRUE(s.IntOnly());
}

TEST(SpinStep, PartValueStepsFollowTheSeries) {
    // The walk lambda steps up n times from x, feeding each result into the next call, and records
    // every value reached.
    auto walk = [](double x, StepModeTm m, int n) {
        std::vector<double> out;
        for (int i = 0; i < n; ++i)
            out.push_back(x = PcsStepCandidate(x, 1, m));
        return out;
    };
    EXPECT_EQ(walk(10, smmPC5, 5), (std::vector<double>{11, 12, 13, 15, 16}));
    EXPECT_EQ(walk(10, smmPC20, 3), (std::vector<double>{15, 22, 33}));
    // smmPCopen and smmCatalog return the value unchanged in either direction.
    EXPECT_EQ(PcsStepCandidate(4.7e-6, 1, smmPCopen), 4.7e-6);
    EXPECT_EQ(PcsStepCandidate(4.7e-6, -1, smmCatalog), 4.7e-6);
    EXPECT_EQ(PcsStepCandidate(4.0, 1, smmPC5), 4.3); // off-series values land on the series

    // Every member steps to its neighbour and back, across decades, in every series.
    const StepModeTm modes[] = {smmPC1, smmPC2, smmPC5, smmPC10, smmPC20};
    for (StepModeTm m : modes) {
        ESeries series;
        ASSERT_TRUE(PcsSeries(m, series));
        const auto members = ESeriesMembers(series);
        for (int decade : {-10, 0, 3}) {
            for (size_t i = 0; i < members.size(); ++i) {
                // The expected successor of the last member is the first member built with decade
                // - 1. Each decade boundary is therefore crossed upward and back again for every
                // series.
                const double v = DecimalValue(members[i], decade - 2);
                const double next = i + 1 < members.size()
                                        ? DecimalValue(members[i + 1], decade - 2)
                                        : DecimalValue(members[0], decade - 1);
                EXPECT_EQ(PcsStepCandidate(v, 1, m), next) << int(m) << " " << v;
                EXPECT_EQ(PcsStepCandidate(next, -1, m), v) << int(m) << " " << next;
            }
        }
    }
}
