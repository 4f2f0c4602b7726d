#pragma once

#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

class Typer;

// One line of the chat handler.
struct ChatsObjective {
    float disablingTime = 2.0f; // seconds the line stays once fully typed
    std::string chat;

    static void describe(engine::TypeBuilder<ChatsObjective>& t);
};

// Shows one line at a time (a radio message, a hint): typed out, left on screen for its linger
// time, then hidden. A new line cancels the hide still pending from the one before.
class ChatHandler : public engine::Behaviour {
public:
    static inline engine::Ref<ChatHandler> Instance;
    // The name the hide routine runs under, so a new line or turnOffChat can cancel it.
    static constexpr const char* disableChatRoutine = "disableChat";

    engine::Ref<engine::Text> chatText; // its scene object also carries the Typer
    std::vector<ChatsObjective> chats;
    float timeToDisableChat = 2.0f; // linger time of the line shown last
    engine::Ref<Typer> typer;

    static void describe(engine::TypeBuilder<ChatHandler>& t);

    // On creation.
    void awake() override;
    // Once before the first frame: finds the typewriter on the text.
    void start() override;

    void showChat(int index);
    void turnOffChat();
    // The hide: waits the linger time (scaled), then hides the line. Started when a line is typed.
    engine::Routine disableChat();
};

} // namespace game
