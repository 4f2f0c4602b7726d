#pragma once

#include "engine/data/AuthoredEvent.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "game/narrative/Chats_Person_Type.h"

#include <string>
#include <vector>

namespace game {

// One line of a conversation.
struct Chats {
    Chats_Person_Type chatPerson = Chats_Person_Type::Player;
    std::string chatText;

    static void describe(engine::TypeBuilder<Chats>& t);
};

// One conversation between two persons, with what the level does once it is over.
struct ChatingManager {
    Chats_Person_Type firstPersonType = Chats_Person_Type::Player;
    Chats_Person_Type secondPersonType = Chats_Person_Type::Player;
    std::vector<Chats> chats;
    engine::AuthoredEvent onChatCompletion;

    static void describe(engine::TypeBuilder<ChatingManager>& t);
};

// The chat-box picture of one kind of person.
struct ChatPersonDetails {
    Chats_Person_Type chats_Person_Type = Chats_Person_Type::Player;
    std::string chatBoxImage; // sprite

    static void describe(engine::TypeBuilder<ChatPersonDetails>& t);
};

// Plays a conversation between two persons, each in a chat box of their own whose picture depends
// on who they are. Lines follow one another with a second's pause after each is typed; at the end
// the conversation's event runs and both boxes go away. The gameplay interface is hidden when a
// conversation starts and not brought back here: the completion event is where a level does that.
class ChatingSystem : public engine::Behaviour {
public:
    static inline engine::Ref<ChatingSystem> Instance;
    static constexpr float pauseAfterLine = 1.0f; // seconds, scaled

    engine::Ref<engine::Image> firstPersonBox;  // a Typer lies among its children
    engine::Ref<engine::Image> secondPersonBox; // likewise
    std::vector<ChatingManager> chatingManager;
    std::vector<ChatPersonDetails> chatsPersonDetails;
    Chats_Person_Type first_Person_Type = Chats_Person_Type::Player;
    Chats_Person_Type second_Person_Type = Chats_Person_Type::Player;
    bool isTalkComplete = false; // set by the typewriter once the current line is typed
    bool isChatComplete = false; // authored; nothing reads it

    static void describe(engine::TypeBuilder<ChatingSystem>& t);

    // On creation.
    void awake() override;

    void showChat(int index);
    void turnOffChat();
    // The first entry for that person, or nullptr.
    const ChatPersonDetails* getDetailsOfChatPersonOfType(Chats_Person_Type type) const;
    // Shows `chat` in the speaker's box; a speaker who is neither person of the conversation is
    // not shown. Returns whether it was shown.
    bool setText(Chats_Person_Type type, std::string chat);

private:
    engine::Routine conversation(int index);
    void typeInBox(engine::Image& box, std::string chat);
    void givePicture(engine::Image& box, Chats_Person_Type person);
};

} // namespace game
