// Library-internal: the trace switch and the rendering of call arguments.
#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "ddlib/call_trace.h"
#include "ddlib/objects.h"

namespace ddlib::detail {

extern std::atomic<bool> g_traceOn;

std::string render(int value);
std::string render(bool value);
std::string render(double value);
std::string render(const char* text);
std::string render(const CStrPP& text);
std::string render(const CDDCommonVariant& value);
std::string render(const CDDDefinition& definition);
std::string render(const CDDNamedVariant& parameter);
std::string render(const CDDEnumerator& enumerator);
std::string render(const CDDBitEnumerator& enumerator);
std::string render(const CDDDataItem& item);
std::string render(const CDDTransaction& transaction);
std::string render(const CDDMenuItem& item);
std::string render(const CDDMember& member);
std::string render(const CDDBlock& block);
std::string render(const CDDType* type);
std::string render(const CDDIndex* index);
std::string render(const CDDDefinitionList* list);
std::string render(const CDDVariableDefinitionSet* set);
std::string render(const CDDDataItemList* list);
std::string render(const CDDTransactionSet* set);
std::string render(const CDDMenuItemList* list);
std::string render(const CDDMemberSet* set);

// Reports one call when a sink is installed; otherwise costs one branch.
template <class... Args>
void note(const void* object, const char* operation, const Args&... args)
{
    if (!g_traceOn.load(std::memory_order_relaxed)) [[likely]]
        return;
    std::string text;
    bool first = true;
    ((text += first ? "" : ", ", text += render(args), first = false), ...);
    trace(object, operation, std::move(text));
}

}  // namespace ddlib::detail

// A set... operation: takes the object, frees the one it replaces, reports the call.
#define DDLIB_DEFINE_SET(Class, Operation, Type, member)                      \
    void Class::Operation(Type* object)                                      \
    {                                                                        \
        member.reset(object);                                                \
        ddlib::detail::note(this, #Class "::" #Operation, static_cast<const Type*>(object)); \
    }

// clone() and the destructor of a library class.
#define DDLIB_DEFINE_CLONE(Class)                                  \
    Class* Class::clone() const { return new Class(*this); }      \
    Class::~Class() = default;

// The copy and the move of a library class (DDLIB_MOVE).
#define DDLIB_DEFINE_MOVE(Class)                                   \
    Class::Class(const Class&) = default;                          \
    Class::Class(Class&&) noexcept = default;                      \
    Class& Class::operator=(const Class&) = default;               \
    Class& Class::operator=(Class&&) noexcept = default;
