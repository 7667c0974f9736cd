// The commands of vorn-cli: simulate a design into curve text, describe it, time its
// recalculation. Each takes the arguments after the command name and writes to the given
// streams, so that tests run them without a process.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vorn {

/// Exit codes of the commands.
enum CliExit : int {
    ceOk = 0,
    ceUsage = 1,       ///< unknown command, option or value
    ceLoadFailed = 2,  ///< the design could not be opened
    ceSolveFailed = 3, ///< the circuit did not solve
    ceWriteFailed = 4, ///< --out could not be written
};

/// `vorn-cli simulate DESIGN.dxo --graph KIND --curve NAME [--smoothing OCT] [--vrms V]
/// [--out FILE]`: the curve as graph-export text (header lines beginning with a double quote,
/// then frequency, magnitude and phase per point, or time and value for the time kinds). A curve
/// without points (an impedance where the source draws no current) gives the header alone and
/// a message.
int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// `vorn-cli info DESIGN.dxo`: the design's objects with their node numbers and the solve status.
int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// `vorn-cli bench DESIGN.dxo [--repeat N] [--graphs KIND,...]`: "key value" lines of the
/// recalculation's times in microseconds.
int RunBench(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Dispatches on the first argument (the command); usage text on stderr for anything else.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace vorn
