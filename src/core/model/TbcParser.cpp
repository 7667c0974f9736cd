/*
 * Evaluates text expressions by recursive descent. Evaluate trims the text, checks the brackets,
 * and then descends through or, and, comparison, sum, product, unary, power and primary levels.
 * Each level calls the next tighter one, so precedence follows that order. Values are doubles;
 * logical and comparison results are 1 or 0, and any nonzero value counts as true. Variables are
 * held in a map keyed by upper-case name that persists between evaluations, and the random state
 * advances with every RND or RANDOM call and is never reset. Each failure goes through Fail, which
 * stores the message and returns false, so parsing stops at the first error.
 */
#include "TbcParser.h"

#include <cmath>
#include <functional>
#include <vector>

#include "base/NumberFormat.h"

namespace vorn {

namespace {

bool IsNameStart(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}
bool IsNameChar(char ch) { return IsNameStart(ch) || (ch >= '0' && ch <= '9'); }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A return of 0 means the name is not a function. Callers use this both to refuse calls to unknown
// names and to stop function names from being used as variables.
int FunctionArity(const std::string& upper) {
    static const std::unordered_map<std::string, int> arity = {
        {"SQR", 1},    {"SIN", 1},  {"COS", 1},   {"ATAN", 1},  {"SINH", 1},  {"COSH", 1},
        {"COTAN", 1},  {"TAN", 1},  {"EXP", 1},   {"LN", 1},    {"LOG", 1},   {"SQRT", 1},
        {"ABS", 1},    {"SIGN", 1}, {"TRUNC", 1}, {"CEIL", 1},  {"FLOOR", 1}, {"RND", 1},
        {"RANDOM", 1}, {"INTPOW", 2}, {"POW", 2}, {"LOGN", 2},  {"MIN", 2},   {"MAX", 2},
        {"MOD", 2},    {"IF", 3},
    };
    const auto it = arity.find(upper);
    return it == arity.end() ? 0 : it->second;
}

/// Truncates to an integer for the integer operators; out-of-range values give NaN.
double TruncInt(double x) {
    if (!std::isfinite(x) || std::fabs(x) >= 9.2e18)
        return std::nan("");
    return std::trunc(x);
}

} // namespace

// The parse position within the trimmed expression, plus the nesting count checked against
// MaxDepth in ParseOr and ParseUnary.
struct TbcParser::Cursor {
    std::string_view Text;
    size_t Pos = 0;
    int Depth = 0;

    void SkipBlanks() {
        while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t'))
            ++Pos;
    }
    // Returns '\0' at the end of the text, which every level takes as "no more operators".
    char Peek() {
        SkipBlanks();
        return Pos < Text.size() ? Text[Pos] : '\0';
    }
    // The token must match literally after any blanks; on a mismatch Pos stays past those blanks
    // and nothing else is consumed.
    bool Accept(std::string_view token) {
        SkipBlanks();
        if (Text.substr(Pos, token.size()) == token) {
            Pos += token.size();
            return true;
        }
        return false;
    }
};

TbcParser::TbcParser() { ClearVariables(); }

void TbcParser::ClearVariables() {
    Variables.clear();
    // The key is stored upper-case, so "pi", "Pi" and "PI" all find it.
    Variables["PI"] = M_PI;
}

bool TbcParser::FailSubExpression(const Cursor& c, size_t open) {
    // Names the bracketed text from `open` to its matching bracket (or the end).
    int depth = 0;
    // CheckBrackets has already run, so a matching bracket normally exists. Example: for
    // "SIN(1,2)" the message names "<1,2>" inside "<SIN(1,2)>".
    size_t close = open;
    for (; close < c.Text.size(); ++close) {
        if (c.Text[close] == '(')
            ++depth;
        else if (c.Text[close] == ')' && --depth == 0)
            break;
    }
    const std::string inner(c.Text.substr(open + 1, close - open - 1));
    return Fail("Sub expression <" + inner + "> in <" + std::string(c.Text) + "> is not valid.");
}

// Returns false so that callers can write "return Fail(...)" and pass the failure straight up.
bool TbcParser::Fail(std::string message) {
    Error = std::move(message);
    return false;
}

bool TbcParser::DefineVariable(std::string_view name, double value) {
    // Blanks around the name are dropped before the length and character checks.
    const std::string n(Trim(name));
    if (n.size() > MaxNameLength)
        return Fail(n + " is too long. Maximum variable or function name length is 255.");
    bool valid = !n.empty() && IsNameStart(n[0]);
    for (char ch : n)
        valid = valid && IsNameChar(ch);
    const std::string upper = UpperCase(n);
    // Function names are refused, because a bare function name in an expression is reported as a
    // syntax error and could never be read as a variable.
    if (!valid || FunctionArity(upper) > 0)
        return Fail(n + " is not a valid variable name.");
    // An existing name, "PI" included, is overwritten without notice.
    Variables[upper] = value;
    return true;
}

double TbcParser::NextRandom() {
    // xorshift64*: a small deterministic generator, so evaluations repeat exactly in tests.
    RandomState ^= RandomState >> 12;
    RandomState ^= RandomState << 25;
    RandomState ^= RandomState >> 27;
    // Every call advances the shared state, so the value of RND or RANDOM depends on how many
    // random calls came before it since construction.
    return double((RandomState * 0x2545F4914F6CDD1DULL) >> 11) * (1.0 / 9007199254740992.0);
}

bool TbcParser::CheckBrackets(std::string_view expr) {
    int depth = 0;
    for (size_t i = 0; i < expr.size(); ++i) {
        // The reported index is 1-based. Example: "a)" fails at index 2.
        if (expr[i] == '(')
            ++depth;
        else if (expr[i] == ')' && --depth < 0)
            return Fail("Bracket mismatch in expression " + std::string(expr) + " at index " +
                        std::to_string(i + 1) + ".");
    }
    if (depth > 0)
        return Fail("Missing bracket \")\" in expression " + std::string(expr) + ".");
    return true;
}

// result is written only when the whole text parses and the value is finite, so on failure the
// caller's variable keeps its old value.
bool TbcParser::Evaluate(std::string_view expr, double& result) {
    Error.clear();
    const std::string_view text = Trim(expr);
    if (text.empty())
        return Fail("Expression is empty.");
    if (!CheckBrackets(text))
        return false;
    Cursor c{text, 0, 0};
    double v = 0.0;
    if (!ParseOr(c, v))
        return false;
    // Anything left after the top level, such as "2 3", is a syntax error.
    if (c.Peek() != '\0')
        return Fail("Syntax error in expression " + std::string(text));
    // Division by zero yields an infinity and the integer operators yield NaN, so both end up here
    // instead of producing a number.
    if (!std::isfinite(v))
        return Fail("Expression " + std::string(text) + " has no finite value.");
    result = v;
    return true;
}

bool TbcParser::ParseOr(Cursor& c, double& v) {
    // The depth is counted here and in ParseUnary, the two levels that recursion re-enters, which
    // bounds the stack for deep brackets or long chains of signs.
    if (++c.Depth > MaxDepth)
        return Fail("Syntax error in expression " + std::string(c.Text));
    bool ok = ParseAnd(c, v);
    while (ok && c.Peek() == '|') {
        c.Accept("|");
        double r = 0;
        ok = ParseAnd(c, r);
        // Both sides are always evaluated; there is no short-circuit.
        v = (v != 0.0 || r != 0.0) ? 1.0 : 0.0;
    }
    --c.Depth;
    return ok;
}

bool TbcParser::ParseAnd(Cursor& c, double& v) {
    bool ok = ParseCompare(c, v);
    while (ok && c.Peek() == '&') {
        c.Accept("&");
        double r = 0;
        ok = ParseCompare(c, r);
        v = (v != 0.0 && r != 0.0) ? 1.0 : 0.0;
    }
    return ok;
}

bool TbcParser::ParseCompare(Cursor& c, double& v) {
    bool ok = ParseSum(c, v);
    while (ok) {
        int op;
        // Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
        // Chains work left to right: 1<2<3 becomes (1<2)<3, which is 1.
        if (c.Accept("<>"))
            op = 0;
        else if (c.Accept("<="))
            op = 1;
        else if (c.Accept(">="))
            op = 2;
        else if (c.Accept("<"))
            op = 3;
        else if (c.Accept(">"))
            op = 4;
        else if (c.Accept("="))
            op = 5;
        else
            break;
        double r = 0;
        ok = ParseSum(c, r);
        const bool t = op == 0 ? v != r : op == 1 ? v <= r : op == 2 ? v >= r
                     : op == 3 ? v < r  : op == 4 ? v > r  : v == r;
        v = t ? 1.0 : 0.0;
    }
    return ok;
}

bool TbcParser::ParseSum(Cursor& c, double& v) {
    bool ok = ParseProduct(c, v);
    while (ok) {
        const char op = c.Peek();
        if (op != '+' && op != '-')
            break;
        // Peek has already skipped the blanks, so Pos points at the operator itself.
        ++c.Pos;
        double r = 0;
        ok = ParseProduct(c, r);
        v = op == '+' ? v + r : v - r;
    }
    return ok;
}

bool TbcParser::ParseProduct(Cursor& c, double& v) {
    bool ok = ParseUnary(c, v);
    while (ok) {
        const char op = c.Peek();
        if (op != '*' && op != '/' && op != '%')
            break;
        ++c.Pos;
        double r = 0;
        ok = ParseUnary(c, r);
        if (op == '*')
            v *= r;
        else if (op == '/')
            v /= r;
        else {
            // '%' is truncated integer division, not remainder. Example: 7%2 gives 3, and -7%2
            // gives -3. A zero divisor gives NaN, which Evaluate then rejects.
            const double a = TruncInt(v), b = TruncInt(r);
            v = (b == 0.0 || std::isnan(a) || std::isnan(b)) ? std::nan("") : std::trunc(a / b);
        }
    }
    return ok;
}

bool TbcParser::ParseUnary(Cursor& c, double& v) {
    if (++c.Depth > MaxDepth)
        return Fail("Syntax error in expression " + std::string(c.Text));
    bool ok;
    const char op = c.Peek();
    // Unary operators bind looser than '^': -2^2 parses the power first and gives -4. '!' maps 0
    // to 1 and any other value to 0.
    if (op == '-' || op == '+' || op == '!') {
        ++c.Pos;
        ok = ParseUnary(c, v);
        if (op == '-')
            v = -v;
        else if (op == '!')
            v = v == 0.0 ? 1.0 : 0.0;
    } else {
        ok = ParsePower(c, v);
    }
    --c.Depth;
    return ok;
}

bool TbcParser::ParsePower(Cursor& c, double& v) {
    bool ok = ParsePrimary(c, v);
    if (ok && c.Peek() == '^') {
        ++c.Pos;
        double r = 0;
        // The exponent goes through ParseUnary, so 2^-1 is accepted and gives 0.5.
        ok = ParseUnary(c, r); // right-associative: 2^3^2 = 2^9
        v = std::pow(v, r);
    }
    return ok;
}

bool TbcParser::ParsePrimary(Cursor& c, double& v) {
    const char ch = c.Peek();
    if (ch == '(') {
        const size_t open = c.Pos;
        ++c.Pos;
        if (c.Peek() == ')') {
            return Fail("Sub expression <> in <" + std::string(c.Text) + "> is not valid.");
        }
        const bool innerOk = ParseOr(c, v);
        // Inner messages that start with "Syntax error" are replaced by the sub-expression message
        // naming the bracketed text; any other message is kept.
        if (!innerOk && Error.rfind("Syntax error", 0) != 0)
            return false; // a more specific message from inside stands
        if (!innerOk || !c.Accept(")")) {
            return FailSubExpression(c, open);
        }
        return true;
    }
    if (IsDigit(ch) || ch == '.') {
        const size_t start = c.Pos;
        size_t p = c.Pos;
        while (p < c.Text.size() && IsDigit(c.Text[p]))
            ++p;
        if (p < c.Text.size() && c.Text[p] == '.') {
            ++p;
            while (p < c.Text.size() && IsDigit(c.Text[p]))
                ++p;
        }
        // The exponent is taken only when a digit follows "e" or the sign. Otherwise p stays on
        // the 'e', and the name-character check below rejects it, so "2e" is an error.
        if (p < c.Text.size() && (c.Text[p] == 'E' || c.Text[p] == 'e')) {
            size_t q = p + 1;
            if (q < c.Text.size() && (c.Text[q] == '+' || c.Text[q] == '-'))
                ++q;
            if (q < c.Text.size() && IsDigit(c.Text[q])) {
                while (q < c.Text.size() && IsDigit(c.Text[q]))
                    ++q;
                p = q;
            }
        }
        // A number followed directly by a letter, digit or underscore, as in "3x", is refused;
        // there is no implied multiplication.
        if (p < c.Text.size() && IsNameChar(c.Text[p]))
            return Fail("Syntax error in expression " + std::string(c.Text));
        if (!ParseReal(c.Text.substr(start, p - start), v))
            return Fail("Syntax error in expression " + std::string(c.Text));
        c.Pos = p;
        return true;
    }
    if (IsNameStart(ch)) {
        const size_t start = c.Pos;
        size_t p = c.Pos;
        while (p < c.Text.size() && IsNameChar(c.Text[p]))
            ++p;
        const std::string name(c.Text.substr(start, p - start));
        if (name.size() > MaxNameLength)
            return Fail(name + " is too long. Maximum variable or function name length is 255.");
        c.Pos = p;
        const std::string upper = UpperCase(name);
        // A name is a call only when '(' follows it, blanks allowed. Otherwise it must be a
        // defined variable.
        if (c.Peek() == '(') {
            if (FunctionArity(upper) == 0)
                return Fail("Syntax error in expression " + std::string(c.Text));
            return ParseCall(c, upper, v);
        }
        const auto it = Variables.find(upper);
        if (it == Variables.end()) {
            if (FunctionArity(upper) > 0)
                return Fail("Syntax error in expression " + std::string(c.Text));
            return Fail("Variable " + name + " is not found.");
        }
        v = it->second;
        return true;
    }
    if (ch == '\0')
        return Fail("Syntax error in expression " + std::string(c.Text));
    // A character that cannot start or continue any token is reported on its own. Example: "$"
    // gives "$ is not a valid variable name." An operator in operand position, as in "*3", falls
    // through to a syntax error.
    if (!IsNameChar(ch) && ch != '(' && ch != ')' && std::string_view("+-*/%^|&<>=!,").find(ch) ==
                                                         std::string_view::npos) {
        std::string bad(1, ch);
        return Fail(bad + " is not a valid variable name.");
    }
    return Fail("Syntax error in expression " + std::string(c.Text));
}

bool TbcParser::ParseCall(Cursor& c, const std::string& upper, double& v) {
    const int arity = FunctionArity(upper);
    const size_t open = c.Pos;
    c.Accept("(");
    std::vector<double> args;
    // Each argument is a full expression parsed from the or level, so commas inside brackets
    // belong to the inner call.
    if (c.Peek() != ')') {
        while (true) {
            double a = 0;
            if (!ParseOr(c, a))
                return false;
            args.push_back(a);
            if (!c.Accept(","))
                break;
        }
    }
    // The argument count must equal the arity exactly, which also ensures args[0] exists below.
    // Example: "SIN()" has 0 arguments against an arity of 1 and fails here.
    if (!c.Accept(")") || static_cast<int>(args.size()) != arity) {
        return FailSubExpression(c, open);
    }
    // y is read only by the two-argument functions; IF reads its arguments directly.
    const double x = args[0];
    const double y = args.size() > 1 ? args[1] : 0.0;
    if (upper == "SQR") v = x * x;
    else if (upper == "SIN") v = std::sin(x);
    else if (upper == "COS") v = std::cos(x);
    else if (upper == "ATAN") v = std::atan(x);
    else if (upper == "SINH") v = std::sinh(x);
    else if (upper == "COSH") v = std::cosh(x);
    else if (upper == "COTAN") v = 1.0 / std::tan(x);
    else if (upper == "TAN") v = std::tan(x);
    else if (upper == "EXP") v = std::exp(x);
    else if (upper == "LN") v = std::log(x);
    else if (upper == "LOG") v = std::log10(x);
    else if (upper == "SQRT") v = std::sqrt(x);
    else if (upper == "ABS") v = std::fabs(x);
    else if (upper == "SIGN") v = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    else if (upper == "TRUNC") v = std::trunc(x);
    else if (upper == "CEIL") v = std::ceil(x);
    else if (upper == "FLOOR") v = std::floor(x);
    else if (upper == "RND") v = NextRandom() * x;
    else if (upper == "RANDOM") v = std::floor(NextRandom() * TruncInt(x));
    else if (upper == "INTPOW") v = std::pow(x, TruncInt(y));
    else if (upper == "POW") v = std::pow(x, y);
    else if (upper == "LOGN") v = std::log(y) / std::log(x);
    else if (upper == "MIN") v = std::fmin(x, y);
    else if (upper == "MAX") v = std::fmax(x, y);
    else if (upper == "MOD") {
        // fmod keeps the sign of the dividend. Example: MOD(-7,2) gives -1.
        const double a = TruncInt(x), b = TruncInt(y);
        v = (b == 0.0 || std::isnan(a) || std::isnan(b)) ? std::nan("") : std::fmod(a, b);
    } else if (upper == "IF") v = x != 0.0 ? args[1] : args[2];
    return true;
}

} // namespace vorn
