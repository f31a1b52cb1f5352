#pragma once
// Helpers of the session tests: small wave files and the sound folder of a program folder.
#include <cstdint>
#include <string>

#include "testing/temp_program_folder.h"

namespace vant::testing {

// A RIFF WAVE image of 8-bit mono silence, written from the format's published layout.
inline std::string tiny_wave_bytes() {
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    const std::string data(64, '\x80');
    const std::string fmt = "fmt " + u32(16) + u16(1) + u16(1) + u32(11025) + u32(11025) + u16(1) + u16(8);
    const std::string body = "WAVE" + fmt + "data" + u32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

// Every sound file of the session's list, except those named in missing.
inline void write_session_sounds(const TempProgramFolder& folder, const std::string& missing = "") {
    static const char* const kFiles[] = {
        "Wind.wav", "brake.wav", "buffbrakes.wav", "landing.wav", "gasp.wav", "buffstructure.wav",
        "squeak.wav", "wind2.wav", "Prop.wav", "Free.wav", "KeepBehind.wav", "Crash.wav", "Loose.wav",
        "Hook.wav", "Radio.wav", "pushleft.wav", "pushright.wav", "nosedown.wav", "noseup.wav",
        "pull.wav", "push.wav", "s2.wav", "GoForLanding.wav", "GoodGotit.wav",
        "LookForLandingPlace.wav", "PlayerReady.wav", "PlayerStarts.wav", "PlayerEnds.wav",
        "FirstWP.wav", "SecondWP.wav", "Gear.wav", "vario.wav", "variodown.wav", "StartEngine.wav",
        "StopEngine.wav", "ElectricEngine.wav", "Buzzer.wav", "GunShot.wav", "Impact.wav",
        "Bomb.wav", "Jet.wav", "Prop1.wav"};
    for (const char* f : kFiles) {
        if (missing.find(f) == std::string::npos) folder.write(std::string("Sounds/") + f, tiny_wave_bytes());
    }
}

}  // namespace vant::testing
