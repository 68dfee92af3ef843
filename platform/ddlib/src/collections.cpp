// Collections, relations and the method locals collection.
#include "trace.h"

using ddlib::detail::note;

CDDMember::CDDMember(const CStrPP& name) : m_name(name) {}

void CDDMember::putDefinition(const CDDDefinition& definition)
{
    m_definition = definition;
    note(this, "CDDMember::putDefinition", definition);
}

void CDDMember::putDescription(const CStrPP& text)
{
    m_description = text;
    note(this, "CDDMember::putDescription", text);
}

void CDDMember::putHelp(const CStrPP& text)
{
    m_help = text;
    note(this, "CDDMember::putHelp", text);
}

void CDDMemberSet::Add(const CDDMember& member, DDLong first, DDLong last)
{
    m_items.push(member);
    note(this, "CDDMemberSet::Add", member, first, last);
}

// The first member of that name.
const CDDMember* CDDMemberSet::getItem(const CStrPP& name) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const CDDMember& member = m_items.at(i);
        if (member.getName() == name) return &member;
    }
    return nullptr;
}

CDDCollection::CDDCollection(const CDDDefinition& definition) : CDDObject(definition) {}

void CDDCollection::putLabel(const CStrPP& text)
{
    m_label = text;
    note(this, "CDDCollection::putLabel", text);
}

void CDDCollection::putHelp(const CStrPP& text)
{
    m_help = text;
    note(this, "CDDCollection::putHelp", text);
}

DDLIB_DEFINE_SET(CDDCollection, setMemberSet, CDDMemberSet, m_members)

CDDUnit::CDDUnit(const CDDDefinition& definition) : CDDObject(definition) {}

void CDDUnit::putUnit(const CDDDefinition& unitVariable)
{
    m_unit = unitVariable;
    note(this, "CDDUnit::putUnit", unitVariable);
}

DDLIB_DEFINE_SET(CDDUnit, setReread, CDDVariableDefinitionSet, m_reread)

CDDRefresh::CDDRefresh(const CDDDefinition& definition) : CDDObject(definition) {}

DDLIB_DEFINE_SET(CDDRefresh, setChanged, CDDVariableDefinitionSet, m_changed)
DDLIB_DEFINE_SET(CDDRefresh, setReread, CDDVariableDefinitionSet, m_reread)

void CVBCollection::Add(const CStrPP& name, const CDDCommonVariant& value)
{
    m_items.push(CDDNamedVariant(name, value));
    note(this, "CVBCollection::Add", name, value);
}

DDLIB_DEFINE_CLONE(CDDMember)
DDLIB_DEFINE_CLONE(CDDMemberSet)
DDLIB_DEFINE_CLONE(CDDCollection)
DDLIB_DEFINE_CLONE(CDDUnit)
DDLIB_DEFINE_CLONE(CDDRefresh)
DDLIB_DEFINE_CLONE(CVBCollection)
