#pragma once

// Message maps: CCmdTarget, the entries and macros that build a map, and the crackers that
// call a handler with a message's parameters.

#include "platform/Windows.h"

#include <cstddef>
#include <iterator>

class CCmdTarget;

// One entry of a message map: the message, and for WM_COMMAND the identifier and the
// notification code. The handler cracks the message's parameters for the member it calls.
struct MessageMapEntry {
    UINT message;
    UINT id;
    UINT code;
    LRESULT (*handler)(CCmdTarget& target, UINT message, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
    const MessageMap* (*base)();  // null for the root map
    const MessageMapEntry* entries;
    std::size_t count;
};

// Anything with a message map: windows and the application object.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }

    // Calls the first entry for the message, trying this class's entries in order, then
    // those of each base class. False when no map has one.
    bool DispatchToMessageMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
    static const MessageMap* GetThisMessageMap();
};

// One map entry matches every WM_CTLCOLOR* query, as the framework's OnCtlColor does.
constexpr UINT WM_CTLCOLOR = 0x0019;

#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const MessageMap* GetThisMessageMap();              \
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                 \
    const MessageMap* theClass::GetThisMessageMap()            \
    {                                                          \
        using ThisClass [[maybe_unused]] = theClass;           \
        using TheBaseClass = baseClass;                        \
        static constexpr MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                 \
        };                                                                                \
        static constexpr MessageMap map{&TheBaseClass::GetThisMessageMap, entries,        \
                                        std::size(entries)};                              \
        return &map;                                                                      \
    }

// Crackers: each unpacks a message's parameters into the arguments of a member function,
// calls it, and packs what it returns into the message's result. A map entry names one.
namespace MessageCrackers {

template <class Member>
struct MemberOf;
template <class T, class R, class... Args>
struct MemberOf<R (T::*)(Args...)> {
    using Class = T;
};
template <auto member>
using ClassOf = typename MemberOf<decltype(member)>::Class;

// The member takes nothing and returns nothing: the result is 0.
template <auto member>
LRESULT NoArguments(CCmdTarget& target, UINT, WPARAM, LPARAM)
{
    (static_cast<ClassOf<member>&>(target).*member)();
    return 0;
}

}  // namespace MessageCrackers

#define ON_COMMAND(id, memberFxn) {WM_COMMAND, (id), 0, &MessageCrackers::NoArguments<memberFxn>},
#define ON_CONTROL(code, id, memberFxn) {WM_COMMAND, (id), (code), &MessageCrackers::NoArguments<memberFxn>},
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
