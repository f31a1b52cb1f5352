#include <array>
#include <string>
#include <vector>

#include "aircraft/cockpit_values.h"
#include "aircraft/lit_vertex.h"
#include "aircraft/models/glider_models.h"
#include "aircraft/panel/built_in_panel.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "runtime/text_file.h"

namespace vant {

uint8_t PanelMirror = 0;
uint8_t PanelNoDepth = 0;
uint8_t PanelRimCut = 0;
float PanelTexWidth = 0;
float PanelTexTop = 0;
float PanelX = 0, PanelY = 0, PanelZ = 0;
PanelDial DialAirspeed, DialAltimeter, DialVario, DialVario2, DialCompass, DialTurnSlip, DialHorizon, DialRpm1,
    DialRpm2, DialClock, DialFuel, DialAdf, DialGunSight;
int16_t PanelArcKind = 0;
float PanelArcX = 0;
float LegAngle = 0;
float PanelFaceShift = 0;
int16_t PanelOutlineCount = 0;
OneBasedTable<Vector3> PanelOutline{"PanelOutline"};
VertexBufferHandle VB_Panel = 0;

PanelDial* panel_dial_slot(int slot) {
    static constexpr std::array<PanelDial*, 13> kSlots = {
        &DialAirspeed, &DialAltimeter, &DialVario, &DialVario2, &DialCompass, &DialTurnSlip, &DialHorizon,
        &DialRpm1, &DialRpm2, &DialClock, &DialFuel, &DialAdf, &DialGunSight};
    return slot >= 1 && slot <= 13 ? kSlots[static_cast<size_t>(slot - 1)] : nullptr;
}

namespace {

// Item reads that stop for good at the first failure, as the layout reader must: every value
// after a bad or missing item keeps what it held.
class LayoutReader {
public:
    explicit LayoutReader(TextReader& in) : in_(in) {}
    bool number(float& out) {
        float v = 0;
        if (!ok_ || !in_.input(v)) return ok_ = false;
        out = v;
        return true;
    }
    bool byte(uint8_t& out) {
        int32_t v = 0;
        if (!ok_ || !in_.input(v) || v < 0 || v > 255) return ok_ = false;
        out = static_cast<uint8_t>(v);
        return true;
    }
    bool integer(int16_t& out) {
        int32_t v = 0;
        if (!ok_ || !in_.input(v) || v < -32768 || v > 32767) return ok_ = false;
        out = static_cast<int16_t>(v);
        return true;
    }
    bool point(Vector3& p) { return number(p.x) && number(p.y) && number(p.z); }
    // An item read but not taken stops the reading as an unreadable one does.
    bool refuse() { return ok_ = false; }
    bool dials(int first, int last) {
        for (int s = first; s <= last; ++s) {
            PanelDial& d = *panel_dial_slot(s);
            if (!(number(d.X) && number(d.Y) && number(d.Z) && number(d.Size))) return false;
        }
        return true;
    }
    bool skip(int count) {
        float ignored = 0;
        for (int i = 0; i < count; ++i)
            if (!number(ignored)) return false;
        return true;
    }

private:
    TextReader& in_;
    bool ok_ = true;
};

// Version 2 and 3 files start with a marker in place of the texture width.
constexpr float kVersion2 = -1.12f;
constexpr float kVersion3 = -1.14f;

bool read_header(LayoutReader& r, bool& long_form) {
    float first = 0;
    if (!r.number(first)) return false;
    long_form = first == kVersion2 || first == kVersion3;
    // The fixed values of a version follow its header items, so a header cut short keeps the old ones.
    if (first == kVersion2) {
        if (!(r.byte(PanelMirror) && r.number(PanelTexWidth))) return false;
        PanelRimCut = 1;
        PanelFaceShift = 0;
        return true;
    }
    if (first == kVersion3) {
        if (!(r.byte(PanelMirror) && r.byte(PanelRimCut) && r.number(PanelTexWidth) && r.skip(20))) return false;
        PanelFaceShift = 0;
        return true;
    }
    PanelTexWidth = first;
    PanelMirror = 0;
    PanelRimCut = 1;
    PanelFaceShift = 0.02f;
    return true;
}

// A count that runs past the triples the file holds keeps only the points read whole: a missing
// point would otherwise stand at the origin.
bool read_outline(LayoutReader& r) {
    int16_t n = 0;
    if (!r.integer(n)) return false;
    if (n > kMaxPanelOutlinePoints) return r.refuse();
    PanelOutlineCount = n;
    if (n <= 0) return true;
    std::vector<Vector3> points;
    for (Vector3 p; static_cast<int>(points.size()) < n && r.point(p); p = {}) points.push_back(p);
    PanelOutlineCount = static_cast<int16_t>(points.size());
    PanelOutline.redim(PanelOutlineCount);
    for (int i = 1; i <= PanelOutlineCount; ++i) PanelOutline[i] = points[static_cast<size_t>(i - 1)];
    if (PanelOutlineCount < n) return false;
    // The file carries one triple more than it counts; the extra one replaces the last point.
    return r.point(PanelOutline[n]);
}

void read_layout(TextReader& in) {
    LayoutReader r(in);
    bool long_form = false;
    if (!read_header(r, long_form)) return;
    if (!(r.number(PanelTexTop) && r.number(PanelX) && r.number(PanelY) && r.number(PanelZ) && r.dials(1, 6)))
        return;
    if (!(r.integer(PanelArcKind) && r.number(PanelArcX) && r.number(LegAngle))) return;
    if (!read_outline(r)) return;
    if (!long_form) return;
    if (r.byte(PanelNoDepth)) r.dials(7, 13);
}

std::string layout_file_path() {
    if (!GliderTypes.contains(MiAvion)) return {};
    const std::string def_path = program_path("\\Aircrafts\\Def\\" + GliderTypes[MiAvion].Nombre + ".def");
    const std::string item = Lee_Def1(def_path);
    if (item.empty()) return {};
    return program_path("\\Aircrafts\\Panels\\" + item);
}

// Two vertices per outline point, one on the edge and one straight below it at the origin's
// height, so the strip hangs from the outline.
std::vector<LitVertex> build_face() {
    std::vector<LitVertex> v;
    const float w = PanelTexWidth, h = PanelTexTop;
    for (int i = 1; i <= PanelOutlineCount; ++i) {
        const Vector3 p = PanelOutline[i];
        if (PanelMirror == 0) {
            const float u = (w / 2 - p.z) / w;
            add_lit_vertex(v, p.x, 0, p.z, 0x00FFFFFF, 10, 1, 0, u, h / w);
            add_lit_vertex(v, p.x, p.y, p.z, 0x00FFFFFF, 10, 1, 0, u, (h - p.y) / w);
        } else {
            const float z = w / 2 - p.z;
            const float u = (w / 2 + p.z) / w;
            add_lit_vertex(v, p.x, p.y, z, 0x00FFFFFF, 10, 1, 0, u, (h - p.y) / w);
            add_lit_vertex(v, p.x, 0, z, 0x00FFFFFF, 10, 1, 0, u, h / w);
        }
    }
    return v;
}

}  // namespace

void InitializePanel3D() {
    Device& device = *gfx_device;
    device.set_vertex_shader(fvf::Lit);
    const std::string path = layout_file_path();
    TextReader in;
    if (!path.empty() && in.open(path)) read_layout(in);
    // The cockpit shell and the legs are built later from the layout as it stands now.
    cockpit_layout.PanelX = PanelX;
    cockpit_layout.PanelY = PanelY;
    cockpit_layout.PanelTexTop = PanelTexTop;
    cockpit_layout.PanelRimCut = PanelRimCut;
    cockpit_layout.PanelArcKind = PanelArcKind;
    cockpit_layout.PanelArcX = PanelArcX;
    cockpit_layout.LegAngle = LegAngle;

    const std::vector<LitVertex> face = build_face();
    if (face.empty()) return;
    const VertexBufferHandle vb = upload_lit_vertices(device, face);
    if (vb == 0) return;
    if (VB_Panel != 0) device.release_vertex_buffer(VB_Panel);
    VB_Panel = vb;
}

}  // namespace vant
