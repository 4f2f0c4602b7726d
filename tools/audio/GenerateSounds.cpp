// Writes the game's generated sounds (assets/audio/**/*.wav, 16-bit PCM mono at 22050 Hz) from
// notes and seeded noise: the same bytes on every run. The build runs it (writing only files whose
// bytes changed); `--check FOLDER` compares instead and fails when a committed sound differs.
//
//   generate-sounds FOLDER            write the sounds into FOLDER (assets/audio)
//   generate-sounds --check FOLDER    exit 1 if any sound in FOLDER is missing or differs
//
// Every loop is rendered on a circle: what rings past its end is added to its beginning, and its
// filtered noise runs round twice, so it repeats without a seam.
#include "GeneratedFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;

// A small seeded generator of its own, so the noise is the same with every standard library.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform() { return static_cast<double>(next() & 0xffffff) / static_cast<double>(0x1000000); } // 0..1
    double signedUnit() { return uniform() * 2.0 - 1.0; }

private:
    std::uint32_t state_;
};

// Samples of one sound, as doubles until written.
struct Buffer {
    std::vector<double> s;
    bool loop = false;

    Buffer(double seconds, bool looping) : s(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0), loop(looping) {}
    std::size_t size() const { return s.size(); }
    // Adds `v` at sample `i`: wrapped round a loop, dropped past the end of a one-shot sound.
    void add(long long i, double v) {
        const auto n = static_cast<long long>(s.size());
        if (loop) s[static_cast<std::size_t>(((i % n) + n) % n)] += v;
        else if (i >= 0 && i < n) s[static_cast<std::size_t>(i)] += v;
    }
};

long long sampleAt(double seconds) { return std::llround(seconds * rate); }

// An envelope: a linear attack, then e^(-decay t), and a short fade at `length`.
double envelope(double t, double attack, double decay, double length) {
    if (t < 0.0 || t >= length) return 0.0;
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double fall = std::exp(-decay * std::max(0.0, t - attack));
    const double tail = std::min(1.0, (length - t) / 0.005);
    return rise * fall * tail;
}

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Tonal voices of the music.

// A plucked string: a few harmonics that fade, the higher ones faster.
void pluck(Buffer& b, double at, double hz, double amp, double length, double decay = 4.0) {
    const long long start = sampleAt(at), n = sampleAt(length);
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (int h = 1; h <= 4; ++h)
            v += std::sin(2.0 * pi * hz * h * t) * envelope(t, 0.004, decay * (0.7 + 0.5 * h), length) / (h * h);
        b.add(start + i, amp * v);
    }
}

// A soft pad: three slightly detuned sines that swell in and fade out.
void pad(Buffer& b, double at, double hz, double amp, double length) {
    const long long start = sampleAt(at), n = sampleAt(length + 0.6);
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double rise = std::min(1.0, t / 0.35);
        const double fall = t > length ? std::max(0.0, 1.0 - (t - length) / 0.6) : 1.0;
        const double v = std::sin(2.0 * pi * hz * t) + 0.6 * std::sin(2.0 * pi * hz * 1.003 * t) +
                         0.6 * std::sin(2.0 * pi * hz * 0.997 * t) + 0.15 * std::sin(4.0 * pi * hz * t);
        b.add(start + i, amp * rise * fall * v / 2.35);
    }
}

// A round bass note.
void bass(Buffer& b, double at, double hz, double amp, double length) {
    const long long start = sampleAt(at), n = sampleAt(length);
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double v = std::sin(2.0 * pi * hz * t) + 0.25 * std::sin(4.0 * pi * hz * t);
        b.add(start + i, amp * envelope(t, 0.01, 2.0, length) * v);
    }
}

// A kick drum: a sine falling from 110 to 45 Hz.
void kick(Buffer& b, double at, double amp) {
    const long long start = sampleAt(at), n = sampleAt(0.25);
    double phase = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        phase += 2.0 * pi * (45.0 + 65.0 * std::exp(-t * 30.0)) / rate;
        b.add(start + i, amp * envelope(t, 0.002, 14.0, 0.25) * std::sin(phase));
    }
}

// Noise through a one-pole low-pass (`lowHz`) minus a one-pole low-pass (`highHz`): a band.
void bandNoise(Buffer& b, double at, double length, double amp, double attack, double decay, double highHz,
               double lowHz, Random& random) {
    const long long start = sampleAt(at), n = sampleAt(length);
    const double kLow = 1.0 - std::exp(-2.0 * pi * lowHz / rate);
    const double kHigh = highHz > 0.0 ? 1.0 - std::exp(-2.0 * pi * highHz / rate) : 0.0;
    double low = 0.0, high = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        low += kLow * (random.signedUnit() - low);
        high += kHigh * (low - high);
        b.add(start + i, amp * envelope(t, attack, decay, length) * (low - high));
    }
}

// A closed hi-hat.
void hat(Buffer& b, double at, double amp, Random& random) { bandNoise(b, at, 0.06, amp, 0.001, 60.0, 5000.0, 10000.0, random); }

// The pieces. A chord is its root (MIDI note) and two more notes above it.
struct Chord {
    int root, third, fifth;
};

// The menus' theme: D major at 84 beats a minute, eight bars of pad, bass, a plucked arpeggio and
// a slow tune over them.
Buffer menuTheme() {
    const double beat = 60.0 / 84.0, bar = 4 * beat;
    const Chord chords[8] = {{50, 54, 57}, {47, 50, 54}, {43, 47, 50}, {45, 49, 52},
                             {50, 54, 57}, {42, 45, 49}, {43, 47, 50}, {45, 49, 52}};
    // The tune: (beat from the start, MIDI note, beats long).
    const double tune[][3] = {{0, 74, 2},  {2, 76, 1},  {3, 78, 1},  {4, 78, 3},  {7, 76, 1},  {8, 74, 2},
                              {10, 71, 2}, {12, 73, 2}, {14, 76, 2}, {16, 78, 2}, {18, 81, 1}, {19, 78, 1},
                              {20, 78, 2}, {22, 73, 2}, {24, 74, 2}, {26, 71, 1}, {27, 74, 1}, {28, 76, 4}};
    Buffer b(8 * bar, true);
    for (int i = 0; i < 8; ++i) {
        const Chord& c = chords[i];
        const double at = i * bar;
        for (int note : {c.root + 12, c.third + 12, c.fifth + 12}) pad(b, at, noteHz(note), 0.10, bar);
        bass(b, at, noteHz(c.root - 12 + (c.root < 45 ? 12 : 0)), 0.30, 2 * beat);
        bass(b, at + 2 * beat, noteHz(c.fifth - 12 + (c.root < 45 ? 12 : 0)), 0.22, 2 * beat);
        const int arp[8] = {c.root + 24, c.third + 24, c.fifth + 24, c.third + 24,
                            c.root + 36, c.fifth + 24, c.third + 24, c.fifth + 24};
        for (int k = 0; k < 8; ++k) pluck(b, at + k * beat / 2, noteHz(arp[k]), 0.10, 0.9, 3.0);
    }
    for (const auto& n : tune) pluck(b, n[0] * beat, noteHz(static_cast<int>(n[1])), 0.22, n[2] * beat + 0.6, 1.6);
    return b;
}

// The levels' theme: A minor at 100 beats a minute, eight bars with a steady kick and hi-hat, a
// walking bass, a plucked arpeggio and a short tune.
Buffer levelTheme() {
    const double beat = 60.0 / 100.0, bar = 4 * beat;
    const Chord chords[8] = {{45, 48, 52}, {41, 45, 48}, {48, 52, 55}, {43, 47, 50},
                             {45, 48, 52}, {41, 45, 48}, {43, 47, 50}, {40, 44, 47}};
    const double tune[][3] = {{0, 76, 1.5},  {1.5, 74, 0.5}, {2, 72, 2},    {4, 69, 1.5},  {5.5, 72, 0.5},
                              {6, 72, 2},    {8, 79, 1.5},   {9.5, 76, 0.5}, {10, 74, 2},   {12, 74, 1.5},
                              {13.5, 71, 0.5}, {14, 74, 2},  {16, 76, 1.5}, {17.5, 74, 0.5}, {18, 72, 2},
                              {20, 69, 2},   {22, 72, 2},    {24, 71, 1},   {25, 72, 1},   {26, 74, 2},
                              {28, 71, 1},   {29, 68, 1},    {30, 71, 2}};
    Random random(27);
    Buffer b(8 * bar, true);
    for (int i = 0; i < 8; ++i) {
        const Chord& c = chords[i];
        const double at = i * bar;
        for (int note : {c.root + 12, c.third + 12, c.fifth + 12}) pad(b, at, noteHz(note), 0.06, bar);
        const int walk[4] = {c.root, c.root + 12, c.fifth, c.root + 12};
        for (int k = 0; k < 4; ++k) bass(b, at + k * beat, noteHz(walk[k] - 12), 0.30, beat * 0.9);
        const int arp[8] = {c.root + 24, c.fifth + 24, c.third + 36, c.fifth + 24,
                            c.root + 36, c.fifth + 24, c.third + 36, c.fifth + 24};
        for (int k = 0; k < 8; ++k) pluck(b, at + k * beat / 2, noteHz(arp[k]), 0.08, 0.5, 6.0);
        for (int k = 0; k < 4; ++k) {
            if (k % 2 == 0) kick(b, at + k * beat, 0.40);
            hat(b, at + k * beat + beat / 2, 0.10, random);
        }
    }
    for (const auto& n : tune) pluck(b, n[0] * beat, noteHz(static_cast<int>(n[1])), 0.20, n[2] * beat + 0.4, 2.2);
    return b;
}

// Footsteps. A surface's walking loop holds two steps in a second, its running loop two in 0.66 s;
// the first step comes at once, so a step is heard as the body sets off.
enum class Surface { Grass, Gravel, Wood, Metal };

void step(Buffer& b, double at, Surface surface, double weight, Random& random) {
    switch (surface) {
    case Surface::Grass:
        // A dull press into earth and the swish of blades.
        bandNoise(b, at, 0.16, 0.9 * weight, 0.012, 22.0, 80.0, 900.0, random);
        bandNoise(b, at + 0.01, 0.12, 0.30 * weight, 0.02, 30.0, 2500.0, 6000.0, random);
        break;
    case Surface::Gravel: {
        // A crunch: many short grains of stone over a soft thud.
        bandNoise(b, at, 0.10, 0.5 * weight, 0.004, 35.0, 60.0, 500.0, random);
        for (int g = 0; g < 28; ++g) {
            const double when = at + 0.14 * random.uniform() * random.uniform();
            bandNoise(b, when, 0.004 + 0.006 * random.uniform(), (0.25 + 0.35 * random.uniform()) * weight, 0.0005,
                      300.0, 1500.0, 7000.0, random);
        }
        break;
    }
    case Surface::Wood: {
        // A hollow knock on planks: a low body, the board's ring and the heel's click.
        const long long start = sampleAt(at), n = sampleAt(0.2);
        const double ring = 180.0 + 30.0 * random.uniform();
        for (long long i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double v = 0.7 * std::sin(2.0 * pi * 95.0 * t) * envelope(t, 0.003, 30.0, 0.2) +
                             0.35 * std::sin(2.0 * pi * ring * t) * envelope(t, 0.002, 22.0, 0.2) +
                             0.15 * std::sin(2.0 * pi * ring * 2.7 * t) * envelope(t, 0.001, 45.0, 0.2);
            b.add(start + i, weight * v);
        }
        bandNoise(b, at, 0.03, 0.35 * weight, 0.0005, 120.0, 600.0, 3000.0, random);
        break;
    }
    case Surface::Metal: {
        // A clank on a metal floor: inharmonic partials that ring on.
        const long long start = sampleAt(at), n = sampleAt(0.35);
        const double base = 420.0 + 40.0 * random.uniform();
        const double partials[4][3] = {{1.0, 0.35, 14.0}, {2.41, 0.22, 18.0}, {3.93, 0.14, 24.0}, {5.8, 0.08, 30.0}};
        for (long long i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            double v = 0.0;
            for (const auto& p : partials) v += p[1] * std::sin(2.0 * pi * base * p[0] * t) * envelope(t, 0.001, p[2], 0.35);
            b.add(start + i, weight * v);
        }
        bandNoise(b, at, 0.05, 0.45 * weight, 0.0005, 60.0, 120.0, 1200.0, random);
        break;
    }
    }
}

Buffer footsteps(Surface surface, bool running, std::uint32_t seed) {
    Random random(seed);
    const double cycle = running ? 0.66 : 1.0;
    Buffer b(cycle, true);
    const double weight = running ? 1.0 : 0.8;
    step(b, 0.01, surface, weight, random);
    step(b, 0.01 + cycle / 2, surface, weight * 0.92, random);
    return b;
}

// The jeep's engine at idle, one second long: a four-cylinder's firing (36 pulses a second, whole
// numbers of cycles in the loop) with a rumble of filtered noise that rises and falls with each pulse.
// The vehicle's engine sound raises its pitch with speed.
Buffer jeepEngine() {
    Buffer b(1.0, true);
    const double firing = 36.0;
    const double harmonics[6] = {1.0, 0.55, 0.42, 0.22, 0.15, 0.08};
    Random random(5);
    const std::size_t n = b.size();
    // Circular low-passed noise: round twice so its end runs into its start.
    std::vector<double> rumble(n, 0.0);
    std::vector<double> raw(n);
    for (double& r : raw) r = random.signedUnit();
    const double k = 1.0 - std::exp(-2.0 * pi * 400.0 / rate);
    double low = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            low += k * (raw[i] - low);
            rumble[i] = low;
        }
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        for (int h = 0; h < 6; ++h) v += harmonics[h] * std::sin(2.0 * pi * firing * (h + 1) * t + h * 0.7);
        // Each firing: a pulse of pressure that the noise rides on. The half-speed term is the
        // unevenness of a real engine (every second pulse a little stronger).
        const double pulse = 0.5 + 0.5 * std::cos(2.0 * pi * firing * t);
        const double uneven = 1.0 + 0.12 * std::sin(2.0 * pi * firing / 2.0 * t);
        b.s[i] = uneven * (0.55 * v / 2.4 + 1.6 * rumble[i] * pulse * pulse);
    }
    return b;
}

// Ambient loops: wind that swells and settles (its swells whole cycles of the loop) and, for the
// meadow, birds calling now and then.
void wind(Buffer& b, double amp, double gusts, Random& random) {
    const std::size_t n = b.size();
    std::vector<double> raw(n);
    for (double& r : raw) r = random.signedUnit();
    const double length = static_cast<double>(n) / rate;
    const double kLow = 1.0 - std::exp(-2.0 * pi * 350.0 / rate), kBody = 1.0 - std::exp(-2.0 * pi * 60.0 / rate);
    double low = 0.0, body = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            low += kLow * (raw[i] - low);
            body += kBody * (low - body);
            if (pass == 0) continue;
            const double t = static_cast<double>(i) / rate;
            const double swell = 1.0 + gusts * (0.6 * std::sin(2.0 * pi * 2.0 * t / length) +
                                                0.4 * std::sin(2.0 * pi * 3.0 * t / length + 1.3));
            b.s[i] += amp * swell * (low - 0.5 * body) * 6.0;
        }
}

// A bird's call: a few chirps, each a whistle sweeping up or down.
void birdCall(Buffer& b, double at, Random& random) {
    const int chirps = 2 + static_cast<int>(random.uniform() * 4.0);
    const double base = 2600.0 + 1600.0 * random.uniform();
    const double sweep = (random.uniform() < 0.5 ? -1.0 : 1.0) * (400.0 + 900.0 * random.uniform());
    const double gap = 0.09 + 0.07 * random.uniform();
    const double amp = 0.10 + 0.08 * random.uniform();
    for (int c = 0; c < chirps; ++c) {
        const double length = 0.045 + 0.04 * random.uniform();
        const long long start = sampleAt(at + c * gap), n = sampleAt(length);
        double phase = 0.0;
        for (long long i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double hz = base + sweep * (t / length) + 120.0 * std::sin(2.0 * pi * 28.0 * t);
            phase += 2.0 * pi * hz / rate;
            const double shape = std::sin(pi * t / length);
            b.add(start + i, amp * shape * shape * std::sin(phase));
        }
    }
}

// Sixteen seconds of wind (its strength and how much it gusts) with a bird's call every
// `firstCall`, then `callGap` to `callGap` + `callSpread` seconds.
struct Ambience {
    std::uint32_t seed;
    double windAmp, gusts, firstCall, callGap, callSpread;
};

Buffer ambience(const Ambience& a) {
    Random random(a.seed);
    Buffer b(16.0, true);
    wind(b, a.windAmp, a.gusts, random);
    for (double at = a.firstCall; at < 16.0; at += a.callGap + a.callSpread * random.uniform()) birdCall(b, at, random);
    return b;
}

// Dusk: a light wind and crickets, each chirp three quick pulses of a high whistle.
Buffer duskAmbience() {
    Random random(13);
    Buffer b(16.0, true);
    wind(b, 0.07, 0.3, random);
    for (int cricket = 0; cricket < 2; ++cricket) {
        const double hz = 4300.0 + 500.0 * cricket;
        for (double at = 0.2 + 0.3 * cricket; at < 16.0; at += 0.55 + 0.35 * random.uniform()) {
            const double amp = 0.05 + 0.03 * random.uniform();
            for (int pulse = 0; pulse < 3; ++pulse) {
                const long long start = sampleAt(at + pulse * 0.03), n = sampleAt(0.016);
                for (long long i = 0; i < n; ++i) {
                    const double t = static_cast<double>(i) / rate;
                    const double shape = std::sin(pi * t / 0.016);
                    b.add(start + i, amp * shape * std::sin(2.0 * pi * hz * (at + pulse * 0.03 + t)));
                }
            }
        }
    }
    return b;
}

// 16-bit PCM, mono, scaled so that the loudest sample is at `peak` of full scale.
std::vector<std::uint8_t> wav(const Buffer& b, double peak) {
    double loudest = 1e-9;
    for (double v : b.s) loudest = std::max(loudest, std::abs(v));
    const double scale = peak / loudest;
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto dataBytes = static_cast<std::uint32_t>(b.size() * 2);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (double v : b.s) {
        const long q = std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<tools::GeneratedFile> files;
    files.emplace_back("music/MenuTheme.wav", wav(menuTheme(), 0.8));
    files.emplace_back("music/LevelTheme.wav", wav(levelTheme(), 0.8));
    const std::pair<Surface, const char*> surfaces[] = {
        {Surface::Grass, "Grass"}, {Surface::Gravel, "Gravel"}, {Surface::Wood, "Wood"}, {Surface::Metal, "Metal"}};
    std::uint32_t seed = 100;
    for (const auto& [surface, name] : surfaces) {
        files.emplace_back(std::string("footsteps/") + name + "Walk.wav", wav(footsteps(surface, false, seed++), 0.6));
        files.emplace_back(std::string("footsteps/") + name + "Run.wav", wav(footsteps(surface, true, seed++), 0.7));
    }
    files.emplace_back("vehicle/JeepEngine.wav", wav(jeepEngine(), 0.7));
    files.emplace_back("ambience/Meadow.wav", wav(ambience({11, 0.10, 0.35, 0.4, 0.9, 2.2}), 0.5)); // birds all round
    files.emplace_back("ambience/Dusk.wav", wav(duskAmbience(), 0.4));
    files.emplace_back("ambience/Ridge.wav", wav(ambience({12, 0.16, 0.6, 2.0, 5.0, 3.0}), 0.5));   // wind, a bird now and then
    return tools::writeGeneratedFiles(argc, argv, "tools/audio/GenerateSounds.cpp", files);
}
