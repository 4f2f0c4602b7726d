/*
 * Checks how audio clips come into being: synthesised from a YAML declaration of a tone or notes,
 * or decoded from 16-bit WAV data. Most tests write a file into an asset folder and load it
 * through the asset database, so naming, error positions and caching are covered too; the WAV
 * tests mainly pass bytes built in memory straight to the decoder. The last test follows a clip
 * from its file through a scene into a playing source.
 */
#include "support/AssetFolderFixture.h"

#include "engine/Register.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using ::testing::HasSubstr;

namespace {

class AudioClipTest : public testing_support::AssetFolderFixture {
protected:
    AudioClipTest() : AssetFolderFixture({"audio", "scenes"}) {}
    void SetUp() override {
        AssetFolderFixture::SetUp();
        registerAudioTypes(TypeRegistry::instance());
    }
    // Writes the file and loads it in one step, so each call replaces what was stored under that
    // name. Error texts are appended to the given string, one per line; without a string they are
    // dropped and a failure shows only as a null clip.
    std::shared_ptr<const AudioClip> load(const std::string& file, const std::string& text, std::string* errors = nullptr) {
        write("audio/" + file, text);
        LoadContext ctx(file, db.get());
        auto clip = db->load<AudioClip>("audio/" + file, ctx);
        if (errors)
            for (const auto& e : ctx.errors()) *errors += e.text() + "\n";
        return clip;
    }
};

// A WAV file in memory: a RIFF header, a format chunk and a data chunk of 16-bit samples.
std::string wav(std::uint16_t channels, const std::vector<std::int16_t>& samples, std::uint16_t bits = 16,
                std::uint16_t format = 1) {
    std::string out;
    // WAV numbers are little-endian, so the low byte goes first and, for 32 bits, the low half.
    auto put16 = [&](std::uint16_t v) { out += char(v & 0xff), out += char(v >> 8); };
    auto put32 = [&](std::uint32_t v) { put16(v & 0xffff), put16(v >> 16); };
    // Samples are written as two bytes each whatever `bits` says, so passing 8 changes the header
    // but not the data.
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size counts everything after itself: 4 for "WAVE", 8 + 16 for the format chunk, 8
    // for the data chunk's header, then the samples. Four mono samples give 44, in a file of 52
    // bytes.
    put32(4 + 8 + 16 + 8 + dataSize);
    out += "WAVEfmt ";
    put32(16);
    put16(format);
    put16(channels);
    put32(8000);
    // Bytes per second, then bytes per frame: 16000 and 2 for 16-bit mono.
    put32(8000u * channels * bits / 8);
    put16(static_cast<std::uint16_t>(channels * bits / 8));
    put16(bits);
    out += "data";
    put32(dataSize);
    for (std::int16_t s : samples) put16(static_cast<std::uint16_t>(s));
    return out;
}

// The span only views the string. A temporary may be passed when the span is used within the same
// full expression, as in the calls to fromWav here.
std::span<const std::uint8_t> bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST_F(AudioClipTest, ADeclaredToneClipHasItsLengthAndItsSound) {
    auto clip = load("Beep.yaml", "length: 1.5\ntone: { frequency: 1000, volume: 0.5 }\n");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Beep");
    EXPECT_EQ(clip->assetPath(), "audio/Beep.yaml");
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);
    // 1.5 seconds at 44100 frames per second.
    EXPECT_EQ(clip->frameCount(), 66150);
    EXPECT_TRUE(clip->hasSamples());
    // A quarter period in, the sine is at its peak.
    EXPECT_NEAR(clip->sample(AudioClip::toneSampleRate / 4000, 0), 0.5f, 1e-3f);
    // The frame count is one past the last frame, and reading there gives silence.
    EXPECT_FLOAT_EQ(clip->sample(clip->frameCount(), 0), 0.0f);

    // With neither tone nor notes the clip has a length but no samples. A declared name takes the
    // place of the file's name.
    auto quiet = load("Gap.yaml", "name: Silence\nlength: 2\n");
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->name(), "Silence");
    EXPECT_FLOAT_EQ(quiet->length(), 2.0f);
    EXPECT_FALSE(quiet->hasSamples());
}

TEST_F(AudioClipTest, BadDeclarationsAreRefusedWithWhereAndWhy) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Positions in the messages are line:column of the offending part, so "1:9" is the value after
    // "length: " and "2:1" the start of an unknown key. The last case fits its 100 second clip,
    // but its four overlapping notes of 90 seconds add up to 360, which is over the limit of 300.
    const Case cases[] = {
        {"tone: { frequency: 440 }\n", "needs a 'length' in seconds"},
        {"length: -1\n", "1:9: the length of an audio clip must be more than 0 seconds"},
        {"length: soon\n", "1:9"},
        {"length: 1\nvolume: 2\n", "2:1: unknown field 'volume' of an audio clip (expected name, length, tone, notes)"},
        {"length: 1\nnotes: [{ at: 0 }]\n", "2:9: a note needs a 'length' in seconds"},
        {"length: 1\nnotes: [{ length: 0.1, wave: saw }]\n", "2:30: a note's wave is sine, square, triangle or noise"},
        {"length: 1\nnotes: [{ length: 0.1, volume: 2 }]\n", "the note's 'volume' must be from"},
        {"length: 1\nnotes: [{ length: 0.1, pitch: 2 }]\n", "unknown field 'pitch' of a note"},
        {"length: 1\nnotes: { length: 0.1 }\n", "'notes' is a list of notes"},
        {"length: 1\ntone: { frequency: 440 }\nnotes: [{ length: 0.1 }]\n", "either a 'tone' or 'notes', not both"},
        {"length: 1\ntone: { volume: 0.2 }\n", "a tone needs a 'frequency'"},
        {"length: 1\ntone: { frequency: 440, volume: 3 }\n", "the tone volume must be from 0 to 1"},
        {"- 1\n- 2\n", "an audio clip is a map"},
        // Notes are mixed as the clip loads: a declaration may not ask for gigabytes or minutes of work.
        {"length: 1e30\n", "1:9: the length of an audio clip must be more than 0 seconds and at most 3600 seconds"},
        {"length: 1000\nnotes: [{ length: 0.1 }]\n", "a clip made of notes is at most 120 seconds long"},
        {"length: 100\nnotes: [{ length: 90 }, { length: 90 }, { length: 90 }, { at: 10, length: 90 }]\n",
         "the notes of a clip sound for at most 300 seconds in all (these sound for 360)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string errors;
        EXPECT_FALSE(load("Bad.yaml", c.text, &errors));
        EXPECT_THAT(errors, HasSubstr(c.message));
        // Every case uses the same path, so a cached entry must not answer for the next text.
        db->clearCache();
    }
}

TEST_F(AudioClipTest, DeclaredNotesSoundAtTheirTimesTheSameOnEveryLoad) {
    const char* text = "length: 0.5\nnotes:\n"
                       "  - { at: 0, length: 0.1, wave: noise, volume: 0.5, lowpass: 2000 }\n"
                       "  - { at: 0.3, length: 0.1, wave: square, frequency: 1000, volume: 0.25, decay: 5 }\n";
    auto clip = load("Beeps.yaml", text);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->hasSamples());
    EXPECT_NEAR(clip->length(), 0.5f, 1e-6);
    // Loudest absolute sample between two times in seconds, the end excluded. The windows below
    // keep 0.01 s away from most note edges, where the sound is still rising or falling.
    const auto peak = [&](double from, double to) {
        float m = 0.0f;
        for (auto f = std::int64_t(from * 44100); f < std::int64_t(to * 44100); ++f) m = std::max(m, std::abs(clip->sample(f, 0)));
        return m;
    };
    // Filtered noise has no exact peak to expect, so this only asks that it is audible.
    EXPECT_GT(peak(0.01, 0.09), 0.05f);
    EXPECT_EQ(peak(0.11, 0.29), 0.0f); // silence between the notes
    // A square wave's peak follows its envelope, which is highest at the start of the window. That
    // is 0.01 s into the note, so the expected value is 0.25 * exp(-0.05), about 0.238.
    EXPECT_NEAR(peak(0.31, 0.39), 0.25f * std::exp(-5.0f * 0.01f), 0.02f);
    EXPECT_EQ(peak(0.41, 0.5), 0.0f);
    // No click: each note starts from silence.
    EXPECT_LT(std::abs(clip->sample(std::int64_t(0.3 * 44100), 0)), 0.01f);
    // Without this the second load could return the clip already made instead of mixing the notes
    // again.
    db->clearCache();
    auto again = load("Beeps.yaml", text);
    ASSERT_TRUE(again);
    // Compared without a tolerance, so the noise has to come out identical each time.
    EXPECT_TRUE(std::equal(clip->samples().begin(), clip->samples().end(), again->samples().begin()));
}

TEST_F(AudioClipTest, A16BitWavGivesItsSamplesAndLength) {
    std::string error;
    auto mono = AudioClip::fromWav(bytes(wav(1, {0, 16384, -32768, 32767})), "Mono", error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->frameCount(), 4);
    EXPECT_EQ(mono->frequency(), 8000);
    EXPECT_FLOAT_EQ(mono->length(), 4.0f / 8000.0f);
    // Samples are scaled by 1/32768: 16384 becomes 0.5 and -32768 becomes exactly -1.
    EXPECT_FLOAT_EQ(mono->sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(mono->sample(2, 0), -1.0f);

    auto stereo = AudioClip::fromWav(bytes(wav(2, {100, -100, 200, -200})), "Stereo", error);
    ASSERT_TRUE(stereo) << error;
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frameCount(), 2);
    // Stereo samples are interleaved, so frame 1 of channel 1 is the fourth value, -200.
    EXPECT_FLOAT_EQ(stereo->sample(1, 1), -200.0f / 32768.0f);

    // Through the asset folder, named after the file.
    auto loaded = load("Click.wav", wav(1, std::vector<std::int16_t>(800, 1000)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), "Click");
    // 800 samples at 8000 per second.
    EXPECT_FLOAT_EQ(loaded->length(), 0.1f);
}

TEST_F(AudioClipTest, FilesThatAreNot16BitPcmWavAreRefusedWithAReason) {
    const std::string good = wav(1, {1, 2, 3, 4});
    // Three bytes short: the data chunk still declares 8 bytes but only 5 follow.
    std::string truncated = good.substr(0, good.size() - 3);
    std::string noData = good.substr(0, 36); // the header and the format chunk only
    std::string fiveChannels = wav(1, {1, 2});
    // Byte 22 is the low byte of the channel count in the format chunk.
    fiveChannels[22] = 5;
    const std::pair<std::string, const char*> cases[] = {
        {"ID3 not a wav at all", "not a WAV file"},
        {wav(1, {1, 2}, 8), "only 16-bit samples"},
        {wav(1, {1, 2}, 16, 3), "only PCM WAV files can be read (this one has format code 3)"},
        {fiveChannels, "only mono and stereo"},
        {truncated, "runs past the end of the file"},
        {noData, "no 'data' chunk"},
        {wav(1, {}), "holds no samples"},
    };
    for (const auto& [file, message] : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::fromWav(bytes(file), "Bad", error));
        EXPECT_THAT(error, HasSubstr(message));
    }
    // The same failure through the asset database must also name the file.
    std::string errors;
    EXPECT_FALSE(load("Broken.wav", truncated, &errors));
    EXPECT_THAT(errors, HasSubstr("Broken.wav': the 'data' chunk runs past the end"));
}

TEST_F(AudioClipTest, ASourceAuthoredInASceneTakesItsClipAssetAndPlaysOnAwake) {
    // The fixture registers only the audio types, and a scene needs the rest as well.
    registerEngineTypes(TypeRegistry::instance());
    write("audio/Hum.yaml", "length: 2\ntone: { frequency: 110 }\n");
    runScene(R"(
objects:
  - name: Fan
    components:
      - { type: AudioSource, clip: audio/Hum.yaml, loop: true, volume: 1.5, pitch: 0.5 }
)",
             0.1f);
    frames(4, 0.1f);
    auto* fan = world->find("/Fan")->getComponent<AudioSource>();
    ASSERT_TRUE(fan->clip());
    EXPECT_EQ(fan->clip()->name(), "Hum");
    // The scene asks for 1.5, and the volume is limited to 1.
    EXPECT_FLOAT_EQ(fan->volume(), 1.0f);
    // Nothing here calls play(), and the scene does not mention play on awake, so it has to be on
    // by default.
    EXPECT_TRUE(fan->isPlaying());
    EXPECT_NEAR(fan->time(), 0.2f, 1e-4f); // four frames heard at half speed
}

} // namespace
