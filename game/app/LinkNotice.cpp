/*
 * Opens web links and falls back to a dialog when that fails. The static openLink() is the entry
 * for the menu and rating buttons; on failure it passes the link to the scene's instance, whose
 * show() keeps it for CopyAddress().
 */
#include "game/app/LinkNotice.h"

#include "engine/data/Reflection.h"
#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneObject.h"

namespace game {

void LinkNotice::describe(engine::TypeBuilder<LinkNotice>& t) {
    t.field("noticeDialog", &LinkNotice::noticeDialog)
        .field("addressText", &LinkNotice::addressText)
        .field("copiedNote", &LinkNotice::copiedNote)
        .state("address", &LinkNotice::address_)
        .method("show", &LinkNotice::show)
        .method("CopyAddress", &LinkNotice::CopyAddress)
        .method("Close", &LinkNotice::Close);
}

void LinkNotice::awake() { Instance = this; }

bool LinkNotice::openLink(const std::string& url) {
    engine::Platform& platform = engine::Platform::current();
    if (platform.openLink(url)) return true;
    // Reached only after a failed open, this separates a refused link from one that merely found
    // no program; only the latter goes on to the notice.
    if (!engine::Platform::isOpenableLink(url)) return false;
    if (LinkNotice* notice = Instance.get()) notice->show(url);
    return false;
}

void LinkNotice::show(const std::string& url) {
    // Kept apart from the text element, so copying works even when no addressText is set.
    address_ = url;
    if (engine::Text* text = addressText.get()) text->setText(url);
    // Hides the note left from an earlier copy, since this address is not on the clipboard yet.
    if (engine::SceneObject* note = copiedNote.get()) note->setActive(false);
    if (engine::SceneObject* dialog = noticeDialog.get()) dialog->setActive(true);
    else engine::Console::error("LinkNotice on " + sceneObject().path() + ": no notice dialog is set");
}

void LinkNotice::CopyAddress() {
    engine::Platform::current().setClipboardText(address_);
    if (engine::SceneObject* note = copiedNote.get()) note->setActive(true);
}

void LinkNotice::Close() {
    if (engine::SceneObject* dialog = noticeDialog.get()) dialog->setActive(false);
}

} // namespace game
