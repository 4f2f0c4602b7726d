/*
 * Reveals a string on the Text of its own object through a coroutine that appends one character,
 * waits characterTimeGap and repeats. showChatObjective() differs from showObjective() only in
 * raising isChattingSystem, which the coroutine reads after the last gap to choose whom to tell.
 */
#include "game/narrative/Typer.h"

#include "engine/ui/Text.h"
#include "game/narrative/ChatHandler.h"
#include "game/narrative/ChatingSystem.h"

namespace game {

namespace {

// Bytes of the UTF-8 character that starts with `lead` (a stray continuation byte counts as one).
std::size_t utf8Length(unsigned char lead) {
    // Tested from the highest lead down: 0xE2, which starts the euro sign, fails 0xF0, passes 0xE0
    // and gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace

void Typer::describe(engine::TypeBuilder<Typer>& t) {
    t.field("characterTimeGap", &Typer::characterTimeGap)
        .state("words", &Typer::words)
        .state("typingAudio", &Typer::typingAudio)
        .state("isChattingSystem", &Typer::isChattingSystem)
        .method("showObjective", &Typer::showObjective)
        .method("showChatObjective", &Typer::showChatObjective)
        .method("stopTyping", &Typer::stopTyping);
}

void Typer::showObjective(std::string text) {
    words = text;
    // The coroutine takes its string by value, so it owns the text across its waits.
    startRoutine("typing", typing(std::move(text)));
}

void Typer::showChatObjective(std::string text) {
    isChattingSystem = true;
    showObjective(std::move(text));
}

void Typer::stopTyping() { stopRoutine("typing"); }

engine::Routine Typer::typing(std::string text) {
    engine::Ref<engine::Text> shown = getComponent<engine::Text>();
    std::string typed;
    typed.reserve(text.size());
    shown->setText(typed);
    typingAudio = getComponent<engine::AudioSource>();
    typingAudio->play();

    for (std::size_t i = 0; i < text.size();) {
        // Clamped to the bytes left, so a sequence cut short at the end of the text cannot carry i
        // past it.
        const std::size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        typed.append(text, i, n);
        i += n;
        shown->setText(typed);
        co_await engine::seconds(characterTimeGap);
    }

    if (isChattingSystem) {
        ChatingSystem::Instance->isTalkComplete = true;
        isChattingSystem = false;
    } else {
        ChatHandler& handler = *ChatHandler::Instance;
        handler.startRoutine(ChatHandler::disableChatRoutine, handler.disableChat());
    }
    if (typingAudio) typingAudio->stop();
}

} // namespace game
