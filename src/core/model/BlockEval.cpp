/*
 * Evaluates a Circuit Block's expressions and writes the results into its member parts.
 * EvaluateBlock loads the block's named variables into the given parser, stores the two
 * intermediate expressions' results in VarValue, and then evaluates each member part's Equation1
 * into its value (snapped to E48) and its Equation2 into its rating or ESR.
 * ExpressionNamesVariable matches whole identifiers only. SharedBlockParser hands out one
 * function-local static parser; each EvaluateBlock call clears its variables before defining the
 * block's own.
 */
#include "model/BlockEval.h"

#include <cctype>
#include <string>

#include "base/ESeries.h"
#include "base/NumberFormat.h"

namespace vorn {

namespace {

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

TbcParser& SharedBlockParser() {
    static TbcParser parser;
    return parser;
}

bool ExpressionNamesVariable(std::string_view expr, std::string_view name) {
    const std::string e = UpperCase(expr);
    const std::string n = UpperCase(Trim(name));
    if (n.empty())
        return false;
    // Each occurrence is checked for identifier boundaries, and the search resumes one character
    // later. For "A" in "A2+B*A", the match at 0 fails because '2' follows it, and the match at 5
    // passes, so the result is true.
    for (size_t pos = e.find(n); pos != std::string::npos; pos = e.find(n, pos + 1)) {
        const bool startOk = pos == 0 || !IsIdentChar(e[pos - 1]);
        const size_t end = pos + n.size();
        const bool endOk = end == e.size() || !IsIdentChar(e[end]);
        if (startOk && endOk)
            return true;
    }
    return false;
}

bool EvaluateBlock(TSubCkt& block, TbcParser& parser, MessageSink& sink) {
    if (!block.NeedsEval)
        return true;
    parser.ClearVariables();
    // Blank names are skipped. The first rejected name stops the rest from being defined, but
    // evaluation still goes on to the intermediates and the parts.
    for (int i = 0; i < NumBlockVars; ++i) {
        const std::string_view name = Trim(block.VarName[static_cast<size_t>(i)]);
        if (name.empty())
            continue;
        if (!parser.DefineVariable(name, block.VarValue[static_cast<size_t>(i)])) {
            sink.Show("Illegal or duplicated variable name");
            break;
        }
    }

    // Intermediate variables: the results are stored but not redefined, so later expressions
    // see the values the variables had when they were defined above.
    for (size_t i = 0; i < 2; ++i) {
        const std::string_view name = Trim(block.VarName[i]);
        const std::string_view expr = Trim(block.Expression[i]);
        // A blank name, a blank expression or an expression that uses its own variable leaves that
        // VarValue unchanged.
        if (name.empty() || expr.empty() || ExpressionNamesVariable(expr, name))
            continue;
        double v = 0.0;
        // A failure skips the remaining intermediate but still falls through to the member parts.
        if (!parser.Evaluate(expr, v)) {
            sink.Show("Error evaluating Circuit Block expression!");
            break;
        }
        block.VarValue[i] = v;
    }

    for (TPart* p : block.Parts) {
        if (!p)
            continue;
        if (!Trim(p->Equation1).empty()) {
            double v = 0.0;
            if (!parser.Evaluate(p->Equation1, v)) {
                sink.Show(parser.LastError());
                return false;
            }
            // The snapped value becomes both the nominal value and ActualValue, so the two agree
            // after evaluation.
            v = SnapToSeries(v, ESeries::E48);
            SetPartValue(*p, v);
            p->ActualValue = v;
        } else {
            p->ActualValue = p->Value;
        }
        if (!Trim(p->Equation2).empty()) {
            double v = 0.0;
            if (!parser.Evaluate(p->Equation2, v)) {
                sink.Show(parser.LastError());
                return false;
            }
            // Equation2 means rating for a resistor and ESR for every other type. The nominal and
            // Actual fields get the same number.
            if (p->PartType == ptResistor) {
                p->ActualRating = v;
                p->Rating = v;
            } else {
                p->ActualESR = v;
                p->ESR = v;
            }
        } else {
            // With no Equation2, both Actual fields are copied from the nominal ones, whatever the
            // part type.
            p->ActualRating = p->Rating;
            p->ActualESR = p->ESR;
        }
    }
    // This is reached only when every member part evaluated. An early return leaves the flag set
    // so the block is retried.
    block.NeedsEval = false;
    return true;
}

} // namespace vorn
