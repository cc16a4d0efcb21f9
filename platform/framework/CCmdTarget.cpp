#include "platform/framework/CCmdTarget.h"

namespace {

bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam)
{
    if (entry.message == WM_CTLCOLOR)
        return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    if (entry.message != message)
        return false;
    return message != WM_COMMAND || (entry.id == LOWORD(wParam) && entry.code == HIWORD(wParam));
}

}  // namespace

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static constexpr MessageMap root{nullptr, nullptr, 0};
    return &root;
}

bool CCmdTarget::DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (std::size_t i = 0; i < map->count; ++i) {
            const MessageMapEntry& entry = map->entries[i];
            if (Matches(entry, message, wParam)) {
                result = entry.handler(*this, message, wParam, lParam);
                return true;
            }
        }
    }
    return false;
}
