#pragma once

#include "engine/data/Describe.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <span>

namespace game {

// Which question the exit dialog asks: quitting the app (main menu) or going back to it.
enum class ExitDialogScene : std::int32_t { MainMenu = 0, OtherScene = 1 };

inline std::span<const engine::EnumMember<ExitDialogScene>> enumMembers(ExitDialogScene) {
    static constexpr engine::EnumMember<ExitDialogScene> m[] = {{"MainMenu", ExitDialogScene::MainMenu},
                                                                {"OtherScene", ExitDialogScene::OtherScene}};
    return m;
}

// The exit dialog opened by the back key (on the root of its template). In the main menu "yes"
// quits the app; anywhere else it goes back to the main menu. "No" closes the dialog.
class ExitDialogButtonHandler : public engine::Behaviour {
public:
    static constexpr const char* exitQuestion = "Are You Sure You Want To Exit?";
    static constexpr const char* mainMenuQuestion = "Are You Sure You Want To Move To Main Menu?";

    engine::Ref<engine::Text> mainText;
    // Set by the back handler right after it creates the dialog.
    ExitDialogScene exitDialogScene = ExitDialogScene::MainMenu;

    static void describe(engine::TypeBuilder<ExitDialogButtonHandler>& t);

    // Once before the first frame: the question for the scene it was opened in.
    void start() override;

    void ExitYesPressed();
    void ExitNoPressed();
};

} // namespace game
