#pragma once

#include "engine/data/Describe.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

// The notice shown when a link cannot be opened on this computer (no program opens links): it
// names the address, and its copy button puts the address on the clipboard to paste into a browser.
class LinkNotice : public engine::Behaviour {
public:
    static inline engine::Ref<LinkNotice> Instance;

    engine::Ref<engine::SceneObject> noticeDialog;
    engine::Ref<engine::Text> addressText;
    // Shown once the address is on the clipboard.
    engine::Ref<engine::SceneObject> copiedNote;

    static void describe(engine::TypeBuilder<LinkNotice>& t);

    void awake() override;

    // Opens `url` outside the game; when no program could open it, the scene's notice shows it.
    // A link refused as unsafe is only reported (by the platform), never offered for copying.
    // Returns whether the link was opened.
    static bool openLink(const std::string& url);

    void show(const std::string& url);
    void CopyAddress();
    void Close();

    const std::string& address() const { return address_; }

private:
    std::string address_;
};

} // namespace game
