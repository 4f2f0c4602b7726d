/*
 * Builds audio clips from WAV bytes, from YAML declarations or directly from code. The YAML path
 * checks everything first and then hands over to the silent, tone or note builder; the tone and
 * note builders themselves start from a silent clip, which fixes the name, length and frame count.
 * WAV data and mixed notes end up as stored float samples, while a tone keeps only its frequency
 * and volume and is computed on demand. Playback code can read all of them through one sample
 * lookup.
 */
#include "engine/audio/AudioClip.h"

#include "engine/data/FieldTypes.h"
#include "engine/data/LoadContext.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr float twoPi = 6.28318530717958647692f;

// WAV numbers are little-endian. Putting them together byte by byte works at an unaligned address
// and on any host: the bytes 0x44 0xAC give 0xAC44, which is 44100.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, since a high byte shifted by 24 as a
    // signed int could reach the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tagIs(const std::uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

// Notes are mixed into samples as the clip loads, so a declaration bounds what it asks for: a
// clip of notes is a sound effect or a loop (music comes as WAV), and its notes sound at most
// so long in all, each counted up to the clip's end.
constexpr float maxClipLength = 3600.0f;  // seconds, any declared clip
constexpr float maxNotesLength = 120.0f;  // seconds, a clip of notes
// Caps the mixing work as well as the sound: 300 seconds at 44100 Hz is about 13.2 million passes
// through the synthesis loop, however many notes overlap.
constexpr double maxNotesSounding = 300.0; // seconds, the notes of one clip together

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatExtensible = 0xFFFE;

// Reads `notes:` of a clip declaration; false (with the problems reported) when any is wrong.
bool readNotes(const YamlNode& value, std::vector<AudioClip::Note>& notes, LoadContext& ctx) {
    using Note = AudioClip::Note;
    if (!value.isSequence()) {
        ctx.error(value, "'notes' is a list of notes, each a map with 'length' and optionally 'at', 'wave', "
                         "'frequency', 'volume', 'decay' and 'lowpass'");
        return false;
    }
    // `ctx` may already hold errors from elsewhere, so success means that the count has not grown,
    // not that it is zero.
    const std::size_t errorsBefore = ctx.errors().size();
    for (const auto& n : value) {
        if (!n.isMap()) {
            ctx.error(n, "a note is a map with 'length' and optionally 'at', 'wave', 'frequency', 'volume', 'decay', 'lowpass'");
            continue;
        }
        Note note;
        // Tells a missing 'length' from one written as 0, which is within the accepted range.
        bool sawLength = false;
        for (const auto& f : n) {
            const std::string k = f.first.scalar();
            const YamlNode& v = f.second;
            // Reads one numeric field and checks its range, both ends included. The test is
            // written as "not inside" so that NaN, for which every comparison is false, is refused
            // too.
            const auto number = [&](float& out, const char* what, float min, float max) {
                if (fields::readFloat(v, out, ctx, what) && !(out >= min && out <= max))
                    ctx.error(v, "the note's '" + k + "' must be from " + std::to_string(min) + " to " + std::to_string(max));
            };
            if (k == "at") number(note.at, "a time in seconds", 0.0f, 3600.0f);
            else if (k == "length") { sawLength = true; number(note.length, "a length in seconds", 0.0f, 3600.0f); }
            else if (k == "frequency") number(note.frequency, "a frequency in hertz", 1.0f, 24000.0f);
            else if (k == "volume") number(note.volume, "a volume from 0 to 1", 0.0f, 1.0f);
            else if (k == "decay") number(note.decay, "a decay per second", 0.0f, 10000.0f);
            else if (k == "lowpass") number(note.lowpass, "a cut-off in hertz", 0.0f, 24000.0f);
            else if (k == "wave") {
                const std::string w = v.isScalar() ? v.scalar() : std::string();
                if (w == "sine") note.wave = Note::Wave::Sine;
                else if (w == "square") note.wave = Note::Wave::Square;
                else if (w == "triangle") note.wave = Note::Wave::Triangle;
                else if (w == "noise") note.wave = Note::Wave::Noise;
                else ctx.error(v, "a note's wave is sine, square, triangle or noise");
            } else {
                ctx.error(f.first, "unknown field '" + k + "' of a note (expected at, length, wave, frequency, volume, decay, lowpass)");
            }
        }
        if (!sawLength) ctx.error(n, "a note needs a 'length' in seconds");
        // A note with problems is still added, but its errors make this function return false, and
        // the caller then builds no clip from the list.
        notes.push_back(note);
    }
    return ctx.errors().size() == errorsBefore;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::silent(std::string name, float length) {
    // The constructor is private, so std::make_shared could not call it; plain `new` inside a
    // member can.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->setName(std::move(name));
    // The comparison also turns a negative or NaN length into 0, so the frame count below is never
    // negative.
    clip->length_ = length > 0.0f ? length : 0.0f;
    // A length of 0.25 s gives 11025 frames. The product is taken in double because a float cannot
    // hold every frame number of a long clip.
    clip->frames_ = static_cast<std::int64_t>(std::llround(static_cast<double>(clip->length_) * toneSampleRate));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, float length, float frequency, float volume) {
    std::shared_ptr<AudioClip> clip = silent(std::move(name), length);
    clip->toneFrequency_ = frequency > 0.0f ? frequency : 0.0f;
    // Without a positive frequency the volume becomes 0 as well, so such a clip counts as silent
    // in hasSamples() and sample().
    clip->toneVolume_ = clip->toneFrequency_ > 0.0f ? std::fmin(std::fmax(volume, 0.0f), 1.0f) : 0.0f;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::synthesized(std::string name, float length, const std::vector<Note>& notes) {
    std::shared_ptr<AudioClip> clip = silent(std::move(name), length);
    // All frames exist as zeros before mixing, so gaps between notes are silent and the loop below
    // can add to any frame within the clip.
    clip->samples_.assign(static_cast<std::size_t>(clip->frames_), 0.0f);
    constexpr double ramp = 0.002; // seconds
    for (std::size_t n = 0; n < notes.size(); ++n) {
        const Note& note = notes[n];
        const auto first = static_cast<std::int64_t>(std::llround(static_cast<double>(note.at) * toneSampleRate));
        const auto count = static_cast<std::int64_t>(std::llround(static_cast<double>(note.length) * toneSampleRate));
        // The seed depends only on the note's index: the clip comes out the same each time, yet
        // two noise notes get different sequences instead of doubling each other.
        std::uint32_t noise = 0x9E3779B9u ^ static_cast<std::uint32_t>(n * 2654435761u);
        // One-pole low-pass: y += a * (x - y).
        const double a = note.lowpass > 0.0f ? 1.0 - std::exp(-twoPi * note.lowpass / toneSampleRate) : 1.0;
        // The filter starts at rest for each note, so nothing carries over from the one before.
        // With no low-pass `a` is 1 and the wave passes unchanged; a cut-off of 3000 Hz gives
        // about 0.35, so each frame closes roughly a third of the gap to the input.
        double filtered = 0.0;
        // A note that runs past the clip's end is cut there, which also keeps the index below
        // inside `samples_`.
        for (std::int64_t i = 0; i < count && first + i < clip->frames_; ++i) {
            // Notes made in code may start before the clip. Their early frames are dropped, and
            // the rest keeps its place in the wave and envelope because `i` still counts from the
            // note's own start.
            if (first + i < 0) continue;
            const double t = static_cast<double>(i) / toneSampleRate;
            // The position within one cycle, from 0 up to but not including 1. At 441 Hz a cycle
            // lasts 100 frames, so frame 25 has phase 0.25: the sine is at 1, the square at 1 and
            // the triangle at 0, on its way down from 1.
            const double phase = std::fmod(static_cast<double>(note.frequency) * t, 1.0);
            double x = 0.0;
            switch (note.wave) {
            case Note::Wave::Sine: x = std::sin(twoPi * phase); break;
            case Note::Wave::Square: x = phase < 0.5 ? 1.0 : -1.0; break;
            case Note::Wave::Triangle: x = 4.0 * std::abs(phase - 0.5) - 1.0; break;
            case Note::Wave::Noise:
                // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The top 24
                // bits are then scaled to 0..2 and shifted to -1..1, with 1 itself excluded.
                noise = noise * 1664525u + 1013904223u;
                x = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
                break;
            }
            filtered += a * (x - filtered);
            // The smallest of full level, rise and fall wins. The ramp is about 88 frames long,
            // and a note shorter than two ramps never reaches full level: one of 2 ms peaks at
            // half.
            const double edge = std::min({1.0, t / ramp, (static_cast<double>(count - i) / toneSampleRate) / ramp});
            const double envelope = edge * std::exp(-static_cast<double>(note.decay) * t);
            clip->samples_[static_cast<std::size_t>(first + i)] += static_cast<float>(note.volume * envelope * filtered);
        }
    }
    // Clamping waits until all notes are summed, so their order hardly matters. Levels of 0.8, 0.6
    // and -0.5 on one frame give 0.9; clamping after each note would give 0.5.
    for (float& v : clip->samples_) v = std::fmax(-1.0f, std::fmin(1.0f, v));
    return clip;
}

float AudioClip::sample(std::int64_t frame, int channel) const {
    // Everything outside the clip reads as silence, and the indexing below depends on this check.
    if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
    // Channels alternate within a frame: in a stereo clip, frame 3 of channel 1 is element 7.
    if (!samples_.empty()) return samples_[static_cast<std::size_t>(frame * channels_ + channel)];
    if (toneVolume_ <= 0.0f) return 0.0f;
    // The phase from the frame index, so a tone sounds the same wherever playback starts.
    const double t = static_cast<double>(frame) / sampleRate_;
    return toneVolume_ * static_cast<float>(std::sin(twoPi * toneFrequency_ * t));
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string& error) {
    // The size check comes first because the tags are read up to byte 11. The length stored in the
    // RIFF header is not used; the span's own size sets the limits.
    if (bytes.size() < 12 || !tagIs(bytes.data(), "RIFF") || !tagIs(bytes.data() + 8, "WAVE")) {
        error = "not a WAV file (it does not start with a RIFF/WAVE header)";
        return nullptr;
    }
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t sampleRate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t at = 12;
    // Each chunk is a four-letter tag, a 32-bit size and then its body. Chunks with other tags are
    // stepped over.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = u32(chunk + 4);
        const std::size_t body = at + 8;
        // The loop condition guarantees that `body` is within the file, so the subtraction cannot
        // wrap; adding `size` to `body` instead could overflow where size_t has 32 bits.
        if (size > bytes.size() - body) {
            error = "the '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                    "' chunk runs past the end of the file (is the file truncated?)";
            return nullptr;
        }
        if (tagIs(chunk, "fmt ")) {
            // The fields read below end at byte 15, so 16 bytes are the least that can be read.
            if (size < 16) {
                error = "the 'fmt ' chunk is too short";
                return nullptr;
            }
            const std::uint8_t* f = bytes.data() + body;
            format = u16(f);
            channels = u16(f + 2);
            sampleRate = u32(f + 4);
            blockAlign = u16(f + 12);
            bits = u16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format code at the start of its sub-format GUID.
            if (format == formatExtensible && size >= 26) format = u16(f + 24);
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            // Only the place is noted here. Decoding waits until the loop is done, so 'data' may
            // also come before 'fmt '.
            data = bytes.data() + body;
            dataSize = size;
        }
        at = body + size + (size & 1); // chunks are padded to an even size
    }

    if (!haveFormat) {
        error = "the file has no 'fmt ' chunk";
        return nullptr;
    }
    if (format != formatPcm) {
        error = "only PCM WAV files can be read (this one has format code " + std::to_string(format) + ")";
        return nullptr;
    }
    if (bits != 16) {
        error = "only 16-bit samples can be read (this file has " + std::to_string(bits) + "-bit samples)";
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        error = "only mono and stereo files can be read (this one has " + std::to_string(channels) + " channels)";
        return nullptr;
    }
    if (sampleRate < 1000 || sampleRate > 384000) {
        error = "the sample rate " + std::to_string(sampleRate) + " Hz is not usable";
        return nullptr;
    }
    // With one or two channels this leaves a block size of 2 or 4, so the division below cannot be
    // by zero.
    if (blockAlign != channels * 2) {
        error = "the block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channel(s) of 16-bit samples";
        return nullptr;
    }
    if (!data) {
        error = "the file has no 'data' chunk";
        return nullptr;
    }
    // With 4-byte stereo frames, 4003 bytes give 1000 frames.
    const std::size_t frames = dataSize / blockAlign; // a trailing partial frame is dropped
    if (frames == 0) {
        error = "the file holds no samples";
        return nullptr;
    }

    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->setName(std::move(name));
    clip->sampleRate_ = static_cast<int>(sampleRate);
    clip->channels_ = channels;
    clip->frames_ = static_cast<std::int64_t>(frames);
    // The length follows from the whole frames kept: 22050 frames at 44100 Hz last 0.5 s.
    clip->length_ = static_cast<float>(static_cast<double>(frames) / sampleRate);
    clip->samples_.resize(frames * channels);
    for (std::size_t i = 0; i < clip->samples_.size(); ++i)
        clip->samples_[i] = static_cast<float>(static_cast<std::int16_t>(u16(data + i * 2))) / 32768.0f;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromWavFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open '" + file.string() + "'";
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = fromWav(bytes, file.stem().string(), error);
    // fromWav sees only bytes, so the path is put in front of its message here.
    if (!clip) error = "'" + file.string() + "': " + error;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromYaml(const YamlNode& root, std::string defaultName, LoadContext& ctx) {
    if (!root.isMap()) {
        ctx.error(root, "an audio clip is a map with 'length' (seconds) and optionally 'tone' or 'notes', and 'name'");
        return nullptr;
    }
    // Problems are collected instead of stopping at the first, so one load reports them all; the
    // comparison near the end decides whether a clip is made.
    const std::size_t errorsBefore = ctx.errors().size();
    std::string name = std::move(defaultName);
    float length = 0.0f, frequency = 0.0f, volume = 1.0f;
    bool sawLength = false, haveTone = false, haveNotes = false;
    std::vector<Note> notes;

    for (const auto& entry : root) {
        const std::string key = entry.first.scalar();
        const YamlNode& value = entry.second;
        if (key == "name") {
            if (!value.isScalar()) ctx.error(value, "'name' of an audio clip is a text");
            else name = value.scalar();
        } else if (key == "length") {
            sawLength = true;
            if (fields::readFloat(value, length, ctx, "a length in seconds") &&
                !(length > 0.0f && length <= maxClipLength))
                ctx.error(value, "the length of an audio clip must be more than 0 seconds and at most 3600 seconds");
        } else if (key == "tone") {
            if (!value.isMap()) {
                ctx.error(value, "'tone' is a map with 'frequency' (hertz) and optionally 'volume' (0..1)");
                continue;
            }
            bool haveFrequency = false;
            for (const auto& t : value) {
                const std::string k = t.first.scalar();
                if (k == "frequency") {
                    haveFrequency = fields::readFloat(t.second, frequency, ctx, "a frequency in hertz");
                    if (haveFrequency && !(frequency > 0.0f && frequency <= 24000.0f))
                        ctx.error(t.second, "the tone frequency must be between 0 and 24000 hertz");
                } else if (k == "volume") {
                    if (fields::readFloat(t.second, volume, ctx, "a volume from 0 to 1") &&
                        !(volume >= 0.0f && volume <= 1.0f))
                        ctx.error(t.second, "the tone volume must be from 0 to 1");
                } else {
                    ctx.error(t.first, "unknown field '" + k + "' of a tone (expected frequency, volume)");
                }
            }
            if (!haveFrequency) ctx.error(value, "a tone needs a 'frequency' in hertz");
            haveTone = true;
        } else if (key == "notes") {
            // A faulty list leaves this false, which skips the checks on notes below; its reported
            // errors already rule the clip out.
            haveNotes = readNotes(value, notes, ctx);
        } else {
            ctx.error(entry.first, "unknown field '" + key + "' of an audio clip (expected name, length, tone, notes)");
        }
    }
    if (!sawLength) ctx.error(root, "an audio clip needs a 'length' in seconds");
    if (haveTone && haveNotes) ctx.error(root, "an audio clip has either a 'tone' or 'notes', not both");
    if (haveNotes && sawLength && length > maxNotesLength)
        ctx.error(root, "a clip made of notes is at most 120 seconds long (longer sounds are WAV files)");
    // Counts only what falls inside the clip: in a clip of 2 s, a 1 s note at 1.5 adds 0.5, and
    // one at 3 adds 0 rather than a negative amount.
    if (haveNotes && sawLength) {
        double sounding = 0.0;
        for (const Note& note : notes)
            sounding += std::max(0.0, std::min(static_cast<double>(note.length), static_cast<double>(length) - note.at));
        if (sounding > maxNotesSounding)
            ctx.error(root, "the notes of a clip sound for at most 300 seconds in all (these sound for " +
                                std::to_string(static_cast<long long>(sounding)) + ")");
    }
    // The builders below check no limits of their own, so no declaration with errors may get past
    // this point.
    if (ctx.errors().size() != errorsBefore) return nullptr;
    if (haveNotes) return synthesized(std::move(name), length, notes);
    return haveTone ? tone(std::move(name), length, frequency, volume) : silent(std::move(name), length);
}

} // namespace engine
