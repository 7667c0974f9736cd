/*
 * Exercises the expression evaluator: operator precedence and associativity, built-in constants
 * and functions, case-insensitive user variables, the exact error texts, and the handling of very
 * long or deeply nested input. Evaluate returns false on failure and leaves the reason in
 * LastError. DefineVariable adds names that later expressions on the same parser can use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/TbcParser.h"

using namespace vorn;

TEST(TbcParser, PrecedenceOperatorsAndFunctions) {
    TbcParser p;
    ASSERT_TRUE(p.DefineVariable("Fc", 2000));
    ASSERT_TRUE(p.DefineVariable("r8", 8));
    // Traced from the table: ^ is right-associative (2^3^2 is 2^9 = 512) and binds tighter than
    // unary minus (-2^2 is -4). % divides as whole numbers truncated toward zero, so 7%2 is 3 and
    // -7.9%2 is -3. & binds tighter than |, so 1|0&0 is 1. Comparisons yield 1 or 0.
    struct Case { const char* expr; double value; } cases[] = {
        {"1+2*3", 7}, {"(1+2)*3", 9}, {"2^3^2", 512}, {"-2^2", -4}, {"2^-1", 0.5},
        {"7%2", 3}, {"-7.9%2", -3}, {"1.5e3+.5", 1500.5}, {"2E-3*1000", 2},
        {"1<2", 1}, {"2<=1", 0}, {"3<>3", 0}, {"3=3", 1}, {"2>=2", 1}, {"1+1>1", 1},
        {"1|0&0", 1}, {"(1|0)&0", 0}, {"!0", 1}, {"!5", 0}, {"--3", 3}, {"+4", 4},
        {"r8/(2*pi*fc)", 8 / (2 * M_PI * 2000)}, {"R8*FC", 16000}, {"PI", M_PI},
        {"sqr(3)", 9}, {"Sqrt(16)", 4}, {"sin(0)+cos(0)", 1}, {"atan(1)*4", M_PI},
        {"sinh(0)+cosh(0)", 1}, {"tan(0)", 0}, {"cotan(pi/4)", 1}, {"exp(0)", 1}, {"ln(exp(2))", 2},
        {"log(1000)", 3}, {"abs(-2)", 2}, {"sign(-3)", -1}, {"trunc(-2.7)", -2}, {"ceil(2.1)", 3},
        {"floor(-2.1)", -3}, {"intpow(2, 10)", 1024}, {"pow(4, 0.5)", 2}, {"logn(2, 8)", 3},
        {"min(3, 4)", 3}, {"max(3, 4)", 4}, {"mod(7, 3)", 1}, {"mod(-7, 3)", -1},
        {"if(r8>4, 10, 20)", 10}, {"IF(0, 10, 20)", 20}, {" 1 + 1 ", 2},
    };
    for (const auto& c : cases) {
        double v = 0;
        ASSERT_TRUE(p.Evaluate(c.expr, v)) << c.expr << ": " << p.LastError();
        // The tolerance is 1e-12 absolute for values up to 1 in magnitude and relative above that.
        EXPECT_NEAR(v, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))) << c.expr;
    }
    double r = -1;
    ASSERT_TRUE(p.Evaluate("rnd(1)", r));
    EXPECT_TRUE(r >= 0 && r < 1);
    ASSERT_TRUE(p.Evaluate("random(6)", r));
    EXPECT_TRUE(r >= 0 && r < 6 && r == std::floor(r));
}

TEST(TbcParser, MessagesForBadExpressions) {
    TbcParser p;
    struct Case { const char* expr; const char* message; } cases[] = {
        {"", "Expression is empty."},
        {"   ", "Expression is empty."},
        {"1+2)", "Bracket mismatch in expression 1+2) at index 4."},
        {"(1+2", "Missing bracket \")\" in expression (1+2."},
        {"1+", "Syntax error in expression 1+"},
        {"4k7", "Syntax error in expression 4k7"},
        {"2 3", "Syntax error in expression 2 3"},
        {"x+1", "Variable x is not found."},
        {"2*(3+)", "Sub expression <3+> in <2*(3+)> is not valid."},
        {"max(1)", "Sub expression <1> in <max(1)> is not valid."},
        {"()", "Sub expression <> in <()> is not valid."},
        {"1/0", "Expression 1/0 has no finite value."},
        {"5%0", "Expression 5%0 has no finite value."},
        {"#3", "# is not a valid variable name."},
    };
    for (const auto& c : cases) {
        double v = 123;
        EXPECT_FALSE(p.Evaluate(c.expr, v)) << c.expr;
        EXPECT_EQ(p.LastError(), c.message) << c.expr;
        EXPECT_EQ(v, 123) << "a failed evaluation leaves the result alone";
    }
    // The name is 256 characters, one more than the 255 the message names as the limit.
    const std::string longName(256, 'a');
    double v = 0;
    EXPECT_FALSE(p.Evaluate(longName + "+1", v));
    EXPECT_EQ(p.LastError(),
              longName + " is too long. Maximum variable or function name length is 255.");
}

TEST(TbcParser, VariablesAreCaseInsensitiveAndRedefinable) {
    TbcParser p;
    ASSERT_TRUE(p.DefineVariable("Lw", 1));
    ASSERT_TRUE(p.DefineVariable("LW", 2)); // the later slot wins, without a message
    double v = 0;
    ASSERT_TRUE(p.Evaluate("lw", v));
    EXPECT_EQ(v, 2);
    // Each name is refused: a leading digit, a space, a built-in function name, and an operator.
    // Only the last refusal's message remains in LastError.
    for (const char* bad : {"2ab", "a b", "sin", "x-y"})
        EXPECT_FALSE(p.DefineVariable(bad, 1)) << bad;
    EXPECT_EQ(p.LastError(), "x-y is not a valid variable name.");
    p.ClearVariables();
    EXPECT_FALSE(p.Evaluate("lw", v));
    // Clearing drops the user variables, but the built-in pi still resolves.
    ASSERT_TRUE(p.Evaluate("pi", v));
}

TEST(TbcParser, HugeAndDeeplyNestedInputsFailCleanly) {
    TbcParser p;
    double v = 0;
    // A hundred thousand nested brackets or unary minuses must simply return false. A flat sum of
    // 100001 terms still evaluates, and 50 levels of brackets succeed.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_FALSE(p.Evaluate(deep, v));
    EXPECT_FALSE(p.Evaluate(std::string(100000, '-') + "1", v));
    std::string longSum = "1";
    for (int i = 0; i < 100000; ++i)
        longSum += "+1";
    ASSERT_TRUE(p.Evaluate(longSum, v));
    EXPECT_EQ(v, 100001);
    ASSERT_TRUE(p.Evaluate(std::string(50, '(') + "2" + std::string(50, ')'), v));
    EXPECT_EQ(v, 2);
}
