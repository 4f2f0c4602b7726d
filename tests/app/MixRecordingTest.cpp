// What a player hears, recorded: the game runs a short scenario headless with SDL's disk audio
// driver (which needs no sound card) taking the mixer's output into a file, and the samples are
// listened to through numbers: the menu's music is there, the shot stands out of the level's sound,
// and nothing reaches full scale.
#include "app/desktop/AudioMixer.h"

#include "support/RunCommand.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr int rate = 48000;  // what the mixer asks of the device; the disk driver keeps it
constexpr int window = 960;  // 20 ms

// The loudest sample and the RMS of each 20 ms of the stereo recording.
struct Windows {
    std::vector<float> peak, rms;
};

Windows windowsOf(const std::vector<float>& stereo) {
    Windows w;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t at = 0; at + window <= frames; at += window) {
        float peak = 0.0f;
        double sum = 0.0;
        for (std::size_t i = at * 2; i < (at + window) * 2; ++i) {
            peak = std::max(peak, std::abs(stereo[i]));
            sum += static_cast<double>(stereo[i]) * stereo[i];
        }
        w.peak.push_back(peak);
        w.rms.push_back(static_cast<float>(std::sqrt(sum / (window * 2))));
    }
    return w;
}

float median(std::vector<float> v) {
    if (v.empty()) return 0.0f;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// "mix music: peak 0.2736 rms 0.0363 over 661504 samples" -> {peak, rms}
std::pair<float, float> meterLine(const std::string& output, const std::string& bus) {
    const auto at = output.find("mix " + bus + ": peak ");
    if (at == std::string::npos) return {-1.0f, -1.0f};
    float peak = -1.0f, rms = -1.0f;
    std::sscanf(output.c_str() + at, ("mix " + bus + ": peak %f rms %f").c_str(), &peak, &rms);
    return {peak, rms};
}

// What the game printed and the stereo samples the disk driver recorded of a headless run of
// tests/app/scenarios/NAME.scenario.
struct Recording {
    std::string output;
    std::vector<float> samples;
};

Recording record(const char* name) {
    TempDirectory dir;
    const auto file = dir / "mix.raw";
    const std::string scenario = std::string(RIDGELINE_SOURCE_DIR) + "/tests/app/scenarios/" + name + ".scenario";
    Recording r;
    const int code = runCommand("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + file.string() + " " + RIDGELINE_EXECUTABLE +
                                    " --headless --headless-sound --fresh-data --data-dir " + (dir / "data").string() +
                                    " --scenario " + scenario,
                                r.output);
    EXPECT_EQ(code, 0) << r.output;
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    r.samples.resize(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), r.samples.size() * sizeof(float), reinterpret_cast<char*>(r.samples.data()));
    return r;
}

TEST(MixRecording, TheMenuMusicTheClickAndAShotAreHeardAndNothingReachesFullScale) {
    const Recording r = record("mix_menu_click_and_shot");
    const std::string& output = r.output;
    const std::vector<float>& samples = r.samples;
    const double seconds = static_cast<double>(samples.size()) / 2 / rate;
    // Start-up (about 2 s of silence), 1.5 s of menu, 2.1 s of level 0 before the shot and 1 s after.
    ASSERT_GT(seconds, 5.0) << "the recording is " << seconds << " s long\n" << output;

    const Windows w = windowsOf(samples);
    const float loudest = *std::max_element(w.peak.begin(), w.peak.end());
    EXPECT_LE(loudest, app::AudioMixer::limiterCeiling) << "nothing at full scale";
    EXPECT_GT(loudest, 0.2f) << "the shot is heard at a fair level";

    // The menu: the first second after the silence of the start-up holds the music alone.
    const auto first = std::find_if(w.rms.begin(), w.rms.end(), [](float r) { return r > 0.001f; });
    ASSERT_NE(first, w.rms.end()) << "the recording is silent";
    const std::vector<float> menu(first, first + std::min<std::ptrdiff_t>(50, w.rms.end() - first));
    EXPECT_GT(median(menu), 0.01f) << "the menu's music plays";
    // The level: the shot, in the last 2.5 s, stands well out of the music and ambience around it.
    const std::size_t tail = std::min<std::size_t>(w.peak.size(), 125);
    const std::vector<float> level(w.peak.end() - static_cast<std::ptrdiff_t>(tail), w.peak.end());
    const float shot = *std::max_element(level.begin(), level.end());
    EXPECT_GT(shot, 3.0f * median(level)) << "the shot's transient: " << shot << " over a median of " << median(level);
    const std::vector<float> levelRms(w.rms.end() - static_cast<std::ptrdiff_t>(tail), w.rms.end());
    EXPECT_GT(median(levelRms), 0.01f) << "the level's music and ambience play";

    // The mixer's own meters: what each bus put in, before the limiter.
    const auto [masterPeak, masterRms] = meterLine(output, "master");
    const auto [musicPeak, musicRms] = meterLine(output, "music");
    const auto [effectsPeak, effectsRms] = meterLine(output, "effects");
    EXPECT_NEAR(masterPeak, loudest, 0.01f) << output;
    EXPECT_GT(musicRms, 0.01f) << output;
    EXPECT_GT(effectsPeak, musicPeak) << "the shot peaks over the music\n" << output;
    EXPECT_GT(effectsRms, 0.0f) << output;
    EXPECT_GT(masterRms, 0.0f) << output;
    std::printf("recorded %.2f s: master peak %.4f rms %.4f, music peak %.4f rms %.4f, effects peak %.4f rms %.4f\n",
                seconds, masterPeak, masterRms, musicPeak, musicRms, effectsPeak, effectsRms);
}

TEST(MixRecording, TheClaimClickOverTheCountingCoinsAndTheMusicLeavesHeadroomWithoutTheLimiter) {
    // The welcome bonus claimed in the main menu: the click, the coins counting up and the menu's
    // music all at once stay below the limiter's knee, so nothing is bent, let alone clipped.
    const Recording r = record("mix_claim_bonus");
    const Windows w = windowsOf(r.samples);
    ASSERT_FALSE(w.peak.empty()) << r.output;
    const float loudest = *std::max_element(w.peak.begin(), w.peak.end());
    EXPECT_LT(loudest, app::AudioMixer::limiterKnee);
    EXPECT_GT(loudest, 0.2f) << "and it is heard";
    const auto [effectsPeak, effectsRms] = meterLine(r.output, "effects");
    const auto [musicPeak, musicRms] = meterLine(r.output, "music");
    EXPECT_LT(effectsPeak + musicPeak, 1.0f) << "even in phase the two buses would not reach full scale\n" << r.output;
    EXPECT_GT(effectsRms, 0.0f) << r.output;
    EXPECT_GT(musicRms, 0.01f) << r.output;
    std::printf("claim: recorded peak %.4f; music peak %.4f rms %.4f, effects peak %.4f rms %.4f\n", loudest, musicPeak,
                musicRms, effectsPeak, effectsRms);
}

} // namespace
