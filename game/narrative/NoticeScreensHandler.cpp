/*
 * Fills one reusable dialog from a table of authored entries: the reason selects an entry, which
 * supplies the text and decides about the second button. The entry is looked up before the scene
 * is touched, so an unknown reason throws and leaves the dialog as it was.
 */
#include "game/narrative/NoticeScreensHandler.h"

#include <stdexcept>

namespace game {

void NoticeDetails::describe(engine::TypeBuilder<NoticeDetails>& t) {
    t.field("noticeReason", &NoticeDetails::noticeReason)
        .field("noticeText", &NoticeDetails::noticeText)
        .field("isDirectingBtn", &NoticeDetails::isDirectingBtn)
        .field("directingBtnText", &NoticeDetails::directingBtnText);
}

void NoticeScreensHandler::describe(engine::TypeBuilder<NoticeScreensHandler>& t) {
    t.field("noticeScreenDialog", &NoticeScreensHandler::noticeScreenDialog)
        .field("directingFuncBtn", &NoticeScreensHandler::directingFuncBtn)
        .field("noticeScreenText", &NoticeScreensHandler::noticeScreenText)
        .field("noticeDetails", &NoticeScreensHandler::noticeDetails)
        .method("showNoticeDialog", &NoticeScreensHandler::showNoticeDialog)
        .method("closeDialog", &NoticeScreensHandler::closeDialog);
}

void NoticeScreensHandler::awake() { Instance = this; }

// The result points into `noticeDetails`, so it must not be kept across a change to that list.
const NoticeDetails* NoticeScreensHandler::getNoticeDetails(Notice_Reason noticeReason) const {
    for (const NoticeDetails& d : noticeDetails)
        if (d.noticeReason == noticeReason) return &d;
    return nullptr;
}

void NoticeScreensHandler::showNoticeDialog(Notice_Reason noticeReason) {
    const NoticeDetails* details = getNoticeDetails(noticeReason);
    if (!details)
        throw std::runtime_error("no notice details for reason " + std::to_string(static_cast<int>(noticeReason)));
    noticeScreenDialog->setActive(true);
    noticeScreenText->setText(details->noticeText);
    if (details->isDirectingBtn) {
        // The label is written before the button is switched on; a button without a text child is
        // still shown.
        if (auto* label = directingFuncBtn->getComponentInChildren<engine::Text>(true))
            label->setText(details->directingBtnText);
        directingFuncBtn->setActive(true);
    } else {
        // An earlier notice may have left the button on, so it has to be switched off explicitly.
        directingFuncBtn->setActive(false);
    }
}

void NoticeScreensHandler::closeDialog() { noticeScreenDialog->setActive(false); }

} // namespace game
