#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/data/Reflection.h"

#include <string>

namespace game {

// Types a text onto its own text element one character at a time, with the typing sound of the
// audio source beside it running meanwhile. Every request types in a routine of its own; a new
// request does not stop one that still types. When the last character has been shown and one more
// gap has passed, the end is reported to whoever asked: the chat handler (a single line) or the
// conversation system (a line of a conversation).
class Typer : public engine::Behaviour {
public:
    float characterTimeGap = 0.04f; // seconds between two characters
    std::string words;              // the text last requested
    engine::Ref<engine::AudioSource> typingAudio; // looked up at each typing start; required
    bool isChattingSystem = false;

    static void describe(engine::TypeBuilder<Typer>& t);

    // A single chat line; its end starts the chat handler's hide.
    void showObjective(std::string words);
    // A conversation line; its end sets the conversation system's isTalkComplete.
    void showChatObjective(std::string words);
    // Stops every typing routine at once: the text stays as typed so far, the sound plays on.
    void stopTyping();

private:
    engine::Routine typing(std::string text);
};

} // namespace game
