// Circuit Block evaluation: variables, intermediate expressions and member values.

#include <gtest/gtest.h>

#include "model/BlockEval.h"
#include "model/Design.h"

using namespace vorn;

namespace {

// Test fixture with a design to create members in, one block, a parser and a sink that collects
// the reported messages. Member puts a new part in the block under index 0 with its two
// expressions.
struct Block {
    Design D;
    TSubCkt B;
    TbcParser P;
    CollectingSink Sink;

    TPart& Member(uint8_t type, const std::string& eq1, const std::string& eq2 = "") {
        TPart& p = D.CreatePart(type);
        p.SubcktIndex = 0;
        p.Equation1 = eq1;
        p.Equation2 = eq2;
        B.Parts.push_back(&p);
        return p;
    }
    // NeedsEval is set first because EvaluateBlock does nothing without it, as the end of the
    // first test shows.
    bool Eval() {
        B.NeedsEval = true;
        return EvaluateBlock(B, P, Sink);
    }
};

} // namespace

TEST(BlockEval, ValuesSnapToE48RatingsAndEsrDoNot) {
    Block b;
    b.B.VarName[2] = "Rv";
    b.B.VarValue[2] = 4.7;
    // The value 4.7 from Rv snaps to 4.64, while Equation2 feeds the resistor's rating unchanged.
    TPart& r = b.Member(ptResistor, "Rv", "Rv");
    // Names match in any case. 4.7 * 0.001 / 1.4242424 is about 0.0033, which snaps to 0.00332.
    // The second expression sets the capacitor's ESR to 0.047 without snapping.
    TPart& c = b.Member(ptCapacitor, "rv * 0.001 / 1.4242424", "RV/100");
    TPart& l = b.Member(ptInductor, "");
    l.Value = 0.002;
    l.ESR = 0.4;
    ASSERT_TRUE(b.Eval());
    EXPECT_FALSE(b.B.NeedsEval);
    EXPECT_DOUBLE_EQ(r.Value, 4.64);
    EXPECT_DOUBLE_EQ(r.ActualValue, 4.64);
    EXPECT_DOUBLE_EQ(r.Admittance.re, 1.0 / 4.64) << "a resistor's admittance follows";
    EXPECT_DOUBLE_EQ(r.Rating, 4.7);
    EXPECT_DOUBLE_EQ(r.ActualRating, 4.7);
    EXPECT_DOUBLE_EQ(c.Value, 0.00332);
    EXPECT_DOUBLE_EQ(c.ActualESR, 0.047);
    EXPECT_DOUBLE_EQ(c.ESR, 0.047);
    EXPECT_DOUBLE_EQ(l.ActualValue, 0.002) << "no expression: the stored numbers";
    EXPECT_DOUBLE_EQ(l.ActualESR, 0.4);
    EXPECT_TRUE(b.Sink.Messages.empty());

    b.B.NeedsEval = false;
    b.B.VarValue[2] = 10.0;
    EXPECT_TRUE(EvaluateBlock(b.B, b.P, b.Sink));
    EXPECT_DOUBLE_EQ(r.Value, 4.64) << "nothing happens without NeedsEval";
}

TEST(BlockEval, IntermediateVariablesSeeTheValuesDefinedBeforeThem) {
    Block b;
    b.B.VarName = {"fc", "k2", "Rv", "", "", ""};
    b.B.VarValue = {0.0, 7.0, 2.0, 0, 0, 0};
    b.B.Expression = {"Rv * 500", "fc + 1"};
    TPart& r = b.Member(ptResistor, "k2 + pi - pi");
    ASSERT_TRUE(b.Eval());
    EXPECT_EQ(b.B.VarValue[0], 1000.0);
    EXPECT_EQ(b.B.VarValue[1], 1.0) << "fc was still 0 when the expressions were defined";
    EXPECT_DOUBLE_EQ(r.Value, 7.15) << "k2 was still 7 (E48: 7.15)";
    // The second run starts from the stored fc of 1000, so fc + 1 gives 1001.
    ASSERT_TRUE(b.Eval());
    EXPECT_EQ(b.B.VarValue[1], 1001.0);

    // An expression that names its own variable would grow at every recalculation.
    b.B.Expression[0] = "FC * 2";
    // An expression naming its own slot leaves fc at 1000 across two runs instead of doubling each
    // time.
    ASSERT_TRUE(b.Eval());
    ASSERT_TRUE(b.Eval());
    EXPECT_EQ(b.B.VarValue[0], 1000.0);
    EXPECT_TRUE(ExpressionNamesVariable("2*fc+1", "FC"));
    // Only whole names count, so fc inside fcx or afc is no match.
    EXPECT_FALSE(ExpressionNamesVariable("fcx + afc", "fc"));
}

TEST(BlockEval, ReportedFailures) {
    // A bad name stops defining the later slots; a failing intermediate expression is reported
    // and the members are still evaluated.
    Block b;
    // Slot 2's illegal name is reported, and Rv in slot 3 is never defined.
    b.B.VarName = {"a", "b", "1bad", "Rv", "", ""};
    b.B.VarValue = {0, 0, 0, 3.0, 0, 0};
    b.B.Expression = {"b + (", "a * 2"};
    TPart& r = b.Member(ptResistor, "10");
    // The broken expression "b + (" is reported, but the run still succeeds and the member gets
    // 10.
    ASSERT_TRUE(b.Eval());
    ASSERT_EQ(b.Sink.Messages.size(), 2u);
    EXPECT_EQ(b.Sink.Messages[0], "Illegal or duplicated variable name");
    EXPECT_EQ(b.Sink.Messages[1], "Error evaluating Circuit Block expression!");
    EXPECT_EQ(r.Value, 10.0);

    // A failing member expression ends the evaluation with the evaluator's message and leaves
    // NeedsEval set; Rv was never defined because "1bad" stopped the definitions.
    b.Sink.Messages.clear();
    TPart& bad = b.Member(ptCapacitor, "Rv * 1e-6");
    bad.Value = 5e-6;
    EXPECT_FALSE(b.Eval());
    EXPECT_TRUE(b.B.NeedsEval);
    // The two earlier messages are reported again, followed by the evaluator's own message for Rv.
    ASSERT_EQ(b.Sink.Messages.size(), 3u);
    EXPECT_EQ(b.Sink.Messages[2], "Variable Rv is not found.");
    // The failing member keeps its stored value.
    EXPECT_EQ(bad.Value, 5e-6);
}

TEST(BlockEval, DuplicateNamesTakeTheLaterSlot) {
    Block b;
    // Empty slots are skipped without a message. x and X are the same name, so slot 3's 2.0 wins
    // over slot 2's 1.0.
    b.B.VarName = {"", "", "x", "X", "", ""};
    b.B.VarValue = {0, 0, 1.0, 2.0, 0, 0};
    TPart& r = b.Member(ptResistor, "x");
    ASSERT_TRUE(b.Eval());
    EXPECT_TRUE(b.Sink.Messages.empty());
    EXPECT_EQ(r.Value, 1.96) << "2 snapped to E48";
}
