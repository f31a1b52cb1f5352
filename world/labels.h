#pragma once
// The labels pass of the cockpit view: the names of the geographic references, of the other
// gliders, or of the one selected target, written at their screen places; target labels only
// at the border (pointing to a target outside the view), references only inside the screen.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/font.h"
#include "records/geometry.h"

namespace vant {

// labels.cpp. Selections beside flight's GliderObjetivo and PuntoMostrado (the route point index
// + 1, called PuntoObjetivo here too): the airfield (Bases index + 1) the pilot chose, 0 none,
// which the session's padlock and tower view keep; the frame renderer's forced-label flag.
extern int16_t BaseObjetivo;
extern int16_t EtiquetaForzada;   // the frame held the padlocked cockpit view at its lowest pitch
extern float AnguloVision;   // field-of-view angle, rad
// Created by the session start-up at the HUD's size: 10/600 of the back-buffer height in points.
extern std::unique_ptr<Font> FuenteEtiquetas, FuenteReferencias;

// Where a label for world point p lands on the AnchoPantalla x AltoPantalla display, seen from
// the own glider along CamaraDir with the up axis `up`. shown is false when p lies in the plane
// across the view through the eye; clamped when it was pinned to the screen border, where a line
// text_height high stays whole on the screen.
struct LabelPlace {
    float x = 0, y = 0;
    bool clamped = false, shown = true;
};
LabelPlace place_label(const Vector3& p, const Vector3& up, int text_width, int text_height = 0);

void Pone_Labels();
void Pone_GeographicalReference(const Vector3& p, const Vector3& up, const std::string& name);
void Pone_One_Label(int16_t flag, const Vector3& p, const Vector3& up, const std::string& text);

void reset_labels_globals();

}  // namespace vant
