#pragma once
// Literal file names that the programs and the starter-world generator must spell alike.

namespace vant {

// The glider definition a roster entry falls back to when its own definition is missing
// ("\Aircrafts\Def\" & this & ".def").
inline constexpr const char* kFallbackGliderType = "ASW28";
// The glider designer's background picture, also left out of the main window's slide show.
inline constexpr const char* kDesignerBackgroundPicture = "\\Pictures\\blanik.jpg";

}  // namespace vant
