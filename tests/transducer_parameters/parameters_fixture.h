// The Transducer Block's parameters as the host sees them: the items of this
// part of the block and small readers for what a filled object tells.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/item_fixture.h"

namespace parameter_tests {

using Ids = std::vector<DDLong>;
using Lines = std::vector<std::string>;
using item_tests::text;

// The block item, its 104 variables and its four unit relations.
inline Ids ownItems()
{
    Ids ids;
    auto range = [&ids](DDLong first, DDLong last) {
        for (DDLong id = first; id <= last; ++id) ids.push_back(id);
    };
    range(item_id::trans1_low_flow_cut_off, item_id::trans1_secondary_value_1_unit);
    range(item_id::trans1_scale_out_lower_value, item_id::trans1_scale_out_lower_value);
    range(item_id::trans1_scale_out_upper_value, item_id::trans1_secondary_value_2_unit);
    range(item_id::trans1_lin_type, item_id::trans1_tab_max_number);
    range(item_id::trans1_tab_min_number, item_id::trans1_tab_min_number);
    range(item_id::trans1_tab_op_code, item_id::TB_SECONDARY_VALUE_1_UNIT);
    range(item_id::span, item_id::trans1_bias_press_last);
    range(item_id::trans1_meas_begin, item_id::trans1_meas_begin);
    range(item_id::trans1_meas_end, item_id::trans1_max_press_event);
    range(item_id::trans1_displ_lin_beg, item_id::trans1_displ_lin_beg);
    range(item_id::trans1_displ_lin_end, item_id::trans1_process_con_m);
    range(item_id::TB_TOTALIZER_UNIT_OV, item_id::TB_TOTALIZER_UNIT_OV);
    return ids;
}

inline Ids ownVariables()
{
    Ids ids;
    for (DDLong id : ownItems())
        if (isItemOfKind(id, DDKindVariable)) ids.push_back(id);
    return ids;
}

using item_tests::nameOf;

inline std::vector<DDLong> valuesOf(const CDDEnumeratorSet& set)
{
    std::vector<DDLong> values;
    for (std::size_t i = 0; i < set.getCount(); ++i) values.push_back(set.getAt(i).getValue());
    return values;
}

inline std::vector<DDLong> valuesOf(const CDDBitEnumeratorSet& set)
{
    std::vector<DDLong> values;
    for (std::size_t i = 0; i < set.getCount(); ++i) values.push_back(set.getAt(i).getValue());
    return values;
}

inline std::vector<std::string> namesOf(const CDDDefinitionList* list)
{
    std::vector<std::string> names;
    if (list == nullptr) return names;
    for (std::size_t i = 0; i < list->getCount(); ++i) names.push_back(list->getAt(i).name().bytes());
    return names;
}

inline std::vector<std::string> namesOf(const CDDVariableDefinitionSet* set)
{
    std::vector<std::string> names;
    if (set == nullptr) return names;
    for (std::size_t i = 0; i < set->getCount(); ++i) names.push_back(set->getAt(i).name().bytes());
    return names;
}

// The position of the first (or last) line that starts with prefix; -1 for none.
inline std::ptrdiff_t indexOf(const Lines& lines, const std::string& prefix, bool last = false)
{
    std::ptrdiff_t found = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(prefix, 0) != 0) continue;
        found = static_cast<std::ptrdiff_t>(i);
        if (!last) break;
    }
    return found;
}

// Whether the right was granted (an unset right is not).
inline bool granted(const CDDVariable& variable, enumDDVariableHandlingType right)
{
    return variable.getHandling(right).value_or(false);
}

class ParametersTest : public item_tests::ItemTest {
protected:
    // The item's function through a dispatcher, on a fresh object of its kind.
    template <class Object>
    std::unique_ptr<Object> run(DDLong id)
    {
        auto object = objectFor<Object>(id);
        EXPECT_EQ(calculation.calculateAttributes02(5, object.get()), object.get()) << nameOf(id);
        EXPECT_TRUE(object->getAttributesAvailable()) << nameOf(id);
        return object;
    }

    std::unique_ptr<CDDVariable> variable(DDLong id) { return run<CDDVariable>(id); }

    // The enumerators of a fresh request, kept alive with their variable for the test.
    const CDDEnumeratorSet& enumeratorsOf(DDLong id)
    {
        m_kept.push_back(variable(id));
        return m_kept.back()->getTypeInfo()->enumerators();
    }

    // The calls and host requests of one request for the variable.
    Lines callsOf(DDLong id)
    {
        auto object = objectFor<CDDVariable>(id);
        item_tests::CallLog log(host);
        calculation.calculateAttributes02(5, object.get());
        return log.lines;
    }

    using ItemTest::setValue;
    void setValue(DDLong id, int value) { host.values[id] = CDDCommonVariant(value); }

    // Host reads of one variable since the last reset.
    int readsOf(DDLong id) { return host.valueReads[id]; }
    void resetReads()
    {
        host.valueReads.clear();
        host.totalValueReads = 0;
    }

private:
    std::vector<std::unique_ptr<CDDVariable>> m_kept;
};

}  // namespace parameter_tests
