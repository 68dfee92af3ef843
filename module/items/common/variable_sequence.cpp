// The one sequence every variable's calc_X runs: label, help, class, type
// with size, formats, default, ranges and enumerators, constant unit,
// handling and action lists, in this order unless the item's data moves a step.
#include <memory>
#include <utility>

#include "items/common/item_data.h"

namespace items {
namespace {

// Turns one VariableData into calls on the host's CDDVariable. runSequence() checks the item's
// type, creates the objects the run shares and hands them to VariableSteps, whose run() calls the
// steps in order. Inside type(), numeric(), enumerated() and defaultValue() write through
// typeInfo() into the type object set just before. Steps that depend on the host's current state
// pass the shared ItemCall to a function from the data. The array below fixes the order in which
// actions() takes the kinds, whatever order the data lists them in.
constexpr ActionKind kActionOrder[] = {ActionKind::PreEdit, ActionKind::PostEdit, ActionKind::PreRead,
                                       ActionKind::PostRead, ActionKind::PreWrite, ActionKind::PostWrite};

// Returns null outside the three numeric types; numeric() uses the result unchecked, and type()
// calls it for those three only.
const char* generatedFormat(enumDDVariableType type)
{
    switch (type) {
    case DDTypeFloat:
        return "%G";
    case DDTypeInteger:
        return "%d";
    case DDTypeUnsigned:
        return "%u";
    default:
        return nullptr;
    }
}

// For a type not named here, such as DDTypeFloat, the size in the data is never passed on to the
// host.
bool hasSize(enumDDVariableType type)
{
    return type == DDTypeInteger || type == DDTypeUnsigned || type == DDTypeEnumerated ||
           type == DDTypeBitEnumerated || type == DDTypeString;
}

// Keeps references only, so the data and the objects made in runSequence() must outlive it; it
// lives there as a temporary for a single run().
class VariableSteps {
public:
    VariableSteps(CAttributeCalculation& calculation, ItemCall& call, CDDVariable& variable,
                  const VariableData& data, CDDCommonVariant& scratchValue, CStrPP& scratchText)
        : m_calculation(calculation),
          m_call(call),
          m_variable(variable),
          m_data(data),
          m_scratchValue(scratchValue),
          m_scratchText(scratchText)
    {
    }

    // The flags move a step but never drop or double it: of each pair of opposite tests exactly
    // one holds. With handlingAfterClass set, handling has already run before type(), so
    // actionsBeforeHandling no longer changes the order.
    void run()
    {
        // These bits are not the final ones: the later call for m_data.classBits resets the class
        // info again before it puts its own.
        if (m_data.preludeClassBits != 0) {
            m_variable.putLabel("");
            classBits(m_data.preludeClassBits);
        }
        if (m_data.classBeforeLabel) classBits(m_data.classBits);
        label();
        help();
        if (!m_data.classBeforeLabel) classBits(m_data.classBits);
        if (m_data.handlingAfterClass) handling();
        type();
        unit();
        if (m_data.actionsBeforeHandling) actions();
        if (!m_data.handlingAfterClass) handling();
        if (!m_data.actionsBeforeHandling) actions();
        m_variable.putAttributesAvailable(true);
    }

private:
    // Dereferences without a check, so a step that uses it has to run after setTypeInfo() in
    // type().
    CDDType& typeInfo() const { return *m_variable.getTypeInfo(); }

    void label()
    {
        // An item without a label still gets an empty one, whereas help() and unit() put nothing
        // when their text is null.
        m_variable.putLabel("");
        if (m_data.label != nullptr) m_variable.putLabel(m_data.label);
    }

    void help()
    {
        if (m_data.help == nullptr) return;
        m_variable.putHelp("");
        m_variable.putHelp(m_data.help);
    }

    void classBits(std::uint32_t bits)
    {
        m_calculation.resetVariableClassInfo(m_variable.getClass());
        for (int bit = 0; bit < kDDClassBitCount; ++bit) {
            // The shift binds tighter than the &, so this tests one bit per pass: bits = 5 puts
            // class types 0 and 2. Bits from kDDClassBitCount upwards are ignored.
            if ((bits >> bit & 1u) != 0)
                m_variable.getClass()->putClassInfo(static_cast<enumDDVariableClassType>(bit), true);
        }
    }

    void type()
    {
        m_variable.setTypeInfo(new CDDType(m_data.type));
        if (hasSize(m_data.type)) typeInfo().putSize(m_data.size);
        switch (m_data.type) {
        case DDTypeFloat:
        case DDTypeInteger:
        case DDTypeUnsigned:
            numeric();
            break;
        case DDTypeString:
            defaultValue();
            break;
        case DDTypeEnumerated:
            typeInfo().putMaxEnumIndex(m_data.maxIndex);
            enumerated(false);
            break;
        case DDTypeBitEnumerated:
            typeInfo().putMaxBitEnumIndex(m_data.maxIndex);
            enumerated(true);
            break;
        default:
            break;
        }
    }

    void numeric()
    {
        const char* format = generatedFormat(m_data.type);
        typeInfo().putScalingFactor(1.0);
        typeInfo().putDisplayFormat(format);
        typeInfo().putEditFormat(format);
        // This is the highest range index, not a count: 0 where limits exist, since rangeLimit()
        // writes to index 0 only, and -1 where there are none.
        typeInfo().putMaxRangeNo(m_data.limits.empty() ? -1 : 0);
        defaultValue();
        // A chooser takes precedence over a fixed displayFormat. If it returns null, the generated
        // format stays, so a float is put as "%G" once more. The edit format is the generated one
        // in every case.
        if (m_data.chooseDisplayFormat != nullptr) {
            m_scratchText = format;
            if (const char* chosen = m_data.chooseDisplayFormat(m_call)) m_scratchText = chosen;
            typeInfo().putDisplayFormat(m_scratchText);
        } else if (m_data.displayFormat != nullptr) {
            m_scratchText = m_data.displayFormat;
            typeInfo().putDisplayFormat(m_scratchText);
        }
        for (const RangeLimit& limit : m_data.limits) rangeLimit(limit);
    }

    void rangeLimit(const RangeLimit& limit)
    {
        auto put = [&](const CDDCommonVariant& value) {
            if (limit.bound == Bound::Min)
                typeInfo().putMinValues(0, value);
            else
                typeInfo().putMaxValues(0, value);
        };
        // A variable ID of 0 marks a constant bound; otherwise the bound is the host's value at
        // this request.
        if (limit.variable != 0) {
            m_scratchValue = m_call.value(limit.variable);
            put(m_scratchValue);
        } else {
            put(limit.constant.variant());
        }
    }

    void defaultValue()
    {
        // A computedDefault that returns no value leaves the default unput; the fixed defaultValue
        // is not tried as a fallback.
        if (m_data.computedDefault != nullptr) {
            if (std::optional<CDDCommonVariant> value = m_data.computedDefault(m_call))
                typeInfo().putDefaultValue(*value);
        } else if (m_data.defaultValue.present()) {
            typeInfo().putDefaultValue(m_data.defaultValue.variant());
        }
    }

    void enumerated(bool bits)
    {
        if (!m_data.defaultAfterEnumerators) defaultValue();
        // The chooser replaces the fixed list entirely, even when it returns an empty one.
        const std::span<const Enumerator> list =
            m_data.chooseEnumerators != nullptr ? m_data.chooseEnumerators(m_call) : m_data.enumerators;
        for (const Enumerator& enumerator : list) {
            if (bits)
                addBitEnumerator(enumerator);
            else
                addEnumerator(enumerator);
        }
        if (m_data.defaultAfterEnumerators) defaultValue();
    }

    void addEnumerator(const Enumerator& source)
    {
        CDDEnumerator enumerator;
        enumerator.putValue(source.value);
        enumerator.putDescription(source.description);
        enumerator.putHelp(source.help != nullptr ? source.help : "");
        typeInfo().getEnumeratorSet()->Add(std::move(enumerator), -1, -1);
    }

    void addBitEnumerator(const Enumerator& source)
    {
        CDDBitEnumerator enumerator(source.value);
        enumerator.putDescription(source.description);
        enumerator.putHelp(source.help != nullptr ? source.help : "");
        // No bit runs a method: each names an empty definition.
        enumerator.putMethod(*m_call.pool().push(new CDDDefinition()));
        typeInfo().getBitEnumeratorSet()->Add(std::move(enumerator), -1, -1);
    }

    void unit()
    {
        if (m_data.unit == nullptr) return;
        m_variable.putConstantUnit("");
        m_variable.putConstantUnit(m_data.unit);
    }

    void handling()
    {
        // Returns ahead of the reset, so Handling::None leaves the variable's handling untouched.
        if (m_data.handling == Handling::None) return;
        m_calculation.resetVariableHandling(&m_variable);
        switch (m_data.handling) {
        case Handling::Read:
            m_variable.putHandling(DDHandlingRead, true);
            break;
        case Handling::ReadWrite:
            m_variable.putHandling(DDHandlingRead, true);
            m_variable.putHandling(DDHandlingWrite, true);
            break;
        case Handling::Conditional:
            // A missing writable function counts as not writable, which leaves reading alone.
            if (m_data.writable != nullptr && m_data.writable(m_call)) {
                m_variable.putHandling(DDHandlingWrite, true);
                m_variable.putHandling(DDHandlingRead, true);
            } else {
                m_variable.putHandling(DDHandlingRead, true);
            }
            break;
        case Handling::None:
            break;
        }
    }

    void actions()
    {
        for (ActionKind kind : kActionOrder) {
            bool present = false;
            for (const Action& action : m_data.actions) present = present || action.kind == kind;
            // A kind the data never names gets no setter call. A kind that is named but whose
            // actions all drop out below still gets an empty list.
            if (!present) continue;
            auto list = std::make_unique<CDDDefinitionList>();
            for (const Action& action : m_data.actions) {
                if (action.kind != kind) continue;
                const CDDDefinition* method = m_calculation.definition(action.method);
                if (method == nullptr) continue;
                // Asked only once the method has resolved, so the condition is not evaluated for
                // an action that is dropped anyway.
                if (action.when != nullptr && !action.when(m_call)) continue;
                list->Add(*method, -1, -1);
            }
            // Until here the unique_ptr frees the list if a call in the loop throws; release()
            // then gives the bare pointer to the setter for this kind.
            setActions(kind, list.release());
        }
    }

    void setActions(ActionKind kind, CDDDefinitionList* list)
    {
        switch (kind) {
        case ActionKind::PreEdit:
            m_variable.setPreEditActions(list);
            break;
        case ActionKind::PostEdit:
            m_variable.setPostEditActions(list);
            break;
        case ActionKind::PreRead:
            m_variable.setPreReadActions(list);
            break;
        case ActionKind::PostRead:
            m_variable.setPostReadActions(list);
            break;
        case ActionKind::PreWrite:
            m_variable.setPreWriteActions(list);
            break;
        case ActionKind::PostWrite:
            m_variable.setPostWriteActions(list);
            break;
        }
    }

    CAttributeCalculation& m_calculation;
    ItemCall& m_call;
    CDDVariable& m_variable;
    const VariableData& m_data;
    CDDCommonVariant& m_scratchValue;
    CStrPP& m_scratchText;
};

}  // namespace

CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item, const VariableData& data)
{
    // Yields null for a null item as well as for one of another type; both go back to the caller
    // unchanged.
    auto* variable = dynamic_cast<CDDVariable*>(item);
    if (variable == nullptr) return item;
    // The locals of every variable function, released in reverse order.
    CDDCommonVariant scratchValue;
    CStrPP scratchText;
    CTemporaryObjectPool pool;
    ItemCall call(calculation, pool, context);
    VariableSteps(calculation, call, *variable, data, scratchValue, scratchText).run();
    return item;
}

}  // namespace items
