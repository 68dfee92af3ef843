// Variables and their parts: class bits, enumerators, type.
#include "trace.h"

using ddlib::detail::note;

// Keeps what describes a variable: its class bits, enumerators, type and the variable itself.
// Class bits are packed into one word, with a second word recording which bits were put. The other
// classes store each value and then report the call through note. Enumerators are gathered into
// sets, and a variable takes ownership of its type and of six action lists.
template <class Bit>
void CDDClassBits<Bit>::putClassInfo(Bit bit, bool on)
{
    // A bit refused here changes neither word, though the call is still traced below. The check
    // also keeps the shift in range, as shifting by 32 or more is undefined.
    if (valid(bit)) {
        const std::uint32_t mask = std::uint32_t{1} << bit;
        // Bit 3 gives mask 8: with m_bits at 5, on makes it 13, and off brings it back to 5.
        m_bits = on ? (m_bits | mask) : (m_bits & ~mask);
        // Set for off as well as on, so a bit put off can be told from one that was not put.
        m_touched |= mask;
    }
    // traceName is a virtual call: made only while tracing.
    if (ddlib::tracing()) note(this, traceName(), bit, on);
}

// The body of putClassInfo is in this source file, so other files can link only to the
// instantiations made here. A further bit type needs its own line.
template class CDDClassBits<enumDDVariableClassType>;
template class CDDClassBits<enumDDMethodClass>;

CDDEnumerator::CDDEnumerator()
{
    note(this, "CDDEnumerator::CDDEnumerator");
}

void CDDEnumerator::putValue(DDLong value)
{
    m_value = value;
    note(this, "CDDEnumerator::putValue", value);
}

void CDDEnumerator::putDescription(CStrPP text)
{
    m_description = std::move(text);
    note(this, "CDDEnumerator::putDescription", *m_description);
}

void CDDEnumerator::putHelp(CStrPP text)
{
    m_help = std::move(text);
    note(this, "CDDEnumerator::putHelp", *m_help);
}

CDDBitEnumerator::CDDBitEnumerator(DDLong bit) : m_value(bit)
{
    note(this, "CDDBitEnumerator::CDDBitEnumerator", bit);
}

void CDDBitEnumerator::putDescription(CStrPP text)
{
    m_description = std::move(text);
    note(this, "CDDBitEnumerator::putDescription", *m_description);
}

void CDDBitEnumerator::putHelp(CStrPP text)
{
    m_help = std::move(text);
    note(this, "CDDBitEnumerator::putHelp", *m_help);
}

void CDDBitEnumerator::putMethod(const CDDDefinition& method)
{
    m_method = method;
    note(this, "CDDBitEnumerator::putMethod", method);
}

void CDDEnumeratorSet::Add(const CDDEnumerator& item, DDLong first, DDLong last)
{
    m_items.push(item);
    note(this, "CDDEnumeratorSet::Add", item, first, last);
}

void CDDEnumeratorSet::Add(CDDEnumerator&& item, DDLong first, DDLong last)
{
    m_items.push(std::move(item));
    // Reads the stored enumerator for the trace, because item has already been moved from.
    note(this, "CDDEnumeratorSet::Add", m_items.back(), first, last);
}

void CDDBitEnumeratorSet::Add(const CDDBitEnumerator& item, DDLong first, DDLong last)
{
    m_items.push(item);
    note(this, "CDDBitEnumeratorSet::Add", item, first, last);
}

void CDDBitEnumeratorSet::Add(CDDBitEnumerator&& item, DDLong first, DDLong last)
{
    m_items.push(std::move(item));
    note(this, "CDDBitEnumeratorSet::Add", m_items.back(), first, last);
}

CDDType::CDDType(enumDDVariableType type) : m_type(type)
{
    note(this, "CDDType::CDDType", type);
}

void CDDType::putSize(int size)
{
    m_size = size;
    note(this, "CDDType::putSize", size);
}

void CDDType::putScalingFactor(double factor)
{
    m_scaling = factor;
    note(this, "CDDType::putScalingFactor", factor);
}

void CDDType::putDisplayFormat(CStrPP format)
{
    m_displayFormat = std::move(format);
    // The parameter gave up its text in the move, so the stored format is traced.
    note(this, "CDDType::putDisplayFormat", *m_displayFormat);
}

void CDDType::putEditFormat(CStrPP format)
{
    m_editFormat = std::move(format);
    note(this, "CDDType::putEditFormat", *m_editFormat);
}

void CDDType::putMaxRangeNo(int number)
{
    // Only stored: putMinValues and putMaxValues do not check their range against it, so the three
    // can be called in any order.
    m_maxRangeNo = number;
    note(this, "CDDType::putMaxRangeNo", number);
}

void CDDType::putMinValues(int range, const CDDCommonVariant& value)
{
    // Bounds are keyed by range number, and a repeated range replaces its value: putting 0 and
    // then 5 for range 1 leaves only 5. Minimum and maximum have separate maps, so a range may
    // have just one of them.
    m_minValues.insert_or_assign(range, value);
    note(this, "CDDType::putMinValues", range, value);
}

void CDDType::putMaxValues(int range, const CDDCommonVariant& value)
{
    m_maxValues.insert_or_assign(range, value);
    note(this, "CDDType::putMaxValues", range, value);
}

void CDDType::putDefaultValue(const CDDCommonVariant& value)
{
    m_default = value;
    note(this, "CDDType::putDefaultValue", value);
}

void CDDType::putMaxEnumIndex(DDLong index)
{
    m_maxEnumIndex = index;
    note(this, "CDDType::putMaxEnumIndex", index);
}

void CDDType::putMaxBitEnumIndex(DDLong index)
{
    m_maxBitEnumIndex = index;
    note(this, "CDDType::putMaxBitEnumIndex", index);
}

CDDVariable::CDDVariable(const CDDDefinition& definition) : CDDObject(definition) {}

void CDDVariable::putLabel(CStrPP text)
{
    m_label = std::move(text);
    note(this, "CDDVariable::putLabel", *m_label);
}

void CDDVariable::putHelp(CStrPP text)
{
    m_help = std::move(text);
    note(this, "CDDVariable::putHelp", *m_help);
}

void CDDVariable::putConstantUnit(CStrPP unit)
{
    m_unit = std::move(unit);
    note(this, "CDDVariable::putConstantUnit", *m_unit);
}

// A right other than read or write is ignored.
void CDDVariable::putHandling(enumDDVariableHandlingType right, bool granted)
{
    // The rights are independent: granting read and then refusing write leaves read granted. An
    // ignored right is still traced.
    if (right == DDHandlingWrite) m_write = granted;
    if (right == DDHandlingRead) m_read = granted;
    note(this, "CDDVariable::putHandling", right, granted);
}

// The variable frees its type and each action list separately. Every call therefore needs a heap
// object that nothing else owns, and one list must not serve two setters. Null clears the slot;
// setting again deletes the earlier object, so pointers to it must not be used afterwards.
DDLIB_DEFINE_SET(CDDVariable, setTypeInfo, CDDType, m_type)
DDLIB_DEFINE_SET(CDDVariable, setPreEditActions, CDDDefinitionList, m_preEdit)
DDLIB_DEFINE_SET(CDDVariable, setPostEditActions, CDDDefinitionList, m_postEdit)
DDLIB_DEFINE_SET(CDDVariable, setPreReadActions, CDDDefinitionList, m_preRead)
DDLIB_DEFINE_SET(CDDVariable, setPostReadActions, CDDDefinitionList, m_postRead)
DDLIB_DEFINE_SET(CDDVariable, setPreWriteActions, CDDDefinitionList, m_preWrite)
DDLIB_DEFINE_SET(CDDVariable, setPostWriteActions, CDDDefinitionList, m_postWrite)

DDLIB_DEFINE_CLONE(CDDVariableClass)
DDLIB_DEFINE_CLONE(CDDMethodClass)
DDLIB_DEFINE_MOVE(CDDEnumerator)
DDLIB_DEFINE_MOVE(CDDBitEnumerator)
DDLIB_DEFINE_CLONE(CDDEnumerator)
DDLIB_DEFINE_CLONE(CDDBitEnumerator)
DDLIB_DEFINE_CLONE(CDDEnumeratorSet)
DDLIB_DEFINE_CLONE(CDDBitEnumeratorSet)
DDLIB_DEFINE_CLONE(CDDType)
DDLIB_DEFINE_CLONE(CDDVariable)
