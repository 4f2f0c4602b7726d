#pragma once

#include "engine/data/FieldTypes.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"

#include <span>
#include <string>
#include <vector>

namespace game {

// Why a notice is shown.
enum class Notice_Reason : int { Not_Sufficient_Cash = 0 };

inline std::span<const engine::EnumMember<Notice_Reason>> enumMembers(Notice_Reason) {
    static constexpr engine::EnumMember<Notice_Reason> m[] = {{"Not_Sufficient_Cash", Notice_Reason::Not_Sufficient_Cash}};
    return m;
}

// What a notice of one reason says, and whether it offers its second button.
struct NoticeDetails {
    Notice_Reason noticeReason = Notice_Reason::Not_Sufficient_Cash;
    std::string noticeText;
    bool isDirectingBtn = false;
    std::string directingBtnText;

    static void describe(engine::TypeBuilder<NoticeDetails>& t);
};

// A small notice dialog whose text, and optional second button, depend on the reason for it.
class NoticeScreensHandler : public engine::Behaviour {
public:
    static inline engine::Ref<NoticeScreensHandler> Instance;

    engine::Ref<engine::SceneObject> noticeScreenDialog;
    engine::Ref<engine::SceneObject> directingFuncBtn; // its action is authored
    engine::Ref<engine::Text> noticeScreenText;
    std::vector<NoticeDetails> noticeDetails;

    static void describe(engine::TypeBuilder<NoticeScreensHandler>& t);

    // On creation.
    void awake() override;

    void showNoticeDialog(Notice_Reason noticeReason);
    void closeDialog();
    // The first entry for that reason, or nullptr.
    const NoticeDetails* getNoticeDetails(Notice_Reason noticeReason) const;
};

} // namespace game
