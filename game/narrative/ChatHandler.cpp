/*
 * Plays single authored lines through a typewriter on the text's own scene object. showChat()
 * prepares the text and the linger time, then hands the string to the Typer; disableChat() later
 * waits that time and hides the text.
 */
#include "game/narrative/ChatHandler.h"

#include "game/app/AuthoredList.h"
#include "game/narrative/Typer.h"

namespace game {

void ChatsObjective::describe(engine::TypeBuilder<ChatsObjective>& t) {
    t.field("disablingTime", &ChatsObjective::disablingTime).field("chat", &ChatsObjective::chat);
}

void ChatHandler::describe(engine::TypeBuilder<ChatHandler>& t) {
    t.field("chatText", &ChatHandler::chatText)
        .field("chats", &ChatHandler::chats)
        .state("timeToDisableChat", &ChatHandler::timeToDisableChat)
        .state("typer", &ChatHandler::typer)
        .method("showChat", &ChatHandler::showChat)
        .method("turnOffChat", &ChatHandler::turnOffChat);
}

void ChatHandler::awake() { Instance = this; }

void ChatHandler::start() { typer = chatText->getComponent<Typer>(); }

void ChatHandler::showChat(int index) {
    const ChatsObjective& line = authoredEntry(chats, index, "chat line");
    // Without this, the hide pending from the previous line could blank the new one partway
    // through.
    stopRoutine(disableChatRoutine);
    chatText->sceneObject().setActive(true);
    timeToDisableChat = line.disablingTime;
    // A line asked for before the first frame still finds its typewriter.
    if (!typer) typer = chatText->getComponent<Typer>();
    typer->showObjective(line.chat);
}

// The pending hide is cancelled as well, so it cannot fire later on text that something else has
// shown again.
void ChatHandler::turnOffChat() {
    stopRoutine(disableChatRoutine);
    chatText->sceneObject().setActive(false);
}

engine::Routine ChatHandler::disableChat() {
    // The time is read when the routine starts, which is why showChat() stores it before typing
    // begins.
    co_await engine::seconds(timeToDisableChat);
    chatText->sceneObject().setActive(false);
}

} // namespace game
