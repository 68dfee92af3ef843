// Definitions, their lists and sets, and the item base.
#include "trace.h"

using ddlib::detail::note;

void CDDNamedVariantList::Add(const CDDNamedVariant& item, DDLong first, DDLong last)
{
    m_items.push(item);
    note(this, "CDDNamedVariantList::Add", item, first, last);
}

CDDDefinition::CDDDefinition() = default;

CDDDefinition::CDDDefinition(DDLong id, const CStrPP& name, enumDDObjectKind kind) : m_id(id), m_name(name), m_kind(kind)
{
}

namespace {

// What a definition without parameters lends; made when the library loads,
// so that the live count does not change when it is first lent.
const CDDNamedVariantList g_noParameters;

}  // namespace

const CDDNamedVariantList& CDDDefinition::noParameters()
{
    return g_noParameters;
}

CDDNamedVariantList* CDDDefinition::getNamedParameters()
{
    if (m_parameters.get() == nullptr) m_parameters.reset(new CDDNamedVariantList());
    return m_parameters.get();
}

CDDDefinitionList::CDDDefinitionList()
{
    note(this, "CDDDefinitionList::CDDDefinitionList");
}

// The position arguments are always -1, -1: entries keep the order of the calls.
void CDDDefinitionList::Add(const CDDDefinition& definition, DDLong first, DDLong last)
{
    m_items.push(definition);
    note(this, "CDDDefinitionList::Add", definition, first, last);
}

void CDDDefinitionSet::Insert(const CDDDefinition& definition)
{
    m_items.push(definition);
    note(this, "CDDDefinitionSet::Insert", definition);
}

void CDDVariableDefinitionSet::Insert(const CDDDefinition& definition)
{
    m_items.push(definition);
    note(this, "CDDVariableDefinitionSet::Insert", definition);
}

CDDTransactionRef::CDDTransactionRef(int number, const CDDDefinition& command) : m_number(number), m_command(command) {}

CDDObject::CDDObject(const CDDDefinition& definition) : m_definition(definition) {}

CDDObject::~CDDObject() = default;

void CDDObject::putAttributesAvailable(bool available)
{
    m_available = available;
    note(this, "CDDObject::putAttributesAvailable", available);
}

DDLIB_DEFINE_MOVE(CDDNamedVariantList)
DDLIB_DEFINE_MOVE(CDDDefinition)
DDLIB_DEFINE_CLONE(CDDNamedVariant)
DDLIB_DEFINE_CLONE(CDDNamedVariantList)
DDLIB_DEFINE_CLONE(CDDDefinition)
DDLIB_DEFINE_CLONE(CDDDefinitionList)
DDLIB_DEFINE_CLONE(CDDDefinitionSet)
DDLIB_DEFINE_CLONE(CDDVariableDefinitionSet)
DDLIB_DEFINE_CLONE(CDDTransactionRef)

// The kinds that carry their definition only.
DDLIB_DEFINE_CLONE(CDDEditDisplay)
DDLIB_DEFINE_CLONE(CDDWriteAsOne)
DDLIB_DEFINE_CLONE(CDDArray)
DDLIB_DEFINE_CLONE(CDDItemArray)
DDLIB_DEFINE_CLONE(CDDConnection)
DDLIB_DEFINE_CLONE(CDDRecord)
DDLIB_DEFINE_CLONE(CDDVariableList)
DDLIB_DEFINE_CLONE(CDDResponseCodes)
