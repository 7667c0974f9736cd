// Evaluation of a Circuit Block's expressions into its member parts' values.
#pragma once

#include "base/MessageSink.h"
#include "model/SubCkt.h"
#include "model/TbcParser.h"

namespace vorn {

/// The one expression evaluator that serves every Circuit Block.
TbcParser& SharedBlockParser();

/// When `NeedsEval` is set: defines the block's variables and "pi", evaluates the intermediate
/// expressions into VarValue[0..1] and every member part's value (snapped to E48) and ESR or
/// rating expression, then clears NeedsEval. A rejected variable name or a failing intermediate
/// expression is reported once and evaluation goes on. A failing member expression shows the
/// evaluator's message and returns false with NeedsEval still set (parts before it are already
/// updated). An intermediate expression that names its own variable is not evaluated: it would
/// feed back its previous result at every recalculation.
bool EvaluateBlock(TSubCkt& block, TbcParser& parser, MessageSink& sink);

/// True when `expr` holds `name` as a whole identifier (letter case ignored).
bool ExpressionNamesVariable(std::string_view expr, std::string_view name);

} // namespace vorn
