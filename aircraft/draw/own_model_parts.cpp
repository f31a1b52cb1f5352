// The own aircraft's model pieces as the panels ask for them.
#include "aircraft/draw/glider_draw.h"
#include "aircraft/meshes/cockpit_shell.h"
#include "aircraft/models/fixed_parts.h"
#include "aircraft/models/glider_models.h"
#include "aircraft/xfiles/x_models.h"

namespace vant {

// Reads the shell and fixed-part globals at the moment of the call, so a panel must ask again
// after they are loaded anew.
CockpitModelParts own_cockpit_parts() {
    CockpitModelParts p;
    p.VB_Glass = VB_Glass;
    p.NumGlassSections = NumGlassSections;
    p.VB_Cockpit = VB_Cockpit;
    p.NumCockpitPoints = NumCockpitPoints;
    p.VB_PanelArc = VB_PanelArc;
    p.VB_Piernas = VB_Piernas;
    p.SeccionesPierna1 = SeccionesPierna1;
    p.SeccionesPierna2 = SeccionesPierna2;
    p.LegPosX = LegPosX, p.LegPosY = LegPosY, p.LegPosZ = LegPosZ;
    p.TexPiernas = TexPiernas;
    return p;
}

bool own_x_model(OwnXModel& out) {
    // When the own type has no loaded model the function returns false before touching out.
    if (!GliderTypes.contains(MiAvion)) return false;
    const int16_t m = GliderTypes[MiAvion].ModeloX;
    if (m < 1 || !xMesh.contains(m) || !xModelos.contains(m)) return false;
    // This points into the xMesh table and is good only as long as that entry stays in place.
    out.mesh = &xMesh[m];
    out.Escala = xModelos[m].value;
    out.subset_part.clear();
    out.materials.clear();
    out.textures.clear();
    for (int32_t k = 0; k < xNumMaterials[m] && k <= xMaxMaterials; ++k) {
        // The three lists grow together, so index k means the same subset in each.
        out.subset_part.push_back(xSubsets(m, k).Parte);
        out.materials.push_back(xMaterials(m, k));
        out.textures.push_back(xTextures(m, k));
    }
    // The matrix is looked up when the panel calls this, not now; a part without one gets the
    // identity.
    out.frame_matrix = [m](int16_t part) {
        return xFrameMatrix.contains(m, part) ? xFrameMatrix(m, part) : matrix_identity();
    };
    return true;
}

}  // namespace vant
