/*
 * Enters the narrative types in the engine's type registry and adds a callback that empties their
 * static instance references when the reset registry runs it. A type with its own describe()
 * belongs in the first list; one that also keeps a static `Instance` belongs in the callback too.
 */
#include "game/narrative/Register.h"

#include "engine/core/ResetRegistry.h"
#include "engine/data/TypeRegistry.h"
#include "game/narrative/Animationtexture.h"
#include "game/narrative/CameraLookAtTarget.h"
#include "game/narrative/CameraPositionController.h"
#include "game/narrative/CameraTransformsWithType.h"
#include "game/narrative/ChatHandler.h"
#include "game/narrative/ChatingSystem.h"
#include "game/narrative/CodeGeneratorHandler.h"
#include "game/narrative/HelpHandler.h"
#include "game/narrative/MapLiveNavigationSystem.h"
#include "game/narrative/MiniMapGuide.h"
#include "game/narrative/NoticeScreensHandler.h"
#include "game/narrative/StartingAnimHandler.h"
#include "game/narrative/Typer.h"
#include "game/narrative/UserInputHandler.h"
#include "game/narrative/UIPopUpAnimationHandler.h"

namespace game {

// Plain structs such as TutorialBtnsSequence and NoticeDetails are entered as well as the
// behaviours whose lists hold them.
void registerNarrativeTypes(engine::TypeRegistry& registry) {
    registry.add<CameraTransformsWithType>();
    registry.add<CameraLookAtTarget>();
    registry.add<CameraPositionController>();
    registry.add<StartingAnimHandler>();
    registry.add<UIPopUpAnimationHandler>();
    registry.add<Typer>();
    registry.add<ChatsObjective>();
    registry.add<ChatHandler>();
    registry.add<Chats>();
    registry.add<ChatingManager>();
    registry.add<ChatPersonDetails>();
    registry.add<ChatingSystem>();
    registry.add<TutorialBtnsSequence>();
    registry.add<HelpHandler>();
    registry.add<NoticeDetails>();
    registry.add<NoticeScreensHandler>();
    registry.add<CodeGeneratorHandler>();
    registry.add<UserInputHandler>();
    registry.add<MapLiveNavigationSystem>();
    registry.add<Animationtexture>();
    registry.add<MiniMapGuide>();

    // A new world starts as a new process would: no instances.
    engine::ResetRegistry::add([] {
        // Static references outlive the world they were set in, so without this they would still
        // hold the former world's objects until a new awake() replaced them.
        // MapLiveNavigationSystem and MiniMapGuide keep no such static and need no line here.
        ChatHandler::Instance.reset();
        ChatingSystem::Instance.reset();
        HelpHandler::Instance.reset();
        NoticeScreensHandler::Instance.reset();
        CodeGeneratorHandler::Instance.reset();
        UserInputHandler::Instance.reset();
    });
}

} // namespace game
