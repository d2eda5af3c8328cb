#include "ModePolicy.h"

#include <array>

namespace {
// clang-format off
constexpr std::array<ModePolicy, 3> modes{{
    //  mode                     drawing pages  zoom   kept   saves                  ink    passes presenter
    {SessionMode::Rest,          false,  false, false, false, ModeSaves::Page,       false, false, ModePresenter::Frozen},
    {SessionMode::Whiteboard,    true,   true,  true,  true,  ModeSaves::Page,       false, false, ModePresenter::Frozen},
    {SessionMode::Live,          true,   false, false, false, ModeSaves::LiveScreen, true,  true,  ModePresenter::LiveInk},
}};
// clang-format on
} // namespace

const ModePolicy& policyOf(SessionMode mode) {
    for (const ModePolicy& row : modes)
        if (row.mode == mode) return row;
    return modes.front();
}
