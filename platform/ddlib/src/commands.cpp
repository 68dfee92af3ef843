// Blocks and commands: index, transactions, data items.
#include "trace.h"

using ddlib::detail::note;

// Holds the contents of commands and of the blocks, indexes, transactions and data items they are
// built from. Setters store a value and then report the call through note; they do not check
// values against each other. Data items are gathered into lists, a transaction owns one list for
// its request and one for its reply, and a command owns a transaction set, an index and a block.
CDDBlock::CDDBlock(const CDDDefinition& definition, enumDDBlockKind kind) : CDDObject(definition), m_kind(kind) {}

void CDDBlock::putType(enumDDBlockType type)
{
    m_type = type;
    // The trace shows the enum as a number, because it converts to the int overload of render.
    note(this, "CDDBlock::putType", type);
}

void CDDBlock::putNumber(DDLong number)
{
    m_number = number;
    note(this, "CDDBlock::putNumber", number);
}

void CDDBlock::putBlockKind(enumDDBlockKind kind)
{
    m_kind = kind;
    note(this, "CDDBlock::putBlockKind", kind);
}

CDDIndex::CDDIndex(DDLong index) : m_index(index)
{
    note(this, "CDDIndex::CDDIndex", index);
}

void CDDReference::putDefinition(const CDDDefinition& definition)
{
    m_definition = definition;
    note(this, "CDDReference::putDefinition", definition);
}

CDDDataItem::CDDDataItem()
{
    note(this, "CDDDataItem::CDDDataItem");
}

void CDDDataItem::putKind(enumDDDataItemType kind)
{
    m_kind = kind;
    note(this, "CDDDataItem::putKind", kind);
}

void CDDDataItem::putMask(DDLong mask)
{
    m_mask = mask;
    note(this, "CDDDataItem::putMask", mask);
}

// A traced item shows this constant only while its reference has no definition, as render tries
// the definition first.
void CDDDataItem::putConstantValue(const CDDCommonVariant& value)
{
    m_constant = value;
    note(this, "CDDDataItem::putConstantValue", value);
}

CDDDataItemList::CDDDataItemList()
{
    note(this, "CDDDataItemList::CDDDataItemList");
}

void CDDDataItemList::Add(const CDDDataItem& item, DDLong first, DDLong last)
{
    m_items.push(item);
    note(this, "CDDDataItemList::Add", item, first, last);
}

void CDDDataItemList::Add(CDDDataItem&& item, DDLong first, DDLong last)
{
    m_items.push(std::move(item));
    // item has been moved from, so the trace reads the entry just stored at the end of the list.
    note(this, "CDDDataItemList::Add", m_items.back(), first, last);
}

CDDTransaction::CDDTransaction(int number) : m_number(number)
{
    note(this, "CDDTransaction::CDDTransaction", number);
}

// Request and reply are freed separately, so each needs a list object of its own. Passing null
// drops the current list and is traced as "null".
DDLIB_DEFINE_SET(CDDTransaction, setRequest, CDDDataItemList, m_request)
DDLIB_DEFINE_SET(CDDTransaction, setReply, CDDDataItemList, m_reply)

CDDTransactionSet::CDDTransactionSet()
{
    note(this, "CDDTransactionSet::CDDTransactionSet");
}

void CDDTransactionSet::Insert(const CDDTransaction& transaction)
{
    m_items.push(transaction);
    note(this, "CDDTransactionSet::Insert", transaction);
}

void CDDTransactionSet::Insert(CDDTransaction&& transaction)
{
    m_items.push(std::move(transaction));
    note(this, "CDDTransactionSet::Insert", m_items.back());
}

CDDCommand::CDDCommand(const CDDDefinition& definition) : CDDObject(definition) {}

void CDDCommand::putBlock(const CDDBlock& block)
{
    // The command keeps a clone, so the caller still owns its block and later changes to that
    // block do not reach the command. The clone is made before the old block is dropped, so if it
    // throws the old one stays.
    m_block.reset(block.clone());
    note(this, "CDDCommand::putBlock", block);
}

DDLIB_DEFINE_SET(CDDCommand, setIndex, CDDIndex, m_index)
DDLIB_DEFINE_SET(CDDCommand, setTransactionSet, CDDTransactionSet, m_transactions)

void CDDCommand::putOperation(enumDDCommandOperationType operation)
{
    m_operation = operation;
    note(this, "CDDCommand::putOperation", operation);
}

// The move macro matters for the rvalue Add and Insert above: a class with a declared destructor
// gets no implicit move, and std::move would then fall back to copying.
DDLIB_DEFINE_CLONE(CDDBlock)
DDLIB_DEFINE_CLONE(CDDIndex)
DDLIB_DEFINE_MOVE(CDDReference)
DDLIB_DEFINE_MOVE(CDDDataItem)
DDLIB_DEFINE_MOVE(CDDTransaction)
DDLIB_DEFINE_CLONE(CDDReference)
DDLIB_DEFINE_CLONE(CDDDataItem)
DDLIB_DEFINE_CLONE(CDDDataItemList)
DDLIB_DEFINE_CLONE(CDDTransaction)
DDLIB_DEFINE_CLONE(CDDTransactionSet)
DDLIB_DEFINE_CLONE(CDDCommand)
