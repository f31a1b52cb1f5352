#pragma once
// The canopy glass, the cockpit shell and the panel arc cover of the own glider, built from the
// canopy (code 6) and cockpit (code 5) parts of its text model. Drawn by the built-in panel.
#include <cstdint>
#include <vector>

#include "aircraft/models/model_file.h"
#include "platform/gfx/device.h"
#include "records/geometry.h"

namespace vant {

extern int16_t NumGlassSections;          // section count of the canopy part
extern VertexBufferHandle VB_Glass;       // 18 x sections lit vertices
extern int16_t NumCockpitPoints;          // profile points, the added rear point included
extern VertexBufferHandle VB_Cockpit;     // 4 x (4 x points - 2) lit vertices: rim, bevel, wall, floor
// The shell's vertex positions as VB_Cockpit holds them, kept to find the screen rows it covers.
extern std::vector<Vector3> CockpitShellPoints;
extern VertexBufferHandle VB_PanelArc;    // 26 lit vertices, only with a panel arc kind

// Both read the own type's part rows (MiAvion) and its vertices; false when the device refuses a
// buffer. A missing cockpit part is reported ("wrong cockpit section defined") and leaves the
// shell and arc unbuilt; true then.
bool InitializeGlass(int32_t vertex_count, const std::vector<ModelVertex>& vertices);
bool InitializeCockpit(int32_t vertex_count, const std::vector<ModelVertex>& vertices);
bool InitializePanelArc(const std::vector<Vector3>& profile);

// A managed static buffer of the vertices (none for an empty list); 0 when the device refuses.
VertexBufferHandle create_model_buffer(const std::vector<ModelVertex>& vertices);

void reset_cockpit_shell_globals();

}  // namespace vant
