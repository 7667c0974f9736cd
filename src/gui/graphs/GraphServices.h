// How the main window makes graph windows: from the AddGraph menu, and the two start-up graphs
// (SPL and impedance) beside it for a new or loaded design.
#pragma once

#include <memory>

namespace vorn {

class GraphWindow;
class TSchem;
struct SchemServices;

/// A graph window of `kind` for the AddGraph menu: 40 pixels right of and below the last open
/// graph with its size and caption (beside the main window when there is none), laid out, shown,
/// with its Curves menu built. Null for an unknown kind.
std::unique_ptr<GraphWindow> CreateGraphWindow(TSchem& schem, int kind);

/// Resets the graph numbers and adds the SPL and impedance graphs, each with the System curve
/// and its phase, as wide as the main window and half as high, stacked at its right edge.
void CreateStartupGraphs(TSchem& schem);

/// Fills the graph-window entries of the main window's services.
void InstallGraphServices(SchemServices& services);

} // namespace vorn
