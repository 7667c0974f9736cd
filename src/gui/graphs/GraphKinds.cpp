/*
 * Lookup functions over the integer graph-kind codes, plus a per-kind counter that numbers new
 * graph windows. Valid codes run from 0 to NumGraphKinds − 1. For any other code, the text
 * functions return "?" or an empty string, the predicates return false, and NextGraphNumber
 * returns 0 without counting. The counters live in one function-local array shared by every
 * caller; they count from 1 after each ResetGraphCounters.
 */
#include "GraphKinds.h"

#include <array>

#include "base/NumberFormat.h"

namespace vorn {

namespace {

/// The eleven per-kind counters of graph numbers.
std::array<int, NumGraphKinds>& GraphCounters() {
    // This function-local static is zero-initialised on first use and lives for the whole program.
    static std::array<int, NumGraphKinds> counters{};
    return counters;
}

} // namespace

bool IsValidGraphKind(int kind) {
    return kind >= 0 && kind < NumGraphKinds;
}

// testFrequency is read only for the square wave; the FormatEng text is followed directly by "Hz".
QString GraphTitleText(int kind, double testFrequency) {
    switch (kind) {
    case pkVoltage:
        return QStringLiteral("Peak Voltage");
    case pkCurrent:
        return QStringLiteral("Current, RMS");
    case pkSpl:
        return QStringLiteral("Frequency Response");
    case pkImpedance:
        return QStringLiteral("Impedance");
    case pkPower:
        return QStringLiteral("Watts Dissipated");
    case pkFilter:
        return QStringLiteral("Electrical Response");
    case pkImpulse:
        return QStringLiteral("Impulse Response");
    case pkStep:
        return QStringLiteral("Step Respose");
    case pkGroupDelay:
        return QStringLiteral("Group Delay");
    case pkPhaseDelay:
        return QStringLiteral("Phase Delay");
    case pkSquareWave:
        return QStringLiteral("Square Wave Response at ") +
               QString::fromStdString(FormatEng(testFrequency)) + QStringLiteral("Hz");
    default:
        return QStringLiteral("?");
    }
}

// Impulse, step and square wave fall to the default and get an empty title.
QString LeftAxisTitle(int kind) {
    switch (kind) {
    case pkVoltage:
        return QStringLiteral("Vpk");
    case pkCurrent:
        return QStringLiteral("A rms");
    case pkSpl:
        return QStringLiteral("dBSPL");
    case pkImpedance:
        return QStringLiteral("Ohms");
    case pkPower:
        return QStringLiteral("Watts");
    case pkFilter:
        return QStringLiteral("dB");
    case pkGroupDelay:
    case pkPhaseDelay:
        return QStringLiteral("usec");
    default:
        return QString();
    }
}

// The leading blank lets the unit be appended directly after the formatted number.
QString ReadoutUnit(int kind) {
    switch (kind) {
    case pkVoltage:
        return QStringLiteral(" Vpk");
    case pkCurrent:
        return QStringLiteral(" Arms");
    case pkSpl:
        return QStringLiteral(" dBSPL");
    case pkImpedance:
        return QStringLiteral(" Ohms");
    case pkPower:
        return QStringLiteral(" W");
    case pkFilter:
        return QStringLiteral(" dB");
    case pkGroupDelay:
    case pkPhaseDelay:
        return QStringLiteral(" usec");
    default:
        return QString();
    }
}

bool IsTimeKind(int kind) {
    return kind == pkImpulse || kind == pkStep;
}

bool IsDelayKind(int kind) {
    return kind == pkGroupDelay || kind == pkPhaseDelay;
}

bool HasFrequencyAxis(int kind) {
    // The square wave is excluded here although it is not a time kind, so its bottom axis is not a
    // frequency axis.
    return IsValidGraphKind(kind) && !IsTimeKind(kind) && kind != pkSquareWave;
}

bool KindShowsPhase(int kind) {
    return kind == pkVoltage || kind == pkCurrent || kind == pkSpl || kind == pkImpedance ||
           kind == pkFilter;
}

bool KindOffersSystem(int kind) {
    return kind == pkSpl || kind == pkImpedance || kind == pkImpulse || kind == pkStep ||
           kind == pkGroupDelay || kind == pkSquareWave;
}

bool KindOffersFile(int kind) {
    return kind == pkSpl || kind == pkImpedance || kind == pkFilter;
}

bool IsDbKind(int kind) {
    return kind == pkSpl || kind == pkFilter;
}

int NextGraphNumber(int kind) {
    // An invalid kind returns 0 and leaves every counter untouched.
    if (!IsValidGraphKind(kind))
        return 0;
    // Pre-increment: the first graph of a kind after a reset gets 1, the next gets 2.
    return ++GraphCounters()[static_cast<size_t>(kind)];
}

void ResetGraphCounters() {
    GraphCounters().fill(0);
}

} // namespace vorn
