#pragma once

#include "engine/data/FieldTypes.h"

#include <span>

namespace game {

// Who speaks a line of a conversation.
enum class Chats_Person_Type : int { Player = 0, Girl = 1, Boy = 2 };

inline std::span<const engine::EnumMember<Chats_Person_Type>> enumMembers(Chats_Person_Type) {
    static constexpr engine::EnumMember<Chats_Person_Type> m[] = {
        {"Player", Chats_Person_Type::Player}, {"Girl", Chats_Person_Type::Girl}, {"Boy", Chats_Person_Type::Boy}};
    return m;
}

} // namespace game
