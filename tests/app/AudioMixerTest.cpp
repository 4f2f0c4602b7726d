/*
 * Renders generated sine tones through the desktop audio mixer and judges the result by the peaks
 * of the samples that come out. Each test builds voices, hands the whole set to the mixer with
 * submit, pulls a tenth of a second of stereo frames and compares peaks per channel, per time
 * range or per bus meter. The mixer keeps its voices between pulls, so a later submit in the same
 * test replaces what plays. No sound device takes part.
 */
#include "app/desktop/AudioMixer.h"
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int rate = 48000;

struct Mix {
    std::vector<float> samples;
    // Samples are interleaved, so frame i of a channel sits at i * 2 + channel, with 0 the left
    // and 1 the right side. The range runs from `from` up to but not including `to`; a negative
    // `to` means the end of the buffer, and an empty range gives 0.
    float peak(int channel, int from = 0, int to = -1) const {
        const int frames = static_cast<int>(samples.size() / 2);
        if (to < 0) to = frames;
        float p = 0;
        for (int i = from; i < to; ++i) p = std::max(p, std::abs(samples[i * 2 + channel]));
        return p;
    }
};

Mix pull(app::AudioMixer& mixer, int frames) {
    Mix m;
    m.samples.resize(static_cast<std::size_t>(frames) * 2);
    mixer.mix(m.samples.data(), frames);
    return m;
}

// Every voice made here has id 1. A test that plays two at once gives the second one id 2.
AudioVoice voice(std::shared_ptr<const AudioClip> clip, float volume, double position = 0.0) {
    AudioVoice v;
    v.id = 1;
    v.clip = std::move(clip);
    v.volume = volume;
    v.position = position;
    return v;
}

TEST(AudioMixerTest, AToneIsHeardAtItsVolumeOnBothSidesAndSilenceAtVolumeZero) {
    app::AudioMixer mixer(rate);
    const auto tone = AudioClip::tone("Beep", 1.0f, 440.0f, 1.0f);
    const AudioVoice loud = voice(tone, 0.5f);
    mixer.submit({&loud, 1}, {});
    // 4800 frames are 0.1 s, or 44 full cycles at 440 Hz, so the peak comes close to the tone's
    // true amplitude.
    const Mix m = pull(mixer, rate / 10);
    EXPECT_NEAR(m.peak(0), 0.5f, 0.02f);
    EXPECT_NEAR(m.peak(1), 0.5f, 0.02f);

    // The global volume is already in the voice's volume: a muted game hands over 0.
    const AudioVoice muted = voice(tone, 0.0f, 0.1);
    mixer.submit({&muted, 1}, {});
    EXPECT_EQ(pull(mixer, rate / 10).peak(0), 0.0f);
}

TEST(AudioMixerTest, AClipThatDoesNotLoopEndsAndAVoiceNoLongerHandedOverGoes) {
    app::AudioMixer mixer(rate);
    const auto tone = AudioClip::tone("Beep", 0.1f, 440.0f, 1.0f);
    const AudioVoice v = voice(tone, 1.0f, 0.05);
    mixer.submit({&v, 1}, {});
    const Mix m = pull(mixer, rate / 10); // 0.1 s from 0.05 s into a 0.1 s clip
    EXPECT_GT(m.peak(0, 0, rate / 40), 0.5f);
    // From 0.05 s into a 0.1 s clip, 0.05 s remain, which is rate / 20 = 2400 frames. The 10 extra
    // frames leave room for rounding at the clip's end.
    EXPECT_EQ(m.peak(0, rate / 20 + 10), 0.0f) << "nothing after the clip's end";

    AudioVoice looping = voice(tone, 1.0f, 0.05);
    looping.loop = true;
    mixer.submit({&looping, 1}, {});
    EXPECT_GT(pull(mixer, rate / 10).peak(0, rate / 20 + 10), 0.5f) << "a looping clip starts again";

    mixer.submit({}, {});
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(pull(mixer, 256).peak(0), 0.0f);
}

TEST(AudioMixerTest, APlacedSoundLeansToItsSideAndFadesWithDistance) {
    app::AudioMixer mixer(rate);
    const auto tone = AudioClip::tone("Engine", 1.0f, 220.0f, 1.0f);
    AudioVoice near = voice(tone, 1.0f);
    near.spatialBlend = 1.0f;
    near.worldPosition = {1, 0, 0}; // to the listener's right
    mixer.submit({&near, 1}, {});
    const Mix close = pull(mixer, rate / 10);
    EXPECT_GT(close.peak(1), close.peak(0) + 0.3f);

    // The copy differs in distance alone, 20 units instead of 1, so the drop in the right channel
    // comes from distance and not from panning.
    AudioVoice far = near;
    far.worldPosition = {20, 0, 0};
    mixer.submit({&far, 1}, {});
    EXPECT_LT(pull(mixer, rate / 10).peak(1), close.peak(1) * 0.2f);
}

TEST(AudioMixerTest, SoundsThatPileUpAreBentBelowFullScaleAndQuietOnesPassUntouched) {
    // Two tones in phase (a click landing on a coin sound, at full effects volume) add up to
    // their summed volume before the limiter; what comes out stays under its ceiling, never cut
    // flat at full scale, and keeps rising with the input.
    struct Case {
        float each;
        float low, high;
    };
    const Case cases[] = {
        {0.25f, 0.48f, 0.52f}, // 0.5 in all: below the knee, as it is
        {0.5f, 0.75f, app::AudioMixer::limiterCeiling}, // 1.0 in all
        {1.0f, 0.9f, app::AudioMixer::limiterCeiling}, // 2.0 in all
    };
    const auto tone = AudioClip::tone("Beep", 1.0f, 440.0f, 1.0f);
    float previous = 0.0f;
    for (const Case& c : cases) {
        // A new mixer for each case keeps the previous case's voices and playback state out of the
        // measured peak.
        app::AudioMixer mixer(rate);
        AudioVoice voices[2] = {voice(tone, c.each), voice(tone, c.each)};
        voices[1].id = 2;
        mixer.submit(voices, {});
        const float peak = pull(mixer, rate / 10).peak(0);
        EXPECT_GE(peak, c.low) << "each at " << c.each;
        EXPECT_LT(peak, c.high) << "each at " << c.each;
        // Inputs of 1.0 and 2.0 both end under the ceiling, so this comparison is what tells a
        // bending curve from a flat cut.
        EXPECT_GT(peak, previous) << "each at " << c.each;
        previous = peak;
    }
    EXPECT_FLOAT_EQ(app::AudioMixer::limit(-0.3f), -0.3f);
    EXPECT_LT(app::AudioMixer::limit(-50.0f), 0.0f);
    EXPECT_GE(app::AudioMixer::limit(-50.0f), -app::AudioMixer::limiterCeiling) << "a huge pile-up at most reaches the ceiling";
}

TEST(AudioMixerTest, TheMetersMeasureEachBusBeforeTheLimiterAndTheOutputAfterIt) {
    app::AudioMixer mixer(rate);
    const auto tone = AudioClip::tone("Beep", 1.0f, 440.0f, 1.0f);
    AudioVoice music = voice(tone, 0.3f);
    music.bus = AudioBus::Music;
    music.loop = true;
    AudioVoice shot = voice(tone, 0.6f);
    shot.id = 2;
    shot.bus = AudioBus::Effects;
    AudioVoice both[] = {music, shot};
    mixer.submit(both, {});
    pull(mixer, rate / 10);
    const auto musicMeter = mixer.meter(AudioBus::Music);
    const auto effects = mixer.meter(AudioBus::Effects);
    const auto master = mixer.meter(AudioBus::Master);
    EXPECT_NEAR(musicMeter.peak, 0.3f, 0.01f);
    EXPECT_NEAR(musicMeter.rms(), 0.3f / std::sqrt(2.0f), 0.01f); // a sine's RMS
    EXPECT_NEAR(effects.peak, 0.6f, 0.01f);
    // The meter counts single samples, not frames: 4800 frames times 2 channels are 9600.
    EXPECT_EQ(musicMeter.samples, static_cast<std::uint64_t>(rate / 10 * 2));
    // 0.9 together: above the knee, so the output's peak is bent below the sum.
    EXPECT_GT(master.peak, app::AudioMixer::limiterKnee);
    EXPECT_LT(master.peak, 0.9f);
    // Both tones start together at the same pitch, so their peaks coincide at 0.3 + 0.6 = 0.9, and
    // the output's peak must match what the limiter makes of that sum.
    EXPECT_NEAR(app::AudioMixer::limit(0.9f), master.peak, 0.01f);

    mixer.resetMeters();
    EXPECT_EQ(mixer.meter(AudioBus::Master).samples, 0u);
    EXPECT_EQ(mixer.meter(AudioBus::Music).peak, 0.0f);
}

} // namespace
