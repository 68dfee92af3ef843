// Collections, relations and the method locals collection.
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "trace.h"

using ddlib::detail::note;

// Stores what is put into members, collections, units and refreshes, and keeps member lists that
// several sets can share until one of them changes. A put call stores its value first and then
// passes it to note for tracing. A shared list lives in a counted block: copying a set adds a
// holder, and push gives the set a block of its own if others hold the current one. An index by
// name stands beside the list and changes together with it.
CDDMember::CDDMember(const CStrPP& name) : m_name(name) {}

void CDDMember::putDefinition(const CDDDefinition& definition)
{
    m_definition = definition;
    note(this, "CDDMember::putDefinition", definition);
}

void CDDMember::putDescription(CStrPP text)
{
    m_description = std::move(text);
    // text was moved from just above, so the trace has to read the stored value.
    note(this, "CDDMember::putDescription", *m_description);
}

void CDDMember::putHelp(CStrPP text)
{
    m_help = std::move(text);
    note(this, "CDDMember::putHelp", *m_help);
}

struct CDDSharedMembers::Block {
    // The sets holding the block. A set that sees itself as the only one
    // (acquire: after every other holder's last read) changes it in place.
    std::atomic<long> holders{1};
    // Members are held by pointer, so blocks can share them and growth of the vector does not move
    // them; the name keys depend on both.
    std::vector<std::shared_ptr<const CDDMember>> members;
    // Keys view the names the members own.
    std::unordered_map<std::string_view, std::size_t> firstByName;

    // Adding names A, B, A gives three members but an index of A to 0 and B to 1, so the second A
    // is reached by position only.
    void add(std::shared_ptr<const CDDMember> member)
    {
        members.push_back(std::move(member));
        try {
            firstByName.emplace(members.back()->getName().bytes(), members.size() - 1);  // keeps the first
        } catch (...) {
            // Without this, a failed index entry would leave a member that at() sees and find()
            // does not.
            members.pop_back();
            throw;
        }
    }
};

CDDSharedMembers::CDDSharedMembers(const CDDSharedMembers& other) noexcept : m_block(other.m_block)
{
    // Relaxed is enough here: other already holds the block, so it cannot be freed during the add.
    if (m_block) m_block->holders.fetch_add(1, std::memory_order_relaxed);
}

CDDSharedMembers::CDDSharedMembers(CDDSharedMembers&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}

CDDSharedMembers& CDDSharedMembers::operator=(const CDDSharedMembers& other) noexcept
{
    // The new block is counted before the old one is released. Self-assignment by a sole holder
    // takes the count 1, 2, 1; the reverse order would free the block still in use.
    if (other.m_block) other.m_block->holders.fetch_add(1, std::memory_order_relaxed);
    release(std::exchange(m_block, other.m_block));
    return *this;
}

CDDSharedMembers& CDDSharedMembers::operator=(CDDSharedMembers&& other) noexcept
{
    if (this != &other) release(std::exchange(m_block, std::exchange(other.m_block, nullptr)));
    return *this;
}

CDDSharedMembers::~CDDSharedMembers()
{
    release(m_block);
}

void CDDSharedMembers::release(Block* block) noexcept
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last holder.
    if (block && block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

void CDDSharedMembers::push(const CDDMember& member)
{
    // A derived member goes through clone(), since copying it as a CDDMember would slice it. The
    // copy is made before unshare(), so a copy that throws leaves the set unchanged.
    std::shared_ptr<const CDDMember> copy = typeid(member) == typeid(CDDMember)
                                                ? std::make_shared<const CDDMember>(member)
                                                : std::shared_ptr<const CDDMember>(member.clone());
    unshare();
    m_block->add(std::move(copy));
}

std::size_t CDDSharedMembers::size() const
{
    return m_block ? m_block->members.size() : 0;
}

const CDDMember& CDDSharedMembers::at(std::size_t i) const
{
    if (!m_block) throw std::out_of_range("CDDSharedMembers::at");
    return *m_block->members.at(i);
}

const CDDMember* CDDSharedMembers::find(const CStrPP& name) const
{
    if (!m_block) return nullptr;
    const auto found = m_block->firstByName.find(name.bytes());
    return found == m_block->firstByName.end() ? nullptr : m_block->members[found->second].get();
}

// A list shared with another set is copied before it changes; the copy
// holds the same members.
void CDDSharedMembers::unshare()
{
    if (!m_block) {
        m_block = new Block;
    } else if (m_block->holders.load(std::memory_order_acquire) != 1) {
        // The unique_ptr frees a half-built block if a copy below throws; m_block still points to
        // the old one then.
        auto own = std::make_unique<Block>();
        // Leaves room for the member that push adds next.
        own->members.reserve(m_block->members.size() + 1);
        own->members.assign(m_block->members.begin(), m_block->members.end());
        // The copied keys stay valid because the new block holds the very same member objects.
        own->firstByName = m_block->firstByName;
        // The other holders may have let go since the check above; release() then deletes the old
        // block here.
        release(std::exchange(m_block, own.release()));
    }
}

void CDDMemberSet::Add(const CDDMember& member, DDLong first, DDLong last)
{
    m_items.push(member);
    note(this, "CDDMemberSet::Add", member, first, last);
}

// The first member of that name.
const CDDMember* CDDMemberSet::getItem(const CStrPP& name) const
{
    return m_items.find(name);
}

CDDCollection::CDDCollection(const CDDDefinition& definition) : CDDObject(definition) {}

void CDDCollection::putLabel(CStrPP text)
{
    m_label = std::move(text);
    note(this, "CDDCollection::putLabel", *m_label);
}

void CDDCollection::putHelp(CStrPP text)
{
    m_help = std::move(text);
    note(this, "CDDCollection::putHelp", *m_help);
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

// Each setter takes ownership, so one set object must not be handed to both: each would free it.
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
