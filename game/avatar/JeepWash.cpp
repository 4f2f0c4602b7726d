/*
 * Drives a wash effect by raising a dirt material's cut-off over time, and a separate mirror
 * effect in the same way. WashStart and WashStop only switch the state and the spray; update does
 * the work while isCleaning is set, first counting out a delay in cleanStart, then raising value
 * until it reaches 1 and the wash finishes. The mirror part depends on isChangeMirror alone and
 * can run with or without washing.
 */
#include "game/avatar/JeepWash.h"

#include "engine/log/Console.h"
#include "engine/time/Time.h"

namespace game {

namespace {

constexpr const char* cutoff = "_Cutoff";

} // namespace

void JeepWash::describe(engine::TypeBuilder<JeepWash>& t) {
    t.field("Water", &JeepWash::Water)
        .field("waterParticle", &JeepWash::waterParticle)
        .field("Dirty", &JeepWash::Dirty)
        .field("value", &JeepWash::value)
        .field("increment", &JeepWash::increment)
        .field("isCleaning", &JeepWash::isCleaning)
        .field("isChangeMirror", &JeepWash::isChangeMirror)
        .field("CleaningBtn", &JeepWash::CleaningBtn)
        .field("EndingCamera", &JeepWash::EndingCamera)
        .field("waitforClean", &JeepWash::waitforClean)
        .field("cleanStart", &JeepWash::cleanStart)
        .field("ChangeMirror", &JeepWash::ChangeMirror)
        .field("changemirrorValue", &JeepWash::changemirrorValue)
        .field("TimedObjectHandler", &JeepWash::TimedObjectHandler)
        .field("BrokenMirror", &JeepWash::BrokenMirror)
        .field("Transparency", &JeepWash::Transparency)
        .field("Notrans", &JeepWash::Notrans)
        .method("WashStart", &JeepWash::WashStart)
        .method("WashStop", &JeepWash::WashStop)
        .method("MirrorChangingStart", &JeepWash::MirrorChangingStart)
        .method("FadeBrokenMirror", &JeepWash::FadeBrokenMirror)
        .method("MirrorApply", &JeepWash::MirrorApply);
}

// Starting values are set in code, so authored ones for value and changemirrorValue are replaced.
// Writing them to the materials makes the picture agree with the fields from the outset.
void JeepWash::start() {
    BrokenMirror->setColor(Notrans);
    value = 0.1f;
    changemirrorValue = 0.05f;
    Dirty->setFloat(cutoff, value);
    ChangeMirror->setFloat(cutoff, changemirrorValue);
}

void JeepWash::WashStart() {
    engine::Console::log("WashStart");
    waterParticle->setActive(true);
    isCleaning = true;
}

// Clearing cleanStart means the next press waits through the delay again before washing goes on
// from the value reached.
void JeepWash::WashStop() {
    engine::Console::log("WashStop");
    waterParticle->setActive(false);
    isCleaning = false;
    Water->setEnabled(false);
    cleanStart = 0.0f; // the dirt washed off so far stays off
}

void JeepWash::update() {
    const float dt = engine::Time::deltaTime();
    if (isCleaning) {
        // The counter gains 0.4 a second, so waitforClean is not in seconds: a setting of 1 takes
        // 2.5 seconds of holding.
        cleanStart += delayCounterPerSecond * dt;
        Water->setEnabled(true);
        if (cleanStart >= waitforClean) {
            // With the default increment of 0.05, going from 0.1 to 1 takes 0.9 / 0.05 = 18
            // seconds of washing, pauses not counted.
            value += increment * dt;
            Dirty->setFloat(cutoff, value);
            // The wash ends itself here: clearing isCleaning keeps this branch from running again
            // in later frames.
            if (value >= 1.0f) {
                CleaningBtn->setActive(false);
                waterParticle->setActive(false);
                isCleaning = false;
                Water->setEnabled(false);
                TimedObjectHandler->setActive(true);
            }
        }
    }
    if (isChangeMirror) {
        // A fixed step per frame, independent of frame time: from 0.05 to 1 is 0.95 / 0.005 = 190
        // frames.
        changemirrorValue += mirrorStepPerFrame;
        ChangeMirror->setFloat(cutoff, changemirrorValue);
    }
}

void JeepWash::MirrorChangingStart(bool start) { isChangeMirror = start; }

void JeepWash::FadeBrokenMirror() { BrokenMirror->setColor(Transparency); }

void JeepWash::MirrorApply() { BrokenMirror->setColor(Notrans); }

} // namespace game
