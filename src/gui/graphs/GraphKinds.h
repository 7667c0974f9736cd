// What each graph kind (0..10) shows: its title, its left-axis title, the unit of its readout,
// which curves and axes it has; and the per-kind counters that number the graph windows.
#pragma once

#include <QString>

#include "engine/CurveRequest.h"

namespace vorn {

/// Title text of a kind ("Frequency Response", "Impedance", ...); the square wave's includes
/// its test frequency ("Square Wave Response at 1kHz"); any other code gives "?".
QString GraphTitleText(int kind, double testFrequency);

/// Left-axis title ("dBSPL", "Ohms", ...), empty for the kinds whose left axis is hidden.
QString LeftAxisTitle(int kind);

/// Unit suffix of the readout's value, with its leading blank (" dBSPL", " Ohms", ...); empty
/// for the time-domain kinds.
QString ReadoutUnit(int kind);

bool IsValidGraphKind(int kind);
/// Impulse and step: time in ms on a linear bottom axis.
bool IsTimeKind(int kind);
/// Group and phase delay, in microseconds.
bool IsDelayKind(int kind);
/// Kinds that plot over frequency on a logarithmic bottom axis.
bool HasFrequencyAxis(int kind);
/// Kinds whose curves may show a phase series on the right axis.
bool KindShowsPhase(int kind);
/// Kinds that offer the "System" curve.
bool KindOffersSystem(int kind);
/// Kinds that offer a curve read from a file (SPL, impedance, filter).
bool KindOffersFile(int kind);
/// Kinds with a vertical axis in dB (SPL and filter).
bool IsDbKind(int kind);

/// Number of a new graph window of a kind: the kind's counter, incremented (1 for the first).
int NextGraphNumber(int kind);
/// Resets every kind's counter (a design is loaded or begun).
void ResetGraphCounters();

} // namespace vorn
