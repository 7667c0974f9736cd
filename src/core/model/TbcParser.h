// Expression evaluator of Circuit Blocks: numbers, variables, "pi", operators and functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vorn {

class TbcParser {
public:
    TbcParser();

    /// Removes every variable, then defines "pi".
    void ClearVariables();
    /// Defines or redefines a variable (names compare without regard to case). False, with
    /// LastError set, when the name is not a valid variable name.
    bool DefineVariable(std::string_view name, double value);
    /// Evaluates `expr`. On failure returns false and LastError holds the user-facing message.
    bool Evaluate(std::string_view expr, double& result);

    const std::string& LastError() const { return Error; }

    /// Longest accepted variable or function name.
    static constexpr size_t MaxNameLength = 255;
    /// Deepest nesting of brackets, operators and function calls the evaluator accepts.
    static constexpr int MaxDepth = 200;

private:
    struct Cursor;
    bool ParseOr(Cursor& c, double& v);
    bool ParseAnd(Cursor& c, double& v);
    bool ParseCompare(Cursor& c, double& v);
    bool ParseSum(Cursor& c, double& v);
    bool ParseProduct(Cursor& c, double& v);
    bool ParseUnary(Cursor& c, double& v);
    bool ParsePower(Cursor& c, double& v);
    bool ParsePrimary(Cursor& c, double& v);
    bool ParseCall(Cursor& c, const std::string& upperName, double& v);
    bool CheckBrackets(std::string_view expr);
    bool Fail(std::string message);
    bool FailSubExpression(const Cursor& c, size_t open);
    double NextRandom();

    std::unordered_map<std::string, double> Variables; ///< keyed by upper-case name
    std::string Error;
    uint64_t RandomState = 0x2545F4914F6CDD1DULL;
};

} // namespace vorn
