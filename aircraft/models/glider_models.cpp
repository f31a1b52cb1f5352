/*
 * Turns text model files into per-type geometry, part rows, vertex buffers and skins. One
 * ModelFileReader walks each file strictly in order, and since its failure sticks and later reads
 * yield 0, a single check can cover a group of reads. Values met early decide how later parts are
 * read: the header kind, the strut count and the passenger flag. InitializeGliderModels sizes the
 * tables, loads the glider types and then the shared textures, while InitializeBirdModel takes a
 * shorter path for one type. The loaders of both store and show an error text before they return
 * false.
 */
#include "aircraft/models/glider_models.h"

#include <cmath>

#include "aircraft/meshes/cockpit_shell.h"
#include "platform/gfx/texture_files.h"
#include "platform/ui/ui.h"
#include "runtime/paths.h"

namespace vant {

AircraftHooks aircraft_hooks;
CockpitLayout cockpit_layout;

Table2D<PartRow> PartesModelo{"PartesModelo"};
// Largest row count of any type loaded so far; it is the common column count of PartesModelo, so
// it only rises until the reset.
int16_t MaxPartesModelo = 0;
OneBasedTable<int32_t> NumVerticesModelo{"NumVerticesModelo"};
// First and last vertex of the type's code-102 row, filled during the vertex pass.
OneBasedTable<int32_t> AleronPrimerVertice{"AleronPrimerVertice"}, AleronUltimoVertice{"AleronUltimoVertice"};
OneBasedTable<float> FrenoCentroY{"FrenoCentroY"}, FrenoCentroZ{"FrenoCentroZ"};
OneBasedTable<std::vector<ModelVertex>> VerticesModelo{"VerticesModelo"};
ZeroBasedTable<VertexBufferHandle> VB_Modelo{"VB_Modelo"};
ZeroBasedTable<TextureHandle> TexGlider{"TexGlider"};
// Struts of all types in one run. Numbering starts at 1, so slot 0 is never filled by read_bars.
ZeroBasedTable<Tipo_Barra> Barras{"Barras"};
int16_t TotalBarras = 0;
OneBasedTable<Point4> TrenPata{"TrenPata"};
OneBasedTable<Point4> TrenRecogido{"TrenRecogido"};
OneBasedTable<Point4> PosPasajero{"PosPasajero"};
ZeroBasedTable<TextureHandle> TexSombras{"TexSombras"};
int16_t NumSombras = 0;
ZeroBasedTable<TextureHandle> TexHelice{"TexHelice"};
// Highest index in TexHelice, not a count: 1 means discs 0 and 1.
int16_t NumTexHelice = 0;
float LegPosX = 0, LegPosY = 0, LegPosZ = 0;
TextureHandle TexRueda = 0, TexRueda2 = 0, TexCompuerta = 0, TexMotor = 0, TexPatin = 0, TexPolvo = 0,
              TexPanel3D = 0;
TextureHandle TexFreno1Arriba = 0, TexFreno1Abajo = 0, TexFreno2Arriba = 0, TexFreno2Abajo = 0;
TextureHandle TexPala = 0, TexCable = 0, TexParaca = 0, TexPiloto1 = 0, TexPiloto2 = 0, TexPiloto3 = 0,
              TexPiloto4 = 0;
TextureHandle TexPiernas = 0, TexPilon = 0;
std::string model_load_error;

namespace {

// Compared exactly with the file's first number; -219 has an exact float form, so no tolerance is
// needed.
constexpr float kMarkerExtendedHeader = -219;
const char* const kGliderError = "Error reading glider definitions ";
const char* const kBirdError = "Error reading birds definitions";

// Returns false in every case, so a caller can report and leave in one statement.
bool fail_with(const std::string& text) {
    model_load_error = text;
    message_box(text);
    return false;
}

// Stores the handle before testing it, so a failed load leaves 0 in the caller's variable. The
// error text carries the glider wording for shared textures too.
bool load_texture(const std::string& backslash_path, bool keyed, TextureHandle& out) {
    const std::string path = program_path(backslash_path);
    out = keyed ? create_texture_from_file_ex(*gfx_device, path, texture_loads::keyed())
                : create_texture_from_file(*gfx_device, path);
    return out != 0 || fail_with(kGliderError + shown_path(backslash_path));
}

// Grows the part table to cover `types` rows and `rows` columns, keeping what is there.
void grow_part_table(int32_t types, int32_t rows) {
    const int32_t old_types = PartesModelo.empty() ? 0 : PartesModelo.upper1();
    const int32_t old_rows = PartesModelo.empty() ? 0 : PartesModelo.upper2();
    if (types <= old_types && rows <= old_rows) return;
    Table2D<PartRow> grown;
    // Takes the larger value in each direction, so growing one never cuts the other: a 3 x 10
    // table asked to cover 2 x 15 becomes 3 x 15. At least one column is kept even when no rows
    // are asked for.
    grown.redim(1, std::max(types, old_types), 1, std::max({rows, old_rows, 1}));
    for (int32_t t = 1; t <= old_types; ++t)
        for (int32_t r = 1; r <= old_rows; ++r) grown(t, r) = PartesModelo(t, r);
    PartesModelo = std::move(grown);
}

// Only ever enlarges and keeps the entries, so it can be called for types in any order without
// losing those already loaded.
template <class T>
void grow_to(T& table, int32_t upper) {
    if (table.upper() < upper) table.redim_preserve(upper);
}


// Item 20: the point number read steers the loop, which ends after the line numbered 4.
void read_airbrake_corners(ModelFileReader& in, Vector3 corners[4]) {
    int p = 1;
    while (p <= 4 && !in.failed()) {
        const int16_t n = in.integer();
        const Vector3 v = read_vector(in);
        if (in.failed()) return;
        if (n < 1 || n > 4) {   // the corners are numbered 1..4; anything else is a broken file
            // Asking for 2^30 numbers runs the reader past the end of the file, which sets its
            // failed state; the caller then sees a broken file like any other.
            in.skip(1 << 30);
            return;
        }
        corners[n - 1] = v;
        // The next expected line follows the number just read, so a first line numbered 4 ends the
        // loop at once, while a repeated lower number makes it read on.
        p = n + 1;
    }
}

// Items 1 to 14: the extended or the old header. Returns whether it was the extended one.
bool read_header(ModelFileReader& in, int16_t type) {
    AircraftDef& t = GliderTypes[type];
    const float first = in.single();
    const bool extended = first == kMarkerExtendedHeader;
    // The old header has none of these items, so for such a type the fields keep whatever they
    // held before the load.
    if (extended) {
        TrenPata[type] = read_point4(in);
        TrenRecogido[type] = read_point4(in);
        t.VelLimite = in.single();
        t.CapacidadCombustible = -in.single();
        if (in.single() > 0) t.PasoVariable = -1;
        t.LineasModelo = in.integer();
        t.TipoMotor = in.integer();
        t.ValorMotor2 = in.single();   // wheel width as a factor of the wheel radius
        t.ValorMotor1 = in.single();   // height of a mast propeller
        // Only the flag stands in the header. The position itself comes after the part-count line,
        // and load_glider_type reads it there when this value is above 0.
        PosPasajero[type].w = in.single();
        t.TipoPiloto = in.integer();
        in.skip(3);
        t.DatoModelo = in.single();
    } else {
        t.DatoModelo = first;
    }
    in.skip(1);
    read_flight_figures(in, t);
    return extended;
}

// Items 15 to 18 and the figures that follow from them.
void read_gear_cockpit_and_hinges(ModelFileReader& in, int16_t type) {
    AircraftDef& t = GliderTypes[type];
    t.Flaps = in.integer();
    const int16_t gear_kind = in.integer();
    // A width factor of 0 counts as not given and becomes 1, making the wheel as wide as its
    // radius.
    if (t.ValorMotor2 == 0) t.ValorMotor2 = 1;
    // Either source is enough: the gear kind in the file or a retracted wheel point from the
    // extended header. That point must therefore have been read already.
    t.TrenRetractil = (gear_kind == 1 || TrenRecogido[type].w > 0) ? -1 : 0;
    for (float& v : t.ValoresCabina) v = in.single();
    for (float& v : t.ValoresModelo) v = in.single();
    for (int k = 1; k <= 4; ++k) {
        in.skip(1);
        t.PuntosModelo1[k] = read_vector(in);   // hinge point of flaps, ailerons, elevator, rudder
        in.skip(1);
        t.PuntosModelo2[k] = read_vector(in);   // hinge axis
    }
    // Kind 0 means the file left the choice open. A powered type with 600 mass on 15 area gives
    // 40, above 20, and gets 2 unless its TipoMotor is 1; 300 on 16 gives 18.75 and gets 1.
    if (t.TipoPiloto == 0)
        t.TipoPiloto = (t.Masa / t.Superficie > 20 && t.Potencia > 0 && t.TipoMotor != 1) ? 2 : 1;
}

// Items 19 and 20, with the airbrake quads.
void read_airbrakes(ModelFileReader& in, int16_t type) {
    TieneAerofrenos[type] = in.integer();
    Vector3 corners[4];
    read_airbrake_corners(in, corners);
    // Leaves before the centres and the quads are made from incomplete corners. The failure stays
    // in the reader and load_glider_type reports it after the struts.
    if (in.failed()) return;
    FrenoCentroY[type] = (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4;
    FrenoCentroZ[type] = (corners[0].z + corners[1].z + corners[2].z + corners[3].z) / 4;
    if (aircraft_hooks.Init_ModelQuads) aircraft_hooks.Init_ModelQuads(type, corners);
}

// Item 21; returns N, the part-row count.
int16_t read_part_count_line(ModelFileReader& in, int16_t type, bool extended) {
    AircraftDef& t = GliderTypes[type];
    const int16_t n = in.integer();
    in.skip(2);
    RuedaPrincipal[type] = read_point4(in);
    if (extended) SegundaRueda[type] = read_point4(in);
    PuntoCola[type].x = in.single();
    PuntoCola[type].y = in.single();
    EjeHelice[type] = in.single();
    PosicionPiloto[type] = read_point4(in);
    // A second wheel with a smaller x than the main one marks the other gear layout. The negative
    // sign matters later in this load: it lets the skid vertex replace the tail point even when
    // the file gave one.
    if (extended && SegundaRueda[type].x < RuedaPrincipal[type].x && SegundaRueda[type].w > 0)
        t.DisposicionTren = -0.006f;
    return n;
}

void read_bars(ModelFileReader& in, int16_t type) {
    AircraftDef& t = GliderTypes[type];
    if (t.LineasModelo < 0) {   // a negative count cannot size the table: a broken header
        in.skip(1 << 30);
        return;
    }
    Barras.redim_preserve(TotalBarras + t.LineasModelo);
    // Struts are appended after those of earlier types: with 5 stored and 3 to read, they go to 6,
    // 7 and 8, this field becomes 6 and the total 8.
    t.PrimeraLineaModelo = static_cast<int16_t>(TotalBarras + 1);
    for (int b = 1; b <= t.LineasModelo; ++b) {
        Tipo_Barra& bar = Barras[TotalBarras + b];
        bar.Grosor = in.single();
        bar.Espejo = in.integer();
        bar.Extremo1 = read_vector(in);
        bar.Extremo2 = read_vector(in);
    }
    TotalBarras = static_cast<int16_t>(TotalBarras + t.LineasModelo);
}

// Item 24 into the type's rows; returns the first vertex minus 8 of the last row that follows a
// run of code-9 rows (the tail-skid vertex), or -1 when there is none.
int32_t read_part_rows(ModelFileReader& in, int16_t type, int16_t n) {
    if (n > MaxPartesModelo) MaxPartesModelo = n;
    // Must come before the rows are stored, since this type may have more rows than any type
    // before it.
    grow_part_table(type, MaxPartesModelo);
    int32_t skid_vertex = -1;
    bool after_nine = false;
    for (int r = 1; r <= n; ++r) {
        PartRow row;
        row.first = in.integer();
        row.code = in.integer();
        row.sections = in.integer();
        PartesModelo(type, r) = row;
        // With rows coded 9, 9, 4 and the last starting at vertex 200, the result is 192. A later
        // run of 9s replaces an earlier result, and a run that ends the list gives none.
        if (row.code != 9 && after_nine) skid_vertex = row.first - 8;
        after_nine = row.code == 9;
    }
    return skid_vertex;
}

// What the vertex pass of one glider type derives.
struct VertexPass {
    bool skid_rule = false;
    int32_t skid_vertex = -1;
    float lowest_centre_y = 1e21f;
};

void read_glider_vertices(ModelFileReader& in, int16_t type, int16_t rows, VertexPass& pass,
                          std::vector<ModelVertex>& list) {
    AircraftDef& t = GliderTypes[type];
    // Next part row to match. It moves on at most once per vertex, so the rows must be listed by
    // strictly rising first vertex; a row out of order would stop all later matches.
    int cursor = 1;
    float best_tip = 1e21f;
    while (!in.at_end()) {
        const ModelVertex v = in.vertex();
        if (in.failed()) return;
        const int32_t number = static_cast<int32_t>(list.size());
        list.push_back(v);
        if (cursor <= rows && number == PartesModelo(type, cursor).first) {
            const PartRow& row = PartesModelo(type, cursor);
            if (row.code == 102) {
                AleronPrimerVertice[type] = number;
                // The range holds 16 vertices for each section but the last. With 10 sections from
                // vertex 100 it ends at 160 + 100 - 17 = 243, which is 144 vertices.
                AleronUltimoVertice[type] = 16 * row.sections + number - 17;
            }
            ++cursor;
        }
        // Keeps the largest z as the half span, with the x of that same vertex. The comparison
        // starts from the value already in the type, so a larger one set earlier stays.
        if (v.z > t.SemiEnvergadura) {
            t.SemiEnvergadura = v.z;
            DistanciaPuntas[type] = v.x;
        }
        if (pass.skid_rule && number == pass.skid_vertex) {
            PuntoCola[type].x = v.x;
            PuntoCola[type].y = v.y;
        }
        // Picks the vertex with the lowest slope seen from a point 1 below the model origin, not
        // simply the lowest one. Height 0 at z 5 gives 0.2, height 0.5 at z 10 gives 0.15, so 0.5
        // is kept. The limit of 4 leaves out the inner part and any division by zero.
        if (v.z > 4 && (v.y + 1) / v.z < best_tip) {
            best_tip = (v.y + 1) / v.z;
            t.AlturaPuntaAla = v.y;
        }
        if (std::fabs(v.z) < 1 && v.y < pass.lowest_centre_y) pass.lowest_centre_y = v.y;
    }
}

// Grows the table even for an empty list, so the type's entry can be indexed afterwards; an empty
// list is not an error.
bool make_type_buffer(int16_t type, const std::vector<ModelVertex>& list) {
    grow_to(VB_Modelo, type);
    if (list.empty()) return true;
    VB_Modelo[type] = create_model_buffer(list);
    return VB_Modelo[type] != 0;
}

// Moves 0.5 from the eye point along the leg angle. At angle 0 the pivot lies 0.5 straight below
// the eye and 0.1 plus the seat offset along x. It needs the final sign of the pilot's z, so it
// runs after that is set.
void place_legs(int16_t type) {
    const Point4& eye = PosicionPiloto[type];
    LegPosX = eye.x - std::sin(cockpit_layout.LegAngle) * 0.5f + 0.1f + cockpit_layout.SeatOffsetX;
    LegPosY = eye.y - std::cos(cockpit_layout.LegAngle) * 0.5f;
    LegPosZ = eye.z;
}

// Steps 3.2 to 3.21 for one glider type.
bool load_glider_type(int16_t type) {
    AircraftDef& t = GliderTypes[type];
    const std::string model_path = "\\Aircrafts\\MODEL\\" + t.Modelo;
    ModelFileReader in;
    if (!in.open(program_path(model_path))) return fail_with(kGliderError + shown_path(model_path));
    const bool extended = read_header(in, type);
    read_gear_cockpit_and_hinges(in, type);
    // Stops here so that no airbrake quads are built from a file whose header is already broken.
    if (in.failed()) return fail_with(kGliderError + shown_path(model_path));

    read_airbrakes(in, type);
    const int16_t rows = read_part_count_line(in, type, extended);
    if (PosPasajero[type].w > 0) {
        const Vector3 p = read_vector(in);
        PosPasajero[type].x = p.x, PosPasajero[type].y = p.y, PosPasajero[type].z = p.z;
    }
    // Without a retracted point the main wheel's own place is used, raised by 0.2 if the gear
    // retracts: a wheel at y -0.9 goes to -0.7. The w stays 0.
    if (TrenRecogido[type].w == 0) {
        TrenRecogido[type].x = RuedaPrincipal[type].x;
        TrenRecogido[type].y = RuedaPrincipal[type].y + (t.TrenRetractil != 0 ? 0.2f : 0.0f);
        TrenRecogido[type].z = RuedaPrincipal[type].z;
    }
    read_bars(in, type);
    // Forces the pilot to the negative z side whichever sign the file uses: 0.2 and -0.2 both give
    // -0.2.
    PosicionPiloto[type].z = -std::fabs(PosicionPiloto[type].z);
    // A type without a wheel radius takes a point 1 ahead of the pilot's x in place of the wheel.
    DistanciaRueda[type] = RuedaPrincipal[type].w > 0 ? RuedaPrincipal[type].x : PosicionPiloto[type].x + 1;
    // Covers everything read since the header check. The row count is tested before it is used to
    // size the part table.
    if (rows < 0 || in.failed()) return fail_with(kGliderError + shown_path(model_path));

    VertexPass pass;
    pass.skid_vertex = read_part_rows(in, type, rows);
    // The skid vertex replaces the tail point when the file's x is below 1 or the gear layout is
    // negative, provided such a vertex was found.
    pass.skid_rule = (PuntoCola[type].x < 1 || t.DisposicionTren < 0) && pass.skid_vertex >= 0;
    // Tests the x from the file, so it has to come before the vertex pass, which may overwrite it.
    if (PuntoCola[type].x >= 1) PuntoCola[type].w = 1;
    std::vector<ModelVertex> list;
    read_glider_vertices(in, type, rows, pass, list);
    if (in.failed()) return fail_with(kGliderError + shown_path(model_path));
    // A type without a main wheel rests on the lowest vertex found within 1 of the centre line,
    // known only after the vertex pass.
    if (RuedaPrincipal[type].w == 0) RuedaPrincipal[type].y = pass.lowest_centre_y;

    VerticesModelo[type] = list;
    NumVerticesModelo[type] = static_cast<int32_t>(list.size());
    // The glass, the cockpit section and the leg pivot are made for the own type alone, from the
    // same vertex list.
    if (type == MiAvion) {
        if (!InitializeGlass(NumVerticesModelo[type], list))
            return fail_with(kGliderError + shown_path(model_path) + " glass");
        if (!InitializeCockpit(NumVerticesModelo[type], list))
            return fail_with(kGliderError + shown_path(model_path) + " cockpit section");
        place_legs(type);
    }
    if (!make_type_buffer(type, list)) return fail_with(kGliderError + shown_path(model_path));
    grow_to(TexGlider, type);
    return load_texture("\\Aircrafts\\textures\\" + t.Nombre + ".bmp", true, TexGlider[type]);
}

bool load_shared_textures() {
    struct Item {
        const char* file;
        TextureHandle* member;
        bool keyed;
    };
    const Item before_propellers[] = {
        {"Wheel.bmp", &TexRueda, false},          {"Wheel2.bmp", &TexRueda2, false},
        {"GearDoor.bmp", &TexCompuerta, false},   {"Engine.bmp", &TexMotor, false},
        {"Skate.bmp", &TexPatin, true},           {"Dust.dds", &TexPolvo, true},
        {"Panel3D.bmp", &TexPanel3D, false},      {"Brakes1Up.bmp", &TexFreno1Arriba, true},
        {"Brakes1Down.bmp", &TexFreno1Abajo, true}, {"Brakes2Up.bmp", &TexFreno2Arriba, true},
        {"Brakes2Down.bmp", &TexFreno2Abajo, true},
    };
    for (const Item& i : before_propellers)
        if (!load_texture(std::string("\\Aircrafts\\Misc\\") + i.file, i.keyed, *i.member)) return false;
    NumTexHelice = 1;
    // Sized before the two loads, which write straight into its entries.
    TexHelice.redim(1);
    if (!load_texture("\\Aircrafts\\Misc\\Prop0.bmp", true, TexHelice[0])) return false;
    if (!load_texture("\\Aircrafts\\Misc\\Prop2.bmp", true, TexHelice[1])) return false;
    const Item after_propellers[] = {
        {"PropBlade.bmp", &TexPala, false}, {"Cable.bmp", &TexCable, false},   {"Paraca.bmp", &TexParaca, false},
        {"Pilot.bmp", &TexPiloto1, false},  {"Pilot2.bmp", &TexPiloto2, false}, {"Pilot3.bmp", &TexPiloto3, false},
        {"Pilot4.bmp", &TexPiloto4, false}, {"Legs90.bmp", &TexPiernas, false}, {"pylon.bmp", &TexPilon, false},
    };
    for (const Item& i : after_propellers)
        if (!load_texture(std::string("\\Aircrafts\\Misc\\") + i.file, i.keyed, *i.member)) return false;
    return true;
}

// Must run before any type is loaded, because the loaders index most of these tables without
// growing them. Tables passed to grow_to keep entries set earlier.
void size_type_tables(int32_t n) {
    PartesModelo.redim(1, n, 1, 1);
    for (auto* table : {&NumVerticesModelo, &AleronPrimerVertice, &AleronUltimoVertice}) table->redim(n);
    FrenoCentroY.redim(n);
    FrenoCentroZ.redim(n);
    VerticesModelo.redim(n);
    for (auto* table : {&TrenPata, &TrenRecogido, &PosPasajero}) grow_to(*table, n);
    // The shared per-type tables are sized by the flight set-up; a caller that did not (a test,
    // the designer) gets them grown here.
    for (auto* table : {&RuedaPrincipal, &SegundaRueda, &PuntoCola, &PosicionPiloto}) grow_to(*table, n);
    for (auto* table : {&DistanciaRueda, &DistanciaPuntas, &EjeHelice}) grow_to(*table, n);
    grow_to(TieneAerofrenos, n);
}

}  // namespace

// Does not test for failure: once the reader fails, the remaining fields become 0. A caller must
// check failed() before relying on the result.
void read_flight_figures(ModelFileReader& in, AircraftDef& t) {
    t.Masa = in.single();
    t.CapacidadAgua = in.single();
    t.FinezaMaxima = in.single();
    t.Superficie = in.single();
    t.FactorGuinada = in.single();
    t.FactorAlabeo = in.single();
    t.FactorCabeceo = in.single();
    t.Potencia = in.single();
}

// Shows no message on failure, unlike the loaders. The figures go into a copy of the type that
// replaces the original only after all eight were read.
bool read_model_flight_figures(int16_t type) {
    if (!GliderTypes.contains(type)) return false;
    AircraftDef& t = GliderTypes[type];
    ModelFileReader in;
    if (!is_safe_file_name(t.Modelo) || !in.open(program_path("\\Aircrafts\\MODEL\\" + t.Modelo))) return false;
    // Items 1 to 14 as read_header takes them: the extended header's 21 numbers after its marker
    // (two gear points and thirteen numbers) and the item before the figures are passed over.
    if (in.single() == kMarkerExtendedHeader) in.skip(21);
    in.skip(1);
    AircraftDef read = t;   // a header cut short changes nothing
    read_flight_figures(in, read);
    if (in.failed()) return false;
    t = read;
    return true;
}

bool InitializeGliderModels() {
    NumSombras = 1;
    TexSombras.redim(1);
    if (!load_texture("\\Aircrafts\\Misc\\ShadowTowPlane.dds", true, TexSombras[0])) return false;
    if (!load_texture("\\Aircrafts\\Misc\\ShadowGlider.dds", true, TexSombras[1])) return false;
    // Covers the larger of the two counts, so every type in GliderTypes has its entries even if it
    // lies beyond NumTipos.
    size_type_tables(std::max<int32_t>(GliderTypes.upper(), NumTipos));
    for (int i = 1; i <= NumTipos; ++i) {
        // Types with an x-file model are passed over; their entries in the tables sized above stay
        // unfilled here.
        if (GliderTypes[i].ModeloX > 0) continue;
        if (!load_glider_type(i)) return false;
    }
    return load_shared_textures();
}

bool InitializeBirdModel(int16_t type) {
    AircraftDef& t = GliderTypes[type];
    ModelFileReader in;
    if (!in.open(program_path("\\Aircrafts\\MODEL\\" + t.Modelo))) return fail_with(kBirdError);
    t.DatoModelo = in.single();
    in.skip(1);
    read_flight_figures(in, t);
    // Passes over 43 numbers: flaps and gear kind, eight cabin and model values, four hinge pairs
    // of eight numbers each, and the airbrake kind.
    in.skip(2 + 8 + 8 * 4 + 1);
    Vector3 corners[4];
    // The corners are not kept, but they must be read this way because their line numbers decide
    // where the part count begins.
    read_airbrake_corners(in, corners);
    const int16_t rows = in.integer();
    // The rest of the part-count line: two numbers, the wheel point, two tail values, the
    // propeller axis and the pilot point, 2 + 4 + 2 + 1 + 4.
    in.skip(13);
    if (rows < 0 || in.failed()) return fail_with(kBirdError);
    if (rows > MaxPartesModelo) MaxPartesModelo = rows;
    grow_part_table(type, MaxPartesModelo);
    for (int r = 1; r <= rows; ++r) {
        PartRow row;
        row.first = in.integer();
        row.code = in.integer();
        row.sections = in.integer();
        PartesModelo(type, r) = row;
    }
    std::vector<ModelVertex> list;
    float best_tip = 1e21f;
    while (!in.at_end() && !in.failed()) {
        const ModelVertex v = in.vertex();
        if (in.failed()) break;
        list.push_back(v);
        if (v.z > t.SemiEnvergadura) t.SemiEnvergadura = v.z;
        if (v.z > 4 && (v.y + 1) / v.z < best_tip) {
            best_tip = (v.y + 1) / v.z;
            t.AlturaPuntaAla = v.y;
        }
    }
    // Also catches a failure in the part rows, since the vertex loop does not start once the
    // reader has failed. The list is dropped after the buffer is made; birds get no entry in
    // VerticesModelo.
    if (in.failed() || !make_type_buffer(type, list)) return fail_with(kBirdError);
    grow_to(TexGlider, type);
    TexGlider[type] = create_texture_from_file_ex(
        *gfx_device, program_path("\\Aircrafts\\textures\\" + t.Nombre + ".bmp"), texture_loads::keyed());
    return TexGlider[type] != 0 || fail_with(kBirdError);
}

// Needed before another load in the same run, because strut numbers continue from TotalBarras. The
// hooks and the cockpit layout are emptied too and must be set again first. Handles are only set
// to 0 here, with no release call.
void reset_glider_models_globals() {
    aircraft_hooks = AircraftHooks{};
    cockpit_layout = CockpitLayout{};
    PartesModelo.clear();
    MaxPartesModelo = 0;
    NumVerticesModelo.clear();
    AleronPrimerVertice.clear();
    AleronUltimoVertice.clear();
    FrenoCentroY.clear();
    FrenoCentroZ.clear();
    VerticesModelo.clear();
    VB_Modelo.clear();
    TexGlider.clear();
    // Keeps slot 0, so the table again spans 0..TotalBarras with a total of 0.
    Barras.redim(0);
    TotalBarras = 0;
    TrenPata.clear();
    TrenRecogido.clear();
    PosPasajero.clear();
    TexSombras.clear();
    NumSombras = 0;
    TexHelice.clear();
    NumTexHelice = 0;
    LegPosX = LegPosY = LegPosZ = 0;
    for (TextureHandle* t : {&TexRueda, &TexRueda2, &TexCompuerta, &TexMotor, &TexPatin, &TexPolvo, &TexPanel3D,
                             &TexFreno1Arriba, &TexFreno1Abajo, &TexFreno2Arriba, &TexFreno2Abajo, &TexPala,
                             &TexCable, &TexParaca, &TexPiloto1, &TexPiloto2, &TexPiloto3, &TexPiloto4,
                             &TexPiernas, &TexPilon})
        *t = 0;
    model_load_error.clear();
}

}  // namespace vant
