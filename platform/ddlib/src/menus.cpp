// Menus, their entries, and methods.
#include "trace.h"

using ddlib::detail::note;

// Holds menus, their entries and methods as values that are filled in by put calls, each of which
// is reported through note once the value is stored. Entries are copied or moved into an item
// list, and a menu takes ownership of that list and of its four action lists. An entry also keeps
// a map of qualifications, in which one that was put off differs from one that was not put at all.
CDDMenuItem::CDDMenuItem()
{
    note(this, "CDDMenuItem::CDDMenuItem");
}

// An entry made without a definition is traced as "member" until putDefinition gives it one.
CDDMenuItem::CDDMenuItem(const CDDDefinition& definition) : m_definition(definition)
{
    note(this, "CDDMenuItem::CDDMenuItem", definition);
}

void CDDMenuItem::putDefinition(const CDDDefinition& definition)
{
    m_definition = definition;
    note(this, "CDDMenuItem::putDefinition", definition);
}

void CDDMenuItem::putDescription(CStrPP text)
{
    m_description = std::move(text);
    note(this, "CDDMenuItem::putDescription", *m_description);
}

void CDDMenuItem::putHelp(CStrPP text)
{
    m_help = std::move(text);
    note(this, "CDDMenuItem::putHelp", *m_help);
}

void CDDMenuItem::putQualification(enumDDMenuItemQualificationType qualification, bool on)
{
    // The last call wins: putting the same qualification to true and then false leaves one entry,
    // false.
    m_qualifications.insert_or_assign(qualification, on);
    note(this, "CDDMenuItem::putQualification", qualification, on);
}

// There are three answers: no value if the qualification was not put, else the true or false that
// was put. Testing the optional itself tells whether it was put, not whether it is on; a stored
// false still tests as true.
std::optional<bool> CDDMenuItem::getQualification(enumDDMenuItemQualificationType qualification) const
{
    const auto found = m_qualifications.find(qualification);
    if (found == m_qualifications.end()) return std::nullopt;
    return found->second;
}

CDDMenuItemList::CDDMenuItemList()
{
    note(this, "CDDMenuItemList::CDDMenuItemList");
}

void CDDMenuItemList::Add(const CDDMenuItem& item, DDLong first, DDLong last)
{
    m_items.push(item);
    note(this, "CDDMenuItemList::Add", item, first, last);
}

void CDDMenuItemList::Add(CDDMenuItem&& item, DDLong first, DDLong last)
{
    m_items.push(std::move(item));
    // The trace reads the stored entry, since item is empty-handed after the move.
    note(this, "CDDMenuItemList::Add", m_items.back(), first, last);
}

CDDMenu::CDDMenu(const CDDDefinition& definition) : CDDObject(definition) {}

void CDDMenu::putAccess(enumDDAccessType access)
{
    m_access = access;
    note(this, "CDDMenu::putAccess", access);
}

void CDDMenu::putLabel(CStrPP text)
{
    m_label = std::move(text);
    note(this, "CDDMenu::putLabel", *m_label);
}

void CDDMenu::putHelp(CStrPP text)
{
    m_help = std::move(text);
    note(this, "CDDMenu::putHelp", *m_help);
}

// The menu frees each of these five lists by itself, so every setter needs a separate heap object,
// even where two action lists have the same content. A replaced list is deleted at once, and
// pointers to it become invalid.
DDLIB_DEFINE_SET(CDDMenu, setMenuItems, CDDMenuItemList, m_items)
DDLIB_DEFINE_SET(CDDMenu, setPreReadActions, CDDDefinitionList, m_preRead)
DDLIB_DEFINE_SET(CDDMenu, setPostReadActions, CDDDefinitionList, m_postRead)
DDLIB_DEFINE_SET(CDDMenu, setPreWriteActions, CDDDefinitionList, m_preWrite)
DDLIB_DEFINE_SET(CDDMenu, setPostWriteActions, CDDDefinitionList, m_postWrite)

CDDMethod::CDDMethod(const CDDDefinition& definition) : CDDObject(definition) {}

void CDDMethod::putLabel(CStrPP text)
{
    m_label = std::move(text);
    note(this, "CDDMethod::putLabel", *m_label);
}

void CDDMethod::putHelp(CStrPP text)
{
    m_help = std::move(text);
    note(this, "CDDMethod::putHelp", *m_help);
}

void CDDMethod::putAccess(enumDDAccessType access)
{
    m_access = access;
    note(this, "CDDMethod::putAccess", access);
}

void CDDMethod::putValidity(bool valid)
{
    m_validity = valid;
    note(this, "CDDMethod::putValidity", valid);
}

DDLIB_DEFINE_MOVE(CDDMenuItem)
DDLIB_DEFINE_CLONE(CDDMenuItem)
DDLIB_DEFINE_CLONE(CDDMenuItemList)
DDLIB_DEFINE_CLONE(CDDMenu)
DDLIB_DEFINE_CLONE(CDDMethod)
