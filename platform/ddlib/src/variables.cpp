// Variables and their parts: class bits, enumerators, type.
#include "trace.h"

using ddlib::detail::note;

template <class Bit>
void CDDClassBits<Bit>::putClassInfo(Bit bit, bool on)
{
    if (valid(bit)) {
        const std::uint32_t mask = std::uint32_t{1} << bit;
        m_bits = on ? (m_bits | mask) : (m_bits & ~mask);
        m_touched |= mask;
    }
    note(this, traceName(), bit, on);
}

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

void CDDEnumerator::putDescription(const CStrPP& text)
{
    m_description = text;
    note(this, "CDDEnumerator::putDescription", text);
}

void CDDEnumerator::putHelp(const CStrPP& text)
{
    m_help = text;
    note(this, "CDDEnumerator::putHelp", text);
}

CDDBitEnumerator::CDDBitEnumerator(DDLong bit) : m_value(bit)
{
    note(this, "CDDBitEnumerator::CDDBitEnumerator", bit);
}

void CDDBitEnumerator::putDescription(const CStrPP& text)
{
    m_description = text;
    note(this, "CDDBitEnumerator::putDescription", text);
}

void CDDBitEnumerator::putHelp(const CStrPP& text)
{
    m_help = text;
    note(this, "CDDBitEnumerator::putHelp", text);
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

void CDDBitEnumeratorSet::Add(const CDDBitEnumerator& item, DDLong first, DDLong last)
{
    m_items.push(item);
    note(this, "CDDBitEnumeratorSet::Add", item, first, last);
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

void CDDType::putDisplayFormat(const CStrPP& format)
{
    m_displayFormat = format;
    note(this, "CDDType::putDisplayFormat", format);
}

void CDDType::putEditFormat(const CStrPP& format)
{
    m_editFormat = format;
    note(this, "CDDType::putEditFormat", format);
}

void CDDType::putMaxRangeNo(int number)
{
    m_maxRangeNo = number;
    note(this, "CDDType::putMaxRangeNo", number);
}

void CDDType::putMinValues(int range, const CDDCommonVariant& value)
{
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

void CDDVariable::putLabel(const CStrPP& text)
{
    m_label = text;
    note(this, "CDDVariable::putLabel", text);
}

void CDDVariable::putHelp(const CStrPP& text)
{
    m_help = text;
    note(this, "CDDVariable::putHelp", text);
}

void CDDVariable::putConstantUnit(const CStrPP& unit)
{
    m_unit = unit;
    note(this, "CDDVariable::putConstantUnit", unit);
}

// A right other than read or write is ignored.
void CDDVariable::putHandling(enumDDVariableHandlingType right, bool granted)
{
    if (right == DDHandlingWrite) m_write = granted;
    if (right == DDHandlingRead) m_read = granted;
    note(this, "CDDVariable::putHandling", right, granted);
}

DDLIB_DEFINE_SET(CDDVariable, setTypeInfo, CDDType, m_type)
DDLIB_DEFINE_SET(CDDVariable, setPreEditActions, CDDDefinitionList, m_preEdit)
DDLIB_DEFINE_SET(CDDVariable, setPostEditActions, CDDDefinitionList, m_postEdit)
DDLIB_DEFINE_SET(CDDVariable, setPreReadActions, CDDDefinitionList, m_preRead)
DDLIB_DEFINE_SET(CDDVariable, setPostReadActions, CDDDefinitionList, m_postRead)
DDLIB_DEFINE_SET(CDDVariable, setPreWriteActions, CDDDefinitionList, m_preWrite)
DDLIB_DEFINE_SET(CDDVariable, setPostWriteActions, CDDDefinitionList, m_postWrite)

DDLIB_DEFINE_CLONE(CDDVariableClass)
DDLIB_DEFINE_CLONE(CDDMethodClass)
DDLIB_DEFINE_CLONE(CDDEnumerator)
DDLIB_DEFINE_CLONE(CDDBitEnumerator)
DDLIB_DEFINE_CLONE(CDDEnumeratorSet)
DDLIB_DEFINE_CLONE(CDDBitEnumeratorSet)
DDLIB_DEFINE_CLONE(CDDType)
DDLIB_DEFINE_CLONE(CDDVariable)
