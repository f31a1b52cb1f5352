// The light flight step of birds: attitude from the pilot's aileron, rudder and commanded speed,
// thermals, lift and drag from the type, a reduced integration step and the wind drift.
#include "flight/flight_internal.h"

namespace vant {
using namespace flight;

void Modelo_Vuelo_Simple(int16_t glider) {
    Glider& g = glider_at(glider);
    const AircraftDef& t = type_of(g);
    const float h = 0.6f * DeltaT;
    const float v = g.VelocidadAire;
    // Bird pilots always command a speed; a zero one must not put NaN into the attitude.
    const float vt = g.VelocidadCompensada != 0 ? g.VelocidadCompensada : 1.0f;

    const float wobble = (v > 10 && ModoRed == 0) ? OndaTriangular / 3000 : 0.0f;
    // Aceleracion still holds the previous step's value here; its sideways part acts like extra
    // aileron, limited to 0.4 either way.
    const float e = clampf(-dot(vec(g.Aceleracion), vec(g.EjeLateral)) / 15, -0.4f, 0.4f);
    float roll = -(g.Alerones * 1.1f + e) * v / vt * DeltaT;
    int16_t near_flag = kFalse;
    const float th = Ascendencia_Termica(glider, near_flag);
    roll += th / 2 + wobble / 3;
    if (VistaSuave == 0) roll += AzarPaso / 100;
    const float pitch = (v >= 10 ? (vt - v) / vt * DeltaT * 4 : 0.0f) + wobble;
    const float slip = clampf(dot(vec(g.VelocidadLateral), vec(g.EjeLateral)), -0.4f, 0.4f);
    // Low-pass of the slip into the rudder: at DeltaT 0.02 the old value weighs 5 against 1. A
    // zero DeltaT would divide by zero, so the rudder then keeps its value.
    if (DeltaT > 0) g.Timon = (g.Timon * 0.1f / DeltaT + slip) / (0.1f / DeltaT + 1);
    const float yaw = g.Timon * v / vt * DeltaT + g.GuinadaSuelo;
    g.IncrementoAlabeo = roll;
    g.IncrementoCabeceo = pitch;
    g.IncrementoGuinada = yaw;

    const V3 up = vec(g.EjeVertical), lat = vec(g.EjeLateral), fwd = vec(g.EjeFrontal);
    // All three rotations use the axes copied before any store, and one matrix turns all three, so
    // they keep their angles to each other.
    const Mat3 m = rotation_about(up, yaw) * rotation_about(lat, pitch) * rotation_about(fwd, roll);
    store(g.EjeFrontal, fwd * m);
    store(g.EjeVertical, up * m);
    store(g.EjeLateral, lat * m);

    const V3 vel = vec(g.Velocidad);
    const V3 nf = vec(g.EjeFrontal), nu = vec(g.EjeVertical), nl = vec(g.EjeLateral);
    const V3 a = project_out(vel, nl);
    store(g.VelocidadSimetrica, a);
    g.VelocidadAire = length(a);
    store(g.VelocidadLateral, vel - a);
    const V3 w = project_out(vel, nu);
    store(g.VelocidadPlana, w);
    const float wf = dot(w, nf);
    g.AnguloDerrape = wf > 0 ? std::atan(dot(w, nl) / wf) * 180 / 3.14159265f : 0.0f;
    const float af = dot(a, nf), au = dot(a, nu);
    // Air meeting the nose from below counts positive: af 30 and au -3 give about 5.7 degrees.
    const float alpha = af > 0 ? -std::atan(au / af) * 180 / 3.14159265f : 0.0f;
    g.AnguloAtaqueFiltrado = alpha;
    g.AnguloAtaque = t.Incidencia + alpha;
    store(g.DireccionSustentacion, af == 0 ? nu : normalize(nu - (au / af) * nf));

    const float mass = t.Masa > 0 ? t.Masa : 1.0f;
    // The calls get only the index, so the new angles and airspeed must already be stored in the
    // glider.
    const float lift = Comprueba_Perdida(glider) * g.VelocidadAire * g.VelocidadAire / mass;
    const float drag = Calcula_Resistencia(glider) * g.VelocidadAire / mass;
    const V3 acc = lift * vec(g.DireccionSustentacion) - drag * vel - V3{0, 9.8f, 0};
    store(g.Aceleracion, acc);
    // Running mean per step, whatever DeltaT is; acc includes gravity, so steady flight tends to
    // 0.
    g.CargaVertical = (20 * g.CargaVertical + dot(acc, nu)) / 21;
    g.Deslizamiento = (20 * g.Deslizamiento + dot(vec(g.VelocidadLateral), nl)) / 21;

    const float y0 = g.Posicion.y;
    store(g.Velocidad, vel + h * acc);
    store(g.Posicion, vec(g.Posicion) + h * vec(g.Velocidad));
    g.Posicion.y += g.DesplazamientoVertical;
    // v is the airspeed from before this step. From 10 up, speed gained counts as height, v²/2g:
    // 30 to 31 adds about 3.1 m.
    if (v < 10) g.Variometro = (g.Posicion.y + g.Variometro - y0) / (DeltaT + 1);
    else g.Variometro = (g.Posicion.y + g.Variometro - y0 + (g.VelocidadAire * g.VelocidadAire - v * v) / 19.6f) / (DeltaT + 1);

    if (g.AlturaSuelo >= 10) {
        g.EnTierra = kFalse;
        g.Posicion.x += h * VientoX;
        g.Posicion.z += h * VientoZ;
    } else {
        // Added after the variometer is worked out, so the jump never shows as climb.
        g.Posicion.y += 600;   // birds never land
    }
    g.EnPerdida = kFalse;
}

}  // namespace vant
