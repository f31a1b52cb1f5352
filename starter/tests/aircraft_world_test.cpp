// The generated aircraft read back through the programs' own loaders: definitions, type models,
// skins, polars, fixed parts, the bird, the panel layout and every desktop picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "aircraft/aircraft.h"
#include "flight/flight.h"
#include "platform/gfx/recording_device.h"
#include "platform/ui/ui.h"
#include "records/program_names.h"
#include "records/records.h"
#include "runtime/paths.h"
#include "starter/aircraft_set.h"
#include "starter/parts.h"

namespace vant::starter {
namespace {

namespace fs = std::filesystem;

// One generated aircraft set for the whole file: writing it takes a moment.
class AircraftWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("vant_starter_aircraft_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        Output out;
        out.root = root_;
        write_aircraft(out);
        written_ = out.written;
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }
    void SetUp() override {
        set_program_folder(root_.string());
        reset_records_globals();
        reset_flight_globals();
        reset_aircraft_globals();
        gfx_device = &device_;
        recorded_.install();
    }
    void TearDown() override {
        reset_aircraft_globals();
        reset_flight_globals();
        reset_records_globals();
        gfx_device = nullptr;
        set_message_box_hook(nullptr);
    }
    // The four types as one session's types, type `own` flown.
    void load_types(int16_t own) {
        const auto& types = starter_types();
        NumTipos = int16_t(types.size());
        GliderTypes.redim(NumTipos);
        size_type_side_tables(NumTipos);
        for (int16_t i = 1; i <= NumTipos; ++i) {
            GliderTypes[i].Nombre = types[i - 1].name;
            std::string path = program_path("\\Aircrafts\\Def\\" + GliderTypes[i].Nombre + ".def");
            ASSERT_TRUE(Lee_Def(i, path)) << GliderTypes[i].Nombre;
        }
        MiAvion = own;
    }
    static std::string read(const std::string& relative) {
        std::ifstream in(root_ / relative, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static fs::path root_;
    static std::vector<std::string> written_;
    RecordingDevice device_;
    RecordedMessages recorded_;
    std::vector<std::string>& messages_ = recorded_.texts;
};
fs::path AircraftWorld::root_;
std::vector<std::string> AircraftWorld::written_;

// Vertices a part row occupies, as the model drawer walks them.
int32_t span_of(const PartRow& r) {
    const int32_t n = r.sections;
    switch (r.code) {
    case 1: case 6: case 9: return 34 * (n - 2) + 36;
    case 5: return 2 * n - 2;
    case 20: case 22: case 101: case 102: case 103: return 16 * (n - 1);
    case 104: return 8 * (n - 1);
    default: return 0;
    }
}

TEST_F(AircraftWorld, DefinitionsNameTheirModelsPanelAndTextures) {
    load_types(1);
    for (int16_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(GliderTypes[i].Modelo, GliderTypes[i].Nombre + ".mod");
        EXPECT_EQ(GliderTypes[i].Panel, "Std.pnl");
        EXPECT_EQ(GliderTypes[i].TexturaPanel1, "Cockpit.bmp");
        EXPECT_EQ(GliderTypes[i].TexturaPanel2, "Glass.bmp");
        EXPECT_EQ(GliderTypes[i].TexturaPanel3, "PanelStd.bmp");
    }
    EXPECT_EQ(GliderTypes[4].Panel, "no_panel");
    EXPECT_TRUE(GliderTypes[4].TexturaPanel1.empty());   // "none"
    // A roster that names a missing definition flies the club glider.
    GliderTypes[1].Nombre = kFallbackGliderType;
    std::string path = program_path(std::string("\\Aircrafts\\Def\\") + kFallbackGliderType + ".def");
    ASSERT_TRUE(Lee_Def(1, path));
    EXPECT_EQ(GliderTypes[1].Nombre, "Club15");
    EXPECT_EQ(GliderTypes[1].Modelo, "Club15.mod");
}

// Every type as the own aircraft: the model, its canopy and cockpit shell, and the skin load
// without a message; the rows cover the vertices exactly and the wing tip is the half span.
TEST_F(AircraftWorld, EveryTypeModelLoadsAsTheOwnAircraft) {
    for (int16_t own = 1; own <= 4; ++own) {
        reset_aircraft_globals();
        reset_records_globals();
        load_types(own);
        ASSERT_TRUE(InitializeGliderModels()) << model_load_error;
        EXPECT_TRUE(messages_.empty()) << messages_.front();
        EXPECT_GE(NumGlassSections, 3);
        EXPECT_GE(NumCockpitPoints, 2);
        // The shell's rim starts at the nose on the centre plane, where its mirrored side ends: the
        // two sides meet there and leave no slot in the coaming to see out through.
        ASSERT_FALSE(CockpitShellPoints.empty());
        EXPECT_EQ(CockpitShellPoints.front().z, 0) << "own type " << own;
        for (int16_t t = 1; t <= 4; ++t) {
            const TypeSpec& spec = starter_types()[t - 1];
            SCOPED_TRACE(spec.name);
            int32_t covered = 0;
            std::vector<int16_t> codes;
            for (int r = 1; r <= MaxPartesModelo && PartesModelo(t, r).sections >= 1; ++r) {
                EXPECT_EQ(PartesModelo(t, r).first, covered) << "row " << r;
                covered += span_of(PartesModelo(t, r));
                codes.push_back(PartesModelo(t, r).code);
            }
            EXPECT_EQ(covered, NumVerticesModelo[t]);
            for (int16_t code : {1, 6, 5, 20, 102, 103, 104})
                EXPECT_NE(std::count(codes.begin(), codes.end(), code), 0) << "code " << code;
            EXPECT_EQ(std::count(codes.begin(), codes.end(), 101), spec.flaps ? 1 : 0);
            float widest = 0;
            for (const ModelVertex& v : VerticesModelo[t]) widest = std::max(widest, v.z);
            EXPECT_FLOAT_EQ(GliderTypes[t].SemiEnvergadura, spec.span_m / 2);
            EXPECT_FLOAT_EQ(widest, spec.span_m / 2);
            EXPECT_FLOAT_EQ(GliderTypes[t].Masa, spec.mass_kg);
            EXPECT_EQ(GliderTypes[t].TrenRetractil != 0, spec.retractable);
            EXPECT_NE(TexGlider[t], 0u);
        }
        EXPECT_GT(PosPasajero[1].w, 0);   // the two-seater carries a second figure
        EXPECT_EQ(PosPasajero[2].w, 0);
    }
}

// From the seat of each glider the pilot looks out over the cockpit rim: the eye, as the start-up
// lowers it by 0.1 m, stands above the rim's highest point and well under the canopy's top.
TEST_F(AircraftWorld, TheGliderPilotsEyeIsAboveTheCockpitRim) {
    for (int16_t own = 1; own <= 3; ++own) {
        reset_aircraft_globals();
        reset_records_globals();
        load_types(own);
        ASSERT_TRUE(InitializeGliderModels()) << model_load_error;
        SCOPED_TRACE(starter_types()[own - 1].name);
        float rim = -1e9f, canopy = -1e9f;
        for (int r = 1; r <= MaxPartesModelo && PartesModelo(own, r).sections >= 1; ++r) {
            const PartRow& row = PartesModelo(own, r);
            if (row.code != 5 && row.code != 6) continue;
            float& top = row.code == 5 ? rim : canopy;
            for (int32_t v = row.first; v < row.first + span_of(row); ++v) top = std::max(top, VerticesModelo[own][v].y);
        }
        const float eye = PosicionPiloto[own].y - 0.1f;
        EXPECT_GT(eye, rim);
        EXPECT_LT(eye, canopy - 0.05f);
    }
}

// The pilot figures as the cockpit pass draws them from the generated meshes: each strip run is
// a closed band (the pass steps through the strips at a fixed stride, so a strip built as part of
// one long band leaves slits), and each figure, put at its type's pilot point, sits down in the
// fuselage: the torso below the cockpit rim, the head with its crown under the canopy's top and
// within its length and width.
TEST_F(AircraftWorld, PilotFiguresSitUnderTheCanopy) {
    load_types(1);
    ASSERT_TRUE(InitializeGliderModels()) << model_load_error;
    ASSERT_TRUE(InitializePilots());
    ASSERT_TRUE(InitializeSmallDisc());
    const auto mesh = [&](VertexBufferHandle vb, size_t count) {
        std::vector<ModelVertex> v(count);
        EXPECT_TRUE(device_.read_vertex_buffer(vb, 0, v.data(), uint32_t(count * sizeof(ModelVertex))));
        return v;
    };
    const std::vector<ModelVertex> pilot1 = mesh(VB_Piloto1, 82), pilot2 = mesh(VB_Piloto2, 98),
                                   pilot3 = mesh(VB_Piloto3, 98), disc = mesh(VB_SmallDisc, 10);
    const auto closed = [](const std::vector<ModelVertex>& v, size_t first, size_t strips, size_t stride) {
        for (size_t s = 0; s < strips; ++s)
            for (size_t e = 0; e < 2; ++e) {
                const ModelVertex &end = v[first + s * stride + stride - 2 + e],
                                  &next = v[first + (s + 1) % strips * stride + e];
                if (std::hypot(end.x - next.x, end.y - next.y, end.z - next.z) > 1e-4f) return false;
            }
        return true;
    };
    EXPECT_TRUE(closed(pilot1, 0, 4, 8)) << "Pilot.mod body";
    EXPECT_TRUE(closed(pilot1, 32, 4, 10)) << "Pilot.mod head";
    for (const auto* m : {&pilot2, &pilot3}) {
        EXPECT_TRUE(closed(*m, 0, 6, 8)) << "Pilot2/3.mod body";
        EXPECT_TRUE(closed(*m, 48, 4, 10)) << "Pilot2/3.mod head";
    }

    struct Piece {
        const std::vector<ModelVertex>* mesh;
        size_t first, count;
        float dx;   // the pass's shift of the head along the fuselage
    };
    struct Figure {
        Point4 at;
        std::vector<Piece> body, head;
    };
    for (int16_t t = 1; t <= 4; ++t) {
        SCOPED_TRACE(starter_types()[t - 1].name);
        std::vector<Figure> figures;
        const Point4& eye = PosicionPiloto[t];
        if (GliderTypes[t].TipoPiloto == 1)
            figures.push_back({eye, {{&pilot1, 0, 32, 0}}, {{&pilot3, 48, 50, 0.1f}, {&disc, 0, 10, 0.1f}}});
        else if (GliderTypes[t].TipoPiloto == 2)
            figures.push_back({eye, {{&pilot2, 0, 48, 0}}, {{&pilot2, 48, 50, 0.03f}}});
        else
            ADD_FAILURE() << "pilot figure kind " << GliderTypes[t].TipoPiloto;
        if (PosPasajero[t].w > 0) figures.push_back({PosPasajero[t], {{&pilot1, 0, 32, 0}}, {{&pilot1, 32, 50, 0}}});

        // The rim's top, and the canopy's top and half width ring by ring along x.
        float rim = -1e9f;
        std::map<float, std::pair<float, float>> canopy;
        for (int r = 1; r <= MaxPartesModelo && PartesModelo(t, r).sections >= 1; ++r) {
            const PartRow& row = PartesModelo(t, r);
            for (int32_t i = row.first; i < row.first + span_of(row); ++i) {
                const ModelVertex& v = VerticesModelo[t][i];
                if (row.code == 5) rim = std::max(rim, v.y);
                if (row.code != 6) continue;
                auto& ring = canopy.try_emplace(v.x, -1e9f, 0.0f).first->second;
                ring.first = std::max(ring.first, v.y), ring.second = std::max(ring.second, std::fabs(v.z));
            }
        }
        ASSERT_GE(canopy.size(), 2u);
        // Linear between the rings; nothing outside them.
        const auto canopy_at = [&](float x) -> std::pair<float, float> {
            const auto after = canopy.lower_bound(x);
            if (after == canopy.end() || (after == canopy.begin() && after->first > x)) return {-1e9f, 0};
            if (after->first == x) return after->second;
            const auto before = std::prev(after);
            const float f = (x - before->first) / (after->first - before->first);
            return {before->second.first + f * (after->second.first - before->second.first),
                    before->second.second + f * (after->second.second - before->second.second)};
        };
        for (const Figure& f : figures) {
            int torso_out = 0, head_out = 0;
            for (const Piece& p : f.body)
                for (size_t i = p.first; i < p.first + p.count; ++i) torso_out += (*p.mesh)[i].y + f.at.y < rim ? 0 : 1;
            for (const Piece& p : f.head)
                for (size_t i = p.first; i < p.first + p.count; ++i) {
                    const ModelVertex& v = (*p.mesh)[i];
                    const auto [top, half_width] = canopy_at(v.x + f.at.x + p.dx);
                    head_out += v.y + f.at.y < top && std::fabs(v.z - f.at.z) < half_width ? 0 : 1;
                }
            EXPECT_EQ(torso_out, 0) << "torso points above the rim, figure at x " << f.at.x;
            EXPECT_EQ(head_out, 0) << "head points outside the canopy, figure at x " << f.at.x;
        }
    }
}

// The polars as written, and the classes the performance derivation makes of the types.
TEST_F(AircraftWorld, PolarsAndClassesComeOutAsDesigned) {
    load_types(1);
    ASSERT_TRUE(InitializeGliderModels()) << model_load_error;
    for (int16_t t = 1; t <= 4; ++t) {
        const TypeSpec& spec = starter_types()[t - 1];
        SCOPED_TRACE(spec.name);
        Define_Prestaciones(t);
        EXPECT_EQ(GliderTypes[t].Clase, spec.expected_class);
        EXPECT_GE(GliderTypes[t].ResistenciaBase, 0.01f);
        if (spec.power_hp > 0) {
            // A day of tows: at least an hour of fuel at the engine's rated consumption.
            const float per_second = (0.86f * spec.power_hp + 214) / 18000;
            EXPECT_GE(GliderTypes[t].CapacidadCombustible, 3600 * per_second);
        }
        const std::vector<PolarRow> rows = polar_rows(spec);
        if (spec.cd0 == 0) {
            EXPECT_FALSE(fs::exists(root_ / "Aircrafts/Polars" / (std::string(spec.name) + ".pla")));
            continue;
        }
        // The slowest row lies just above the stall; the file holds the rows in that order.
        EXPECT_GT(rows.front().speed_kmh / 3.6, stall_speed_ms(spec));
        EXPECT_LT(rows.front().speed_kmh / 3.6, stall_speed_ms(spec) * 1.25);
        EXPECT_NEAR(GliderTypes[t].VelMinima * 3.6f, rows.front().speed_kmh, 0.5f);
        std::istringstream in(read("Aircrafts/Polars/" + std::string(spec.name) + ".pla"));
        for (const PolarRow& r : rows) {
            float v = 0, w = 0;
            char comma = 0;
            ASSERT_TRUE(in >> v >> comma >> w);
            EXPECT_EQ(v, r.speed_kmh);
            EXPECT_FLOAT_EQ(w, r.sink_ms);
        }
    }
    // Hand values of the club glider's drag law (15 m, 330 kg, 10.5 m2, CD0 0.0108, e 0.9).
    EXPECT_NEAR(best_glide_ratio(starter_type("Club15")), 37.4, 0.05);
    EXPECT_NEAR(polar_sink_ms(starter_type("Club15"), 90 / 3.6), -0.667, 0.005);
}

TEST_F(AircraftWorld, FixedPartsAndTheBirdLoad) {
    EXPECT_TRUE(InitializeWheels());
    EXPECT_TRUE(InitializeEngine());
    EXPECT_TRUE(InitializePilots());
    EXPECT_TRUE(InitializePropBlade());
    EXPECT_TRUE(InitializePILOT4());
    for (VertexBufferHandle vb : {VB_Rueda, VB_Compuerta, VB_Motor, VB_Piloto1, VB_Piloto2, VB_Piloto3, VB_Piloto4,
                                  VB_Pala, VB_Piernas})
        EXPECT_NE(vb, 0u);
    EXPECT_EQ(SeccionesPierna1, 8);
    EXPECT_EQ(SeccionesPierna2, 8);
    EXPECT_TRUE(messages_.empty());

    NumTipos = 0;
    GliderTypes.redim(1);
    GliderTypes[1].Nombre = "Hawk";
    GliderTypes[1].Modelo = "Hawk.mod";
    ASSERT_TRUE(InitializeBirdModel(1));
    EXPECT_GT(GliderTypes[1].SemiEnvergadura, 0.5f);
    EXPECT_GE(PartesModelo(1, 3).sections, 19);   // beating wings draw 18 sections
}

// The 45 desktop pictures, the panel face and layout the gliders name.
TEST_F(AircraftWorld, PanelAndDesktopPicturesLoad) {
    EXPECT_TRUE(InitializeDesktop());
    EXPECT_TRUE(messages_.empty());
    load_types(2);
    Gliders.redim(1);
    Gliders[1].Tipo = 2;
    Gliders[1].Planeador = "Club15";
    InitializePanel3D();
    EXPECT_EQ(PanelOutlineCount, 6);
    for (const PanelDial* d : {&DialAirspeed, &DialAltimeter, &DialVario, &DialVario2, &DialCompass, &DialTurnSlip,
                               &DialHorizon, &DialClock})
        EXPECT_GT(d->Size, 0.02f);
    for (const PanelDial* d : {&DialRpm1, &DialRpm2, &DialFuel, &DialAdf, &DialGunSight}) EXPECT_EQ(d->Size, 0);
    EXPECT_EQ(PanelArcKind, 1);
    EXPECT_FLOAT_EQ(LegAngle, 0.3f);
    EXPECT_NE(std::find(written_.begin(), written_.end(), "\\Aircrafts\\textures\\PanelStd.bmp"), written_.end());
}

}  // namespace
}  // namespace vant::starter

namespace vant::starter {
namespace {

// The x-file tow plane: its settings, its model and gear as meshes whose materials name
// textures that were written beside them.
TEST_F(AircraftWorld, XFileTowPlaneReadsWithItsGearAndTextures) {
    GliderTypes.redim(1);
    size_type_side_tables(1);
    GliderTypes[1].Nombre = "TugX";
    ASSERT_TRUE(Lee_PlaneCfg(1, "TugX"));
    EXPECT_FLOAT_EQ(GliderTypes[1].Potencia, 180);
    EXPECT_FLOAT_EQ(GliderTypes[1].SemiEnvergadura, 5.5f);
    EXPECT_FLOAT_EQ(GliderTypes[1].Masa, 900);
    for (const char* file : {"TugX.x", "gear.x"}) {
        SCOPED_TRACE(file);
        XFile x;
        ASSERT_TRUE(x.load(program_path(std::string("\\xFiles\\aircraft\\TugX\\") + file)));
        XMesh mesh;
        ASSERT_TRUE(load_mesh_from_x(x, mesh));
        ASSERT_FALSE(mesh.materials().empty());
        for (const XMaterial& m : mesh.materials())
            EXPECT_TRUE(file_exists(program_path("\\xFiles\\aircraft\\TugX\\" + m.texture_filename))) << m.texture_filename;
        if (std::string(file) == "TugX.x") {
            // An x-file aircraft lies with its span along x and its fuselage along z, nose ahead at
            // +z: the tail reaches 4.4 m back, the nose 2.3 m ahead.
            Vec3 lo, hi;
            mesh.bounding_box(lo, hi);
            EXPECT_NEAR(hi.x, 5.5f, 1e-4f);
            EXPECT_NEAR(lo.x, -5.5f, 1e-4f);
            EXPECT_NEAR(lo.z, -4.4f, 1e-4f);
            EXPECT_NEAR(hi.z, 2.3f, 1e-4f);
        }
    }
    // The endurance is seconds of the engine's rate: a tank that lasts, not three litres.
    Define_Prestaciones(1);
    EXPECT_GT(GliderTypes[1].CapacidadCombustible, 100);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
}  // namespace vant::starter
