// "\Sounds\": loops and one-shots synthesized here, voice prompts spoken by espeak-ng. All are
// 22050 Hz mono 16-bit; loops are played at the absolute rates the session sets, so each is
// made for the range it will be played at.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sound/wave_file.h"
#include "starter/drawing.h"
#include "starter/parts.h"
#include "starter/program_files.h"

namespace vant::starter {

namespace {

constexpr int kRate = 22050;
using Samples = std::vector<double>;   // -1..1

void write_wav(Output& out, const std::string& name, const Samples& samples, double gain = 0.8) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t k = 0; k < samples.size(); ++k) {
        double v = samples[k] * gain;
        v = v < -1 ? -1 : (v > 1 ? 1 : v);
        pcm[k] = int16_t(std::floor(v * 32767 + 0.5));
    }
    write_bytes(out, "\\Sounds\\" + name, encode_wav16(pcm, kRate));
}

Samples white_noise(size_t n, uint32_t seed) {
    Noise noise(seed);
    Samples s(n);
    for (double& v : s) v = 2 * noise.uniform() - 1;
    return s;
}

// One-pole low-pass, run twice round the buffer so that the end flows into the start.
Samples low_pass(const Samples& in, double cutoff_hz) {
    const double a = 1 - det_exp(-2 * kPi * cutoff_hz / kRate);
    Samples out(in.size());
    double y = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t k = 0; k < in.size(); ++k) out[k] = y += a * (in[k] - y);
    return out;
}

Samples high_pass(const Samples& in, double cutoff_hz) {
    Samples low = low_pass(in, cutoff_hz), out(in.size());
    for (size_t k = 0; k < in.size(); ++k) out[k] = in[k] - low[k];
    return out;
}

void normalise(Samples& s, double peak = 1.0) {
    double m = 0;
    for (double v : s) m = std::fmax(m, std::fabs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

// A loop of filtered noise; the circular filter leaves no click at the seam.
Samples noise_loop(double seconds, double low_hz, double high_hz, uint32_t seed) {
    Samples s = low_pass(white_noise(size_t(seconds * kRate), seed), high_hz);
    if (low_hz > 0) s = high_pass(s, low_hz);
    normalise(s);
    return s;
}

// Tones whose frequencies are whole cycles in the loop's length.
double whole_cycles(double hz, double seconds) { return std::floor(hz * seconds + 0.5) / seconds; }

Samples beeps(double hz, double seconds, int beeps_per_loop, double duty) {
    const size_t n = size_t(seconds * kRate);
    const double f = whole_cycles(hz, seconds);
    Samples s(n);
    for (size_t k = 0; k < n; ++k) {
        const double t = double(k) / kRate, phase = std::fmod(t * beeps_per_loop / seconds, 1.0);
        const double gate = smoothstep(0, 0.03, phase) * (1 - smoothstep(duty - 0.03, duty, phase));
        s[k] = gate * det_sin(2 * kPi * f * t);
    }
    return s;
}

// Engine: a sawtooth-like stack of harmonics with a little roughness, one second.
Samples engine(double fundamental_hz, int harmonics, double roughness, uint32_t seed) {
    const double seconds = 1.0;
    const size_t n = size_t(seconds * kRate);
    const double f = whole_cycles(fundamental_hz, seconds);
    Samples s(n), rough = noise_loop(seconds, 0, 400, seed);
    for (size_t k = 0; k < n; ++k) {
        const double t = double(k) / kRate;
        double v = 0;
        for (int h = 1; h <= harmonics; ++h) v += det_sin(2 * kPi * f * h * t) / h;
        s[k] = v * (1 + roughness * rough[k]);
    }
    normalise(s);
    return s;
}

Samples envelope_shot(double seconds, double attack, double decay, const Samples& source) {
    const size_t n = size_t(seconds * kRate);
    Samples s(n);
    for (size_t k = 0; k < n && k < source.size(); ++k) {
        const double t = double(k) / kRate;
        s[k] = source[k] * smoothstep(0, attack, t) * det_exp(-t / decay);
    }
    return s;
}

Samples sweep(double seconds, double from_hz, double to_hz) {
    const size_t n = size_t(seconds * kRate);
    Samples s(n);
    double phase = 0;
    for (size_t k = 0; k < n; ++k) {
        const double t = double(k) / n;
        phase += 2 * kPi * (from_hz + (to_hz - from_hz) * t) / kRate;
        s[k] = det_sin(phase);
    }
    return s;
}

Samples add(Samples a, const Samples& b, double weight) {
    if (a.size() < b.size()) a.resize(b.size(), 0);
    for (size_t k = 0; k < b.size(); ++k) a[k] += weight * b[k];
    return a;
}

void write_loops(Output& out) {
    // Whoosh and wind: broad noise, played from 750 Hz (a low rumble) up to about 30 kHz.
    write_wav(out, "Wind.wav", noise_loop(2, 60, 3000, 4001));
    write_wav(out, "wind2.wav", noise_loop(2, 200, 6000, 4002), 0.6);
    // Buffet of the air brakes: noise beating at about 12 Hz.
    Samples buffet = noise_loop(1, 30, 500, 4003);
    for (size_t k = 0; k < buffet.size(); ++k) buffet[k] *= 0.6 + 0.4 * det_sin(2 * kPi * 12 * double(k) / kRate);
    write_wav(out, "buffbrakes.wav", buffet);
    // Ground roll, played at 26000 to 170000 Hz: content kept low so it stays a rumble.
    write_wav(out, "landing.wav", noise_loop(1, 20, 180, 4004));
    // Breathing under load: two breaths a loop, noise shaped by a slow swell.
    Samples gasp = noise_loop(2, 300, 2500, 4005);
    for (size_t k = 0; k < gasp.size(); ++k) {
        const double s = det_sin(2 * kPi * double(k) / gasp.size() * 2);
        gasp[k] *= s * s;
    }
    write_wav(out, "gasp.wav", gasp, 0.6);
    // Engines, played at 100 to 14000 Hz.
    write_wav(out, "Prop.wav", engine(220, 10, 0.35, 4006));
    write_wav(out, "Prop1.wav", engine(180, 12, 0.45, 4007));
    write_wav(out, "ElectricEngine.wav", engine(440, 4, 0.05, 4008), 0.6);
    write_wav(out, "Jet.wav", add(noise_loop(1, 400, 8000, 4009), engine(900, 3, 0.1, 4010), 0.3), 0.7);
    write_wav(out, "Buzzer.wav", beeps(900, 1, 4, 0.5), 0.5);
    // Vario: 700 Hz beeps for climb, a 400 Hz tone for sink, at 22050 Hz.
    write_wav(out, "vario.wav", beeps(700, 1, 2, 0.6), 0.6);
    write_wav(out, "variodown.wav", beeps(400, 1, 1, 0.98), 0.6);
}

void write_one_shots(Output& out) {
    auto thud = [](double seconds, double cutoff, double decay, uint32_t seed) {
        return envelope_shot(seconds, 0.002, decay, low_pass(white_noise(size_t(seconds * kRate), seed), cutoff));
    };
    Samples s;
    s = thud(0.4, 800, 0.08, 4101);
    normalise(s);
    write_wav(out, "brake.wav", s);
    s = add(thud(0.6, 200, 0.15, 4102), thud(0.6, 1500, 0.05, 4103), 0.5);
    normalise(s);
    write_wav(out, "buffstructure.wav", s);
    s = envelope_shot(0.4, 0.01, 0.15, sweep(0.4, 1800, 2600));
    write_wav(out, "squeak.wav", s, 0.5);
    s = add(thud(0.3, 3000, 0.02, 4104), envelope_shot(0.3, 0.001, 0.05, sweep(0.3, 900, 700)), 0.3);   // rope release clunk
    normalise(s);
    write_wav(out, "Free.wav", s);
    s = add(thud(1.5, 400, 0.4, 4105), thud(1.5, 4000, 0.12, 4106), 0.8);
    normalise(s);
    write_wav(out, "Crash.wav", s);
    s = thud(0.25, 2500, 0.03, 4107);   // the rope falls slack
    normalise(s);
    write_wav(out, "Loose.wav", s, 0.6);
    s = add(thud(0.2, 5000, 0.01, 4108), envelope_shot(0.2, 0.001, 0.03, sweep(0.2, 2200, 2100)), 0.4);   // hook latch
    normalise(s);
    write_wav(out, "Hook.wav", s);
    s = add(envelope_shot(0.8, 0.02, 0.3, sweep(0.8, 300, 180)), thud(0.8, 600, 0.1, 4109), 0.5);   // gear motor and lock
    normalise(s);
    write_wav(out, "Gear.wav", s);
    // Starter whine into the first firing strokes; and the run-down.
    Samples start = envelope_shot(2, 0.05, 10, sweep(2, 40, 220));
    start = add(start, noise_loop(2, 50, 600, 4110), 0.2);
    normalise(start);
    write_wav(out, "StartEngine.wav", start);
    Samples stop = envelope_shot(1.5, 0.001, 0.5, sweep(1.5, 220, 40));
    normalise(stop);
    write_wav(out, "StopEngine.wav", stop);
    s = thud(0.3, 6000, 0.04, 4111);
    normalise(s);
    write_wav(out, "GunShot.wav", s);
    s = add(thud(0.5, 300, 0.1, 4112), thud(0.5, 3000, 0.03, 4113), 0.6);
    normalise(s);
    write_wav(out, "Impact.wav", s);
    s = thud(2.0, 150, 0.5, 4114);
    normalise(s);
    write_wav(out, "Bomb.wav", s);
    // A radio: a burst of static with a click, before a spoken call.
    s = add(envelope_shot(0.3, 0.005, 0.2, noise_loop(0.3, 300, 3000, 4115)), thud(0.02, 5000, 0.005, 4116), 1);
    normalise(s);
    write_wav(out, "Radio.wav", s, 0.5);
}

struct Prompt {
    const char* file;
    const char* words;
};
constexpr Prompt kPrompts[] = {
    {"KeepBehind.wav", "Keep behind the tow plane."},
    {"pushleft.wav", "Push left."},
    {"pushright.wav", "Push right."},
    {"nosedown.wav", "Nose down."},
    {"noseup.wav", "Nose up."},
    {"pull.wav", "Pull."},
    {"push.wav", "Push."},
    {"s2.wav", "Stand by."},
    {"GoForLanding.wav", "Go for landing."},
    {"GoodGotit.wav", "Good, got it."},
    {"LookForLandingPlace.wav", "Look for a landing place."},
    {"PlayerReady.wav", "Player ready."},
    {"PlayerStarts.wav", "Player starts."},
    {"PlayerEnds.wav", "Player ends."},
    {"FirstWP.wav", "First waypoint."},
    {"SecondWP.wav", "Second waypoint."},
};

// Speaks the words with espeak-ng (fixed texts, fixed arguments); false when it is not there or
// gives no sound.
bool speak(const char* words, std::vector<int16_t>& pcm) {
    const std::string command = std::string("espeak-ng -v en -s 150 --stdout \"") + words + "\" 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    std::vector<uint8_t> bytes;
    uint8_t buffer[8192];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    if (pclose(pipe) != 0 || bytes.size() < 44) return false;
    // Streamed WAVs carry unknown lengths in their headers: take the PCM after the data tag.
    for (size_t k = 12; k + 8 <= bytes.size(); ++k)
        if (bytes[k] == 'd' && bytes[k + 1] == 'a' && bytes[k + 2] == 't' && bytes[k + 3] == 'a') {
            for (size_t p = k + 8; p + 1 < bytes.size(); p += 2) pcm.push_back(int16_t(bytes[p] | (bytes[p + 1] << 8)));
            return !pcm.empty();
        }
    return false;
}

// Without a speech synthesizer: a short pattern of tones, different per prompt.
Samples tone_pattern(int index) {
    Samples s;
    for (int k = 0; k < 3; ++k) {
        const double hz = 500 + 150 * ((index + k * 3) % 5);
        Samples tone = envelope_shot(0.15, 0.01, 0.1, sweep(0.15, hz, hz));
        s.insert(s.end(), tone.begin(), tone.end());
        s.insert(s.end(), size_t(0.05 * kRate), 0.0);
    }
    return s;
}

void write_prompts(Output& out) {
    bool noticed = false;
    int index = 0;
    for (const Prompt& p : kPrompts) {
        std::vector<int16_t> pcm;
        if (speak(p.words, pcm)) {
            write_bytes(out, std::string("\\Sounds\\") + p.file, encode_wav16(pcm, kRate));
        } else {
            if (!noticed)
                std::fprintf(stderr, "vant_starter: espeak-ng is not installed: voice prompts are tone patterns instead\n");
            noticed = true;
            write_wav(out, p.file, tone_pattern(index), 0.5);
        }
        ++index;
    }
}

}  // namespace

void write_sounds(Output& out) {
    write_loops(out);
    write_one_shots(out);
    write_prompts(out);
}

}  // namespace vant::starter
