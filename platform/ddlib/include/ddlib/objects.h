// The device-description object model: definitions, items and their parts.
//
// Ownership: an operation named set... that takes a pointer takes the object
// for good and frees what it replaces; put..., Add and Insert copy their
// argument (Add and Insert take over what an entry handed to them by move
// holds, rather than copy it); a get... that returns a pointer lends an
// object its owner keeps.
// Every object can be deep-copied through its copy constructor or clone().
// Optional attributes read back empty until they are put. A list's Add takes
// two position arguments, always -1, -1: entries keep the order of the calls.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "ddlib/persistent.h"
#include "ddlib/str.h"
#include "ddlib/types.h"
#include "ddlib/variant.h"

// ---------------------------------------------------------------- helpers

// A list of owned library objects, copied deeply (through clone(), so an
// entry keeps its most derived class).
template <class T>
class CDDOwnedList {
public:
    CDDOwnedList() = default;
    CDDOwnedList(const CDDOwnedList& other) { copyFrom(other); }
    CDDOwnedList(CDDOwnedList&&) noexcept = default;
    CDDOwnedList& operator=(CDDOwnedList&&) noexcept = default;
    CDDOwnedList& operator=(const CDDOwnedList& other) {
        if (this != &other) {
            CDDOwnedList copy(other);  // a failed copy leaves this list as it was
            m_items.swap(copy.m_items);
        }
        return *this;
    }
    void push(const T& item) {
        std::unique_ptr<T> copy(item.clone());
        append(std::move(copy));
    }
    // Takes over what an item of exactly this class holds instead of copying it.
    void push(T&& item) {
        std::unique_ptr<T> taken(typeid(item) == typeid(T) ? new T(std::move(item)) : item.clone());
        append(std::move(taken));
    }
    const T& back() const { return *m_items.back(); }
    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T& at(std::size_t i) { return *m_items.at(i); }
    const T& at(std::size_t i) const { return *m_items.at(i); }
    // The entry at i, lent.
    T* get(std::size_t i) const { return m_items.at(i).get(); }
    T* first() const { return m_items.empty() ? nullptr : m_items.front().get(); }

private:
    // A list that is being filled starts with room for a few entries.
    void append(std::unique_ptr<T> item) {
        if (m_items.capacity() == 0) m_items.reserve(8);
        m_items.push_back(std::move(item));
    }
    void copyFrom(const CDDOwnedList& other) {
        m_items.reserve(other.m_items.size());
        for (const auto& item : other.m_items) m_items.push_back(std::unique_ptr<T>(item->clone()));
    }
    std::vector<std::unique_ptr<T>> m_items;
};

// A nullable owned library object, copied deeply. reset frees the object it
// replaces, but not when it is handed the object it already owns.
template <class T>
class CDDOwned {
public:
    CDDOwned() = default;
    CDDOwned(const CDDOwned& other) : m_object(other.m_object ? other.m_object->clone() : nullptr) {}
    CDDOwned(CDDOwned&&) noexcept = default;
    CDDOwned& operator=(CDDOwned&&) noexcept = default;
    CDDOwned& operator=(const CDDOwned& other) {
        if (this != &other) m_object.reset(other.m_object ? other.m_object->clone() : nullptr);
        return *this;
    }
    void reset(T* object) {
        if (object != m_object.get()) m_object.reset(object);
    }
    T* get() const { return m_object.get(); }

private:
    std::unique_ptr<T> m_object;
};

// Declares clone() and the destructor; the library defines them
// (DDLIB_DEFINE_CLONE), so every class keeps its vtable, copy and
// destruction code in the library alone.
#define DDLIB_CLONE(Class)              \
    Class* clone() const override;      \
    ~Class() override;

// Declares the copy and the move of a class that declares DDLIB_CLONE; the
// library defines them (DDLIB_DEFINE_MOVE). A moved-from object is only fit
// to be destroyed or assigned to.
#define DDLIB_MOVE(Class)                           \
    Class(const Class&);                            \
    Class(Class&&) noexcept;                        \
    Class& operator=(const Class&);                 \
    Class& operator=(Class&&) noexcept;

// ---------------------------------------------------------------- definitions

class DDLIB_API CDDNamedVariant : public CDDPersistent {
public:
    CDDNamedVariant() = default;
    CDDNamedVariant(const CStrPP& name, const CDDCommonVariant& value) : m_name(name), m_value(value) {}
    DDLIB_CLONE(CDDNamedVariant)
    const CStrPP& getName() const { return m_name; }
    const CDDCommonVariant& getValue() const { return m_value; }
    // The parameter's value as an int (CDDCommonVariant::getInt).
    int getInt() const { return m_value.getInt(); }

private:
    CStrPP m_name;
    CDDCommonVariant m_value;
};

class DDLIB_API CDDNamedVariantList : public CDDPersistent {
public:
    CDDNamedVariantList() = default;
    DDLIB_MOVE(CDDNamedVariantList)
    DDLIB_CLONE(CDDNamedVariantList)
    void Add(const CDDNamedVariant& item, DDLong = -1, DDLong = -1);
    // The first parameter, or null.
    CDDNamedVariant* getBegin() const { return m_items.first(); }
    std::size_t getCount() const { return m_items.size(); }
    const CDDNamedVariant& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDOwnedList<CDDNamedVariant> m_items;
};

class DDLIB_API CDDDefinition : public CDDPersistent {
public:
    CDDDefinition();  // empty: ID 0, no name
    CDDDefinition(DDLong id, const CStrPP& name, enumDDObjectKind kind);
    DDLIB_MOVE(CDDDefinition)
    DDLIB_CLONE(CDDDefinition)

    DDLong getID() const { return m_id; }
    const CStrPP& getName() const { return m_name; }
    const CStrPP& name() const { return m_name; }
    enumDDObjectKind getKind() const { return m_kind; }
    bool isEmpty() const { return m_id == 0 && m_name.IsEmpty(); }
    // The named parameters of a parameterised method; lent. A definition
    // makes its list when first asked for one it may change.
    CDDNamedVariantList* getNamedParameters();
    const CDDNamedVariantList* getNamedParameters() const {
        return m_parameters.get() != nullptr ? m_parameters.get() : &noParameters();
    }

private:
    static const CDDNamedVariantList& noParameters();

    DDLong m_id = 0;
    CStrPP m_name;
    enumDDObjectKind m_kind = DDKindVariable;
    CDDOwned<CDDNamedVariantList> m_parameters;  // null: none yet
};

// Ordered definitions; Add copies.
class DDLIB_API CDDDefinitionList : public CDDPersistent {
public:
    CDDDefinitionList();
    DDLIB_CLONE(CDDDefinitionList)
    void Add(const CDDDefinition& definition, DDLong = -1, DDLong = -1);
    std::size_t getCount() const { return m_items.size(); }
    const CDDDefinition& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDOwnedList<CDDDefinition> m_items;
};

// An unordered set in name, kept in insertion order with repeats; Insert copies.
class DDLIB_API CDDDefinitionSet : public CDDPersistent {
public:
    DDLIB_CLONE(CDDDefinitionSet)
    void Insert(const CDDDefinition& definition);
    std::size_t getCount() const { return m_items.size(); }
    const CDDDefinition& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDOwnedList<CDDDefinition> m_items;
};

class DDLIB_API CDDVariableDefinitionSet : public CDDPersistent {
public:
    DDLIB_CLONE(CDDVariableDefinitionSet)
    void Insert(const CDDDefinition& definition);
    std::size_t getCount() const { return m_items.size(); }
    const CDDDefinition& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDOwnedList<CDDDefinition> m_items;
};

// A command's transaction, named for the relation sets.
class DDLIB_API CDDTransactionRef : public CDDPersistent {
public:
    CDDTransactionRef(int number, const CDDDefinition& command);
    DDLIB_CLONE(CDDTransactionRef)
    int getNumber() const { return m_number; }
    const CDDDefinition& getCommand() const { return m_command; }

private:
    int m_number;
    CDDDefinition m_command;
};

// ---------------------------------------------------------------- item base

class DDLIB_API CDDObject : public CDDPersistent {
public:
    explicit CDDObject(const CDDDefinition& definition);
    CDDObject(const CDDObject&) = default;
    CDDObject& operator=(const CDDObject&) = default;
    ~CDDObject() override;
    CDDObject* clone() const override = 0;

    virtual CDDDefinition* getDefinition() { return &m_definition; }
    virtual const CDDDefinition* getcDefinition() const { return &m_definition; }

    void putAttributesAvailable(bool available);
    bool getAttributesAvailable() const { return m_available; }

private:
    CDDDefinition m_definition;
    bool m_available = false;
};

// ---------------------------------------------------------------- variables

// Class bits 0 to 18; each bit remembers whether it was ever put. A bit
// outside 0 to 18 is ignored.
template <class Bit>
class DDLIB_API CDDClassBits : public CDDPersistent {
public:
    void putClassInfo(Bit bit, bool on);
    bool getClassInfo(Bit bit) const { return valid(bit) && (m_bits >> bit & 1u) != 0; }
    bool wasPut(Bit bit) const { return valid(bit) && (m_touched >> bit & 1u) != 0; }
    std::uint32_t getMask() const { return m_bits; }

protected:
    virtual const char* traceName() const = 0;

private:
    static bool valid(Bit bit) { return bit >= 0 && bit < kDDClassBitCount; }
    std::uint32_t m_bits = 0;
    std::uint32_t m_touched = 0;
};

extern template class CDDClassBits<enumDDVariableClassType>;
extern template class CDDClassBits<enumDDMethodClass>;

class DDLIB_API CDDVariableClass : public CDDClassBits<enumDDVariableClassType> {
public:
    DDLIB_CLONE(CDDVariableClass)

protected:
    const char* traceName() const override { return "CDDVariableClass::putClassInfo"; }
};

class DDLIB_API CDDMethodClass : public CDDClassBits<enumDDMethodClass> {
public:
    DDLIB_CLONE(CDDMethodClass)

protected:
    const char* traceName() const override { return "CDDMethodClass::putClassInfo"; }
};

class DDLIB_API CDDEnumerator : public CDDPersistent {
public:
    CDDEnumerator();
    DDLIB_MOVE(CDDEnumerator)
    DDLIB_CLONE(CDDEnumerator)
    void putValue(DDLong value);
    void putDescription(CStrPP text);
    void putHelp(CStrPP text);
    DDLong getValue() const { return m_value; }
    const std::optional<CStrPP>& getDescription() const { return m_description; }
    const std::optional<CStrPP>& getHelp() const { return m_help; }

private:
    DDLong m_value = 0;
    std::optional<CStrPP> m_description;
    std::optional<CStrPP> m_help;
};

class DDLIB_API CDDBitEnumerator : public CDDPersistent {
public:
    explicit CDDBitEnumerator(DDLong bit);
    DDLIB_MOVE(CDDBitEnumerator)
    DDLIB_CLONE(CDDBitEnumerator)
    void putDescription(CStrPP text);
    void putHelp(CStrPP text);
    void putMethod(const CDDDefinition& method);
    DDLong getValue() const { return m_value; }
    const std::optional<CStrPP>& getDescription() const { return m_description; }
    const std::optional<CStrPP>& getHelp() const { return m_help; }
    const std::optional<CDDDefinition>& getMethod() const { return m_method; }

private:
    DDLong m_value;
    std::optional<CStrPP> m_description;
    std::optional<CStrPP> m_help;
    std::optional<CDDDefinition> m_method;
};

class DDLIB_API CDDEnumeratorSet : public CDDPersistent {
public:
    DDLIB_CLONE(CDDEnumeratorSet)
    void Add(const CDDEnumerator& item, DDLong = -1, DDLong = -1);
    void Add(CDDEnumerator&& item, DDLong = -1, DDLong = -1);  // the same, taking over what item holds
    std::size_t getCount() const { return m_items.size(); }
    const CDDEnumerator& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDOwnedList<CDDEnumerator> m_items;
};

class DDLIB_API CDDBitEnumeratorSet : public CDDPersistent {
public:
    DDLIB_CLONE(CDDBitEnumeratorSet)
    void Add(const CDDBitEnumerator& item, DDLong = -1, DDLong = -1);
    void Add(CDDBitEnumerator&& item, DDLong = -1, DDLong = -1);  // the same, taking over what item holds
    std::size_t getCount() const { return m_items.size(); }
    const CDDBitEnumerator& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDOwnedList<CDDBitEnumerator> m_items;
};

class DDLIB_API CDDType : public CDDPersistent {
public:
    explicit CDDType(enumDDVariableType type);
    DDLIB_CLONE(CDDType)

    enumDDVariableType getType() const { return m_type; }

    void putSize(int size);
    void putScalingFactor(double factor);
    void putDisplayFormat(CStrPP format);
    void putEditFormat(CStrPP format);
    void putMaxRangeNo(int number);
    void putMinValues(int range, const CDDCommonVariant& value);
    void putMaxValues(int range, const CDDCommonVariant& value);
    void putDefaultValue(const CDDCommonVariant& value);
    void putMaxEnumIndex(DDLong index);
    void putMaxBitEnumIndex(DDLong index);
    CDDEnumeratorSet* getEnumeratorSet() { return &m_enumerators; }
    CDDBitEnumeratorSet* getBitEnumeratorSet() { return &m_bitEnumerators; }

    const std::optional<int>& getSize() const { return m_size; }
    const std::optional<double>& getScalingFactor() const { return m_scaling; }
    const std::optional<CStrPP>& getDisplayFormat() const { return m_displayFormat; }
    const std::optional<CStrPP>& getEditFormat() const { return m_editFormat; }
    const std::optional<int>& getMaxRangeNo() const { return m_maxRangeNo; }
    const std::map<int, CDDCommonVariant>& getMinValues() const { return m_minValues; }
    const std::map<int, CDDCommonVariant>& getMaxValues() const { return m_maxValues; }
    const std::optional<CDDCommonVariant>& getDefaultValue() const { return m_default; }
    const std::optional<DDLong>& getMaxEnumIndex() const { return m_maxEnumIndex; }
    const std::optional<DDLong>& getMaxBitEnumIndex() const { return m_maxBitEnumIndex; }
    const CDDEnumeratorSet& enumerators() const { return m_enumerators; }
    const CDDBitEnumeratorSet& bitEnumerators() const { return m_bitEnumerators; }

private:
    enumDDVariableType m_type;
    std::optional<int> m_size;
    std::optional<double> m_scaling;
    std::optional<CStrPP> m_displayFormat;
    std::optional<CStrPP> m_editFormat;
    std::optional<int> m_maxRangeNo;
    std::map<int, CDDCommonVariant> m_minValues;
    std::map<int, CDDCommonVariant> m_maxValues;
    std::optional<CDDCommonVariant> m_default;
    std::optional<DDLong> m_maxEnumIndex;
    std::optional<DDLong> m_maxBitEnumIndex;
    CDDEnumeratorSet m_enumerators;
    CDDBitEnumeratorSet m_bitEnumerators;
};

class DDLIB_API CDDVariable : public CDDObject {
public:
    explicit CDDVariable(const CDDDefinition& definition);
    DDLIB_CLONE(CDDVariable)

    void putLabel(CStrPP text);
    void putHelp(CStrPP text);
    CDDVariableClass* getClass() { return &m_class; }
    void setTypeInfo(CDDType* type);
    CDDType* getTypeInfo() const { return m_type.get(); }
    void putConstantUnit(CStrPP unit);
    void putHandling(enumDDVariableHandlingType right, bool granted);
    void setPreEditActions(CDDDefinitionList* list);
    void setPostEditActions(CDDDefinitionList* list);
    void setPreReadActions(CDDDefinitionList* list);
    void setPostReadActions(CDDDefinitionList* list);
    void setPreWriteActions(CDDDefinitionList* list);
    void setPostWriteActions(CDDDefinitionList* list);

    const std::optional<CStrPP>& getLabel() const { return m_label; }
    const std::optional<CStrPP>& getHelp() const { return m_help; }
    const CDDVariableClass& getClassInfo() const { return m_class; }
    const std::optional<CStrPP>& getConstantUnit() const { return m_unit; }
    // Unset until a putHandling call names the right.
    const std::optional<bool>& getHandling(enumDDVariableHandlingType right) const {
        return right == DDHandlingWrite ? m_write : m_read;
    }
    CDDDefinitionList* getPreEditActions() const { return m_preEdit.get(); }
    CDDDefinitionList* getPostEditActions() const { return m_postEdit.get(); }
    CDDDefinitionList* getPreReadActions() const { return m_preRead.get(); }
    CDDDefinitionList* getPostReadActions() const { return m_postRead.get(); }
    CDDDefinitionList* getPreWriteActions() const { return m_preWrite.get(); }
    CDDDefinitionList* getPostWriteActions() const { return m_postWrite.get(); }

private:
    std::optional<CStrPP> m_label;
    std::optional<CStrPP> m_help;
    CDDVariableClass m_class;
    CDDOwned<CDDType> m_type;
    std::optional<CStrPP> m_unit;
    std::optional<bool> m_write;
    std::optional<bool> m_read;
    CDDOwned<CDDDefinitionList> m_preEdit, m_postEdit, m_preRead, m_postRead, m_preWrite, m_postWrite;
};

// ---------------------------------------------------------------- blocks and commands

class DDLIB_API CDDBlock : public CDDObject {
public:
    explicit CDDBlock(const CDDDefinition& definition, enumDDBlockKind kind = DDBlockKind0);
    DDLIB_CLONE(CDDBlock)
    void putType(enumDDBlockType type);
    void putNumber(DDLong number);
    void putBlockKind(enumDDBlockKind kind);
    const std::optional<enumDDBlockType>& getType() const { return m_type; }
    const std::optional<DDLong>& getNumber() const { return m_number; }
    enumDDBlockKind getBlockKind() const { return m_kind; }

private:
    std::optional<enumDDBlockType> m_type;
    std::optional<DDLong> m_number;
    enumDDBlockKind m_kind;
};

class DDLIB_API CDDIndex : public CDDPersistent {
public:
    explicit CDDIndex(DDLong index);
    DDLIB_CLONE(CDDIndex)
    DDLong getIndex() const { return m_index; }

private:
    DDLong m_index;
};

class DDLIB_API CDDReference : public CDDPersistent {
public:
    CDDReference() = default;
    DDLIB_MOVE(CDDReference)
    DDLIB_CLONE(CDDReference)
    void putDefinition(const CDDDefinition& definition);
    const std::optional<CDDDefinition>& getDefinition() const { return m_definition; }

private:
    std::optional<CDDDefinition> m_definition;
};

class DDLIB_API CDDDataItem : public CDDPersistent {
public:
    CDDDataItem();
    DDLIB_MOVE(CDDDataItem)
    DDLIB_CLONE(CDDDataItem)
    void putKind(enumDDDataItemType kind);
    CDDReference* getReference() { return &m_reference; }
    void putMask(DDLong mask);
    void putConstantValue(const CDDCommonVariant& value);

    const std::optional<enumDDDataItemType>& getKind() const { return m_kind; }
    const CDDReference& reference() const { return m_reference; }
    const std::optional<DDLong>& getMask() const { return m_mask; }
    const std::optional<CDDCommonVariant>& getConstantValue() const { return m_constant; }

private:
    std::optional<enumDDDataItemType> m_kind;
    CDDReference m_reference;
    std::optional<DDLong> m_mask;
    std::optional<CDDCommonVariant> m_constant;
};

class DDLIB_API CDDDataItemList : public CDDPersistent {
public:
    CDDDataItemList();
    DDLIB_CLONE(CDDDataItemList)
    void Add(const CDDDataItem& item, DDLong = -1, DDLong = -1);
    void Add(CDDDataItem&& item, DDLong = -1, DDLong = -1);  // the same, taking over what item holds
    std::size_t getCount() const { return m_items.size(); }
    const CDDDataItem& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDOwnedList<CDDDataItem> m_items;
};

class DDLIB_API CDDTransaction : public CDDPersistent {
public:
    explicit CDDTransaction(int number);
    DDLIB_MOVE(CDDTransaction)
    DDLIB_CLONE(CDDTransaction)
    int getNumber() const { return m_number; }
    void setRequest(CDDDataItemList* list);
    void setReply(CDDDataItemList* list);
    CDDDataItemList* getRequest() const { return m_request.get(); }
    CDDDataItemList* getReply() const { return m_reply.get(); }

private:
    int m_number;
    CDDOwned<CDDDataItemList> m_request;
    CDDOwned<CDDDataItemList> m_reply;
};

class DDLIB_API CDDTransactionSet : public CDDPersistent {
public:
    CDDTransactionSet();
    DDLIB_CLONE(CDDTransactionSet)
    void Insert(const CDDTransaction& transaction);
    void Insert(CDDTransaction&& transaction);  // the same, taking over what transaction holds
    std::size_t getCount() const { return m_items.size(); }
    const CDDTransaction& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDOwnedList<CDDTransaction> m_items;
};

class DDLIB_API CDDCommand : public CDDObject {
public:
    explicit CDDCommand(const CDDDefinition& definition);
    DDLIB_CLONE(CDDCommand)
    void putBlock(const CDDBlock& block);
    void setIndex(CDDIndex* index);
    void putOperation(enumDDCommandOperationType operation);
    void setTransactionSet(CDDTransactionSet* set);
    CDDTransactionSet* getTransactionSet() const { return m_transactions.get(); }

    CDDBlock* getBlock() const { return m_block.get(); }
    CDDIndex* getIndex() const { return m_index.get(); }
    const std::optional<enumDDCommandOperationType>& getOperation() const { return m_operation; }

private:
    CDDOwned<CDDBlock> m_block;
    CDDOwned<CDDIndex> m_index;
    std::optional<enumDDCommandOperationType> m_operation;
    CDDOwned<CDDTransactionSet> m_transactions;
};

// ---------------------------------------------------------------- menus and methods

class DDLIB_API CDDMenuItem : public CDDPersistent {
public:
    CDDMenuItem();  // a member entry, filled later
    explicit CDDMenuItem(const CDDDefinition& definition);
    DDLIB_MOVE(CDDMenuItem)
    DDLIB_CLONE(CDDMenuItem)
    void putDefinition(const CDDDefinition& definition);
    void putDescription(CStrPP text);
    void putHelp(CStrPP text);
    void putQualification(enumDDMenuItemQualificationType qualification, bool on);

    const std::optional<CDDDefinition>& getDefinition() const { return m_definition; }
    const std::optional<CStrPP>& getDescription() const { return m_description; }
    const std::optional<CStrPP>& getHelp() const { return m_help; }
    // Unset until put.
    std::optional<bool> getQualification(enumDDMenuItemQualificationType qualification) const;

private:
    std::optional<CDDDefinition> m_definition;
    std::optional<CStrPP> m_description;
    std::optional<CStrPP> m_help;
    std::map<int, bool> m_qualifications;
};

class DDLIB_API CDDMenuItemList : public CDDPersistent {
public:
    CDDMenuItemList();
    DDLIB_CLONE(CDDMenuItemList)
    void Add(const CDDMenuItem& item, DDLong = -1, DDLong = -1);
    void Add(CDDMenuItem&& item, DDLong = -1, DDLong = -1);  // the same, taking over what item holds
    std::size_t getCount() const { return m_items.size(); }
    const CDDMenuItem& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDOwnedList<CDDMenuItem> m_items;
};

class DDLIB_API CDDMenu : public CDDObject {
public:
    explicit CDDMenu(const CDDDefinition& definition);
    DDLIB_CLONE(CDDMenu)
    void putAccess(enumDDAccessType access);
    void putLabel(CStrPP text);
    void putHelp(CStrPP text);
    void setMenuItems(CDDMenuItemList* list);
    CDDMenuItemList* getMenuItems() const { return m_items.get(); }
    void setPreReadActions(CDDDefinitionList* list);
    void setPostReadActions(CDDDefinitionList* list);
    void setPreWriteActions(CDDDefinitionList* list);
    void setPostWriteActions(CDDDefinitionList* list);

    const std::optional<enumDDAccessType>& getAccess() const { return m_access; }
    const std::optional<CStrPP>& getLabel() const { return m_label; }
    const std::optional<CStrPP>& getHelp() const { return m_help; }
    CDDDefinitionList* getPreReadActions() const { return m_preRead.get(); }
    CDDDefinitionList* getPostReadActions() const { return m_postRead.get(); }
    CDDDefinitionList* getPreWriteActions() const { return m_preWrite.get(); }
    CDDDefinitionList* getPostWriteActions() const { return m_postWrite.get(); }

private:
    std::optional<enumDDAccessType> m_access;
    std::optional<CStrPP> m_label;
    std::optional<CStrPP> m_help;
    CDDOwned<CDDMenuItemList> m_items;
    CDDOwned<CDDDefinitionList> m_preRead, m_postRead, m_preWrite, m_postWrite;
};

class DDLIB_API CDDMethod : public CDDObject {
public:
    explicit CDDMethod(const CDDDefinition& definition);
    DDLIB_CLONE(CDDMethod)
    void putLabel(CStrPP text);
    void putHelp(CStrPP text);
    void putAccess(enumDDAccessType access);
    CDDMethodClass* getClass() { return &m_class; }
    void putValidity(bool valid);

    const std::optional<CStrPP>& getLabel() const { return m_label; }
    const std::optional<CStrPP>& getHelp() const { return m_help; }
    const std::optional<enumDDAccessType>& getAccess() const { return m_access; }
    const CDDMethodClass& getClassInfo() const { return m_class; }
    const std::optional<bool>& getValidity() const { return m_validity; }

private:
    std::optional<CStrPP> m_label;
    std::optional<CStrPP> m_help;
    std::optional<enumDDAccessType> m_access;
    CDDMethodClass m_class;
    std::optional<bool> m_validity;
};

// ---------------------------------------------------------------- collections and relations

class DDLIB_API CDDMember : public CDDPersistent {
public:
    explicit CDDMember(const CStrPP& name);
    DDLIB_CLONE(CDDMember)
    void putDefinition(const CDDDefinition& definition);
    void putDescription(CStrPP text);
    void putHelp(CStrPP text);
    const CStrPP& getName() const { return m_name; }
    CStrPP getDescription() const { return m_description.value_or(CStrPP()); }
    CStrPP getHelp() const { return m_help.value_or(CStrPP()); }
    const std::optional<CDDDefinition>& definition() const { return m_definition; }
    const std::optional<CStrPP>& description() const { return m_description; }
    const std::optional<CStrPP>& help() const { return m_help; }

private:
    CStrPP m_name;
    std::optional<CDDDefinition> m_definition;
    std::optional<CStrPP> m_description;
    std::optional<CStrPP> m_help;
};

// The members of a set, shared by the set's copies: a copy costs one
// reference. A member never changes once it is in a set, so each member is
// shared on its own: a set changed while its list is shared first takes a
// list of its own that holds the same members. A member therefore lives as
// long as some set holds it, and a change never shows in another set.
// Members are only handed out const; find looks the first member of a name
// up by key.
class DDLIB_API CDDSharedMembers {
public:
    CDDSharedMembers() = default;
    CDDSharedMembers(const CDDSharedMembers& other) noexcept;
    CDDSharedMembers(CDDSharedMembers&& other) noexcept;
    CDDSharedMembers& operator=(const CDDSharedMembers& other) noexcept;
    CDDSharedMembers& operator=(CDDSharedMembers&& other) noexcept;
    ~CDDSharedMembers();
    void push(const CDDMember& member);
    std::size_t size() const;
    const CDDMember& at(std::size_t i) const;
    // The first member of that name, or null.
    const CDDMember* find(const CStrPP& name) const;

private:
    struct Block;
    static void release(Block* block) noexcept;
    void unshare();
    Block* m_block = nullptr;  // null: no member yet
};

class DDLIB_API CDDMemberSet : public CDDPersistent {
public:
    DDLIB_CLONE(CDDMemberSet)
    void Add(const CDDMember& member, DDLong = -1, DDLong = -1);
    // The first member of that name, lent; null when there is none. A lent
    // member stays valid while this set lives and holds it, whatever is done
    // to the set's copies.
    const CDDMember* getItem(const CStrPP& name) const;
    std::size_t getCount() const { return m_items.size(); }
    // The member at i, lent as by getItem.
    const CDDMember& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDSharedMembers m_items;
};

class DDLIB_API CDDCollection : public CDDObject {
public:
    explicit CDDCollection(const CDDDefinition& definition);
    DDLIB_CLONE(CDDCollection)
    void putLabel(CStrPP text);
    void putHelp(CStrPP text);
    void setMemberSet(CDDMemberSet* set);
    CDDMemberSet* getMemberSet() const { return m_members.get(); }
    const std::optional<CStrPP>& getLabel() const { return m_label; }
    const std::optional<CStrPP>& getHelp() const { return m_help; }

private:
    std::optional<CStrPP> m_label;
    std::optional<CStrPP> m_help;
    CDDOwned<CDDMemberSet> m_members;
};

class DDLIB_API CDDUnit : public CDDObject {
public:
    explicit CDDUnit(const CDDDefinition& definition);
    DDLIB_CLONE(CDDUnit)
    void putUnit(const CDDDefinition& unitVariable);
    void setReread(CDDVariableDefinitionSet* set);
    CDDVariableDefinitionSet* getReread() const { return m_reread.get(); }
    const std::optional<CDDDefinition>& getUnit() const { return m_unit; }

private:
    std::optional<CDDDefinition> m_unit;
    CDDOwned<CDDVariableDefinitionSet> m_reread;
};

class DDLIB_API CDDRefresh : public CDDObject {
public:
    explicit CDDRefresh(const CDDDefinition& definition);
    DDLIB_CLONE(CDDRefresh)
    void setChanged(CDDVariableDefinitionSet* set);
    void setReread(CDDVariableDefinitionSet* set);
    CDDVariableDefinitionSet* getChanged() const { return m_changed.get(); }
    CDDVariableDefinitionSet* getReread() const { return m_reread.get(); }

private:
    CDDOwned<CDDVariableDefinitionSet> m_changed;
    CDDOwned<CDDVariableDefinitionSet> m_reread;
};

// Kinds the device description has no item of; they carry their definition only.
#define DDLIB_PLAIN_ITEM(Class)                                      \
    class DDLIB_API Class : public CDDObject {                       \
    public:                                                          \
        explicit Class(const CDDDefinition& d) : CDDObject(d) {}     \
        DDLIB_CLONE(Class)                                      \
    };
DDLIB_PLAIN_ITEM(CDDEditDisplay)
DDLIB_PLAIN_ITEM(CDDWriteAsOne)
DDLIB_PLAIN_ITEM(CDDArray)
DDLIB_PLAIN_ITEM(CDDItemArray)
DDLIB_PLAIN_ITEM(CDDConnection)
DDLIB_PLAIN_ITEM(CDDRecord)
DDLIB_PLAIN_ITEM(CDDVariableList)
DDLIB_PLAIN_ITEM(CDDResponseCodes)
#undef DDLIB_PLAIN_ITEM

// ---------------------------------------------------------------- method locals

// Named values handed to a method context before a dialog; Add copies.
class DDLIB_API CVBCollection : public CDDPersistent {
public:
    DDLIB_CLONE(CVBCollection)
    void Add(const CStrPP& name, const CDDCommonVariant& value);
    std::size_t getCount() const { return m_items.size(); }
    const CDDNamedVariant& getAt(std::size_t i) const { return m_items.at(i); }

private:
    CDDOwnedList<CDDNamedVariant> m_items;
};
