/*
 * Runs a scripted dialogue as a routine. showChat() hides the gameplay interface and starts
 * conversation(), which sets both pictures, then passes the lines one by one through setText() to
 * the Typer in the speaker's box. The routine and the typewriter meet at isTalkComplete: the
 * routine waits for it to be set and clears it before the next line. The completion event and the
 * hiding of the boxes come last.
 */
#include "game/narrative/ChatingSystem.h"

#include "engine/log/Console.h"
#include "game/app/AuthoredList.h"
#include "game/mission/UIToggleHandler.h"
#include "game/narrative/Typer.h"

namespace game {

void Chats::describe(engine::TypeBuilder<Chats>& t) {
    t.field("chatPerson", &Chats::chatPerson).field("chatText", &Chats::chatText);
}

void ChatingManager::describe(engine::TypeBuilder<ChatingManager>& t) {
    t.field("firstPersonType", &ChatingManager::firstPersonType)
        .field("secondPersonType", &ChatingManager::secondPersonType)
        .field("chats", &ChatingManager::chats)
        .field("onChatCompletion", &ChatingManager::onChatCompletion);
}

void ChatPersonDetails::describe(engine::TypeBuilder<ChatPersonDetails>& t) {
    t.field("chats_Person_Type", &ChatPersonDetails::chats_Person_Type)
        .field("chatBoxImage", &ChatPersonDetails::chatBoxImage);
}

void ChatingSystem::describe(engine::TypeBuilder<ChatingSystem>& t) {
    t.field("firstPersonBox", &ChatingSystem::firstPersonBox)
        .field("secondPersonBox", &ChatingSystem::secondPersonBox)
        .field("chatingManager", &ChatingSystem::chatingManager)
        .field("chatsPersonDetails", &ChatingSystem::chatsPersonDetails)
        .state("first_Person_Type", &ChatingSystem::first_Person_Type)
        .state("second_Person_Type", &ChatingSystem::second_Person_Type)
        .state("isTalkComplete", &ChatingSystem::isTalkComplete)
        .field("isChatComplete", &ChatingSystem::isChatComplete)
        .method("showChat", &ChatingSystem::showChat)
        .method("turnOffChat", &ChatingSystem::turnOffChat);
}

void ChatingSystem::awake() { Instance = this; }

void ChatingSystem::showChat(int index) {
    // The returned entry is not used: the lookup checks the index before the interface is hidden,
    // because conversation() indexes the list unchecked.
    authoredEntry(chatingManager, index, "conversation");
    UIToggleHandler::Instance->disableUI();
    startRoutine(conversation(index));
}

void ChatingSystem::turnOffChat() {
    firstPersonBox->sceneObject().setActive(false);
    secondPersonBox->sceneObject().setActive(false);
}

// A linear search in authored order, so with duplicate entries for one person the first wins.
const ChatPersonDetails* ChatingSystem::getDetailsOfChatPersonOfType(Chats_Person_Type type) const {
    for (const ChatPersonDetails& d : chatsPersonDetails)
        if (d.chats_Person_Type == type) return &d;
    return nullptr;
}

// A person with no entry leaves the box with the picture it already had.
void ChatingSystem::givePicture(engine::Image& box, Chats_Person_Type person) {
    if (const ChatPersonDetails* details = getDetailsOfChatPersonOfType(person)) box.setSprite(details->chatBoxImage);
}

engine::Routine ChatingSystem::conversation(int index) {
    // Looked up again after every wait: authored lists never change while the game runs.
    const auto talk = [this, index]() -> const ChatingManager& { return chatingManager[static_cast<std::size_t>(index)]; };
    first_Person_Type = talk().firstPersonType;
    second_Person_Type = talk().secondPersonType;
    // Pictures are set before a line activates either box, so a box that was hidden does not
    // appear with the previous speaker's picture.
    givePicture(*firstPersonBox, first_Person_Type);
    givePicture(*secondPersonBox, second_Person_Type);

    for (std::size_t i = 0; i < talk().chats.size(); ++i) {
        const Chats& line = talk().chats[i];
        // A line nobody of the conversation speaks would never finish typing: it is skipped.
        if (!setText(line.chatPerson, line.chatText)) continue;
        co_await engine::until([this] { return isTalkComplete; });
        // The pause follows the last line too. Two lines that take 2 and 3 seconds to type keep
        // the routine going for about 2 + 1 + 3 + 1 = 7 seconds before the event.
        co_await engine::seconds(pauseAfterLine);
        // Cleared before the next line starts: left set, it would let the next wait pass at once
        // and the line would be replaced after the pause alone.
        isTalkComplete = false;
    }
    talk().onChatCompletion.invoke();
    turnOffChat();
}

// Returning false tells conversation() to move on without waiting, since no typewriter was started
// for that line.
bool ChatingSystem::setText(Chats_Person_Type type, std::string chat) {
    // The same type for both persons: the first box speaks.
    if (type == first_Person_Type) {
        typeInBox(*firstPersonBox, std::move(chat));
    } else if (type == second_Person_Type) {
        typeInBox(*secondPersonBox, std::move(chat));
    } else {
        engine::Console::warning("ChatingSystem: a line's speaker is neither person of the conversation; the line is skipped");
        return false;
    }
    return true;
}

void ChatingSystem::typeInBox(engine::Image& box, std::string chat) {
    // The other box is left alone, so once both persons have spoken both boxes stay visible until
    // turnOffChat().
    if (!box.sceneObject().activeSelf()) box.sceneObject().setActive(true);
    Typer* typer = box.sceneObject().getComponentInChildren<Typer>(true);
    // Without a typewriter nothing would report the line as typed and the conversation would wait
    // forever, so this stops it with an error instead.
    if (!typer) throw std::runtime_error("chat box '" + box.sceneObject().name() + "' has no Typer among its children");
    typer->showChatObjective(std::move(chat));
}

} // namespace game
