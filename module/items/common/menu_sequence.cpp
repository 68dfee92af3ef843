// The one sequence every menu's calc_X runs: access (first, after the label
// or last), label, help, action lists, then a fresh entry list filled in
// order, conditional runs worked out where they stand.
#include <memory>
#include <optional>
#include <utility>

#include "items/common/item_data.h"

namespace items {
namespace {

// Fills one CDDMenu from one MenuData description. runSequence checks that the item is a menu,
// creates the pool and the ItemCall against which conditions and the label variable are evaluated,
// and calls run(), which puts the attributes in a fixed order. The entries are a flat list with
// If, Else and End markers; addEntries walks it recursively, and addEntry appends what is reached
// to the list that run() has just installed on the menu. The object holds references only, so it
// must not outlive the call that built it.
class MenuSteps {
public:
    MenuSteps(CAttributeCalculation& calculation, ItemCall& call, CDDMenu& menu, const MenuData& data)
        : m_calculation(calculation), m_call(call), m_menu(menu), m_data(data)
    {
    }

    void run()
    {
        // The three tests on accessPlace exclude one another, so putAccess runs at most once in a
        // sequence.
        if (m_data.accessPlace == AccessPlace::First) m_menu.putAccess(m_data.access);
        label();
        if (m_data.accessPlace == AccessPlace::AfterLabel) m_menu.putAccess(m_data.access);
        // A null help leaves the menu's help untouched, whereas label() puts an empty label even
        // when the data names none.
        if (m_data.help != nullptr) {
            m_menu.putHelp("");
            m_menu.putHelp(m_data.help);
        }
        actions();
        // Must come before addEntries, because addEntry appends through getMenuItems() and keeps
        // no list of its own.
        m_menu.setMenuItems(new CDDMenuItemList());
        addEntries(0, true, 0);
        if (m_data.accessPlace == AccessPlace::Last) m_menu.putAccess(m_data.access);
        m_menu.putAttributesAvailable(true);
    }

private:
    void label()
    {
        m_menu.putLabel("");
        // A label variable wins over the fixed text, which is looked at only when the variable is
        // 0.
        if (m_data.labelVariable != 0)
            m_menu.putLabel(m_call.value(m_data.labelVariable).getString());
        else if (m_data.label != nullptr)
            m_menu.putLabel(m_data.label);
    }

    void actions()
    {
        static constexpr ActionKind kOrder[] = {ActionKind::PreRead, ActionKind::PostRead, ActionKind::PreWrite,
                                                ActionKind::PostWrite};
        for (ActionKind kind : kOrder) {
            bool present = false;
            // A kind with no action at all leaves its setter uncalled, while a kind whose actions
            // are all dropped below still sets an empty list.
            for (const Action& action : m_data.actions) present = present || action.kind == kind;
            if (!present) continue;
            // Owned here until release() hands it to the menu, so an exception from a condition
            // does not leak it.
            auto list = std::make_unique<CDDDefinitionList>();
            for (const Action& action : m_data.actions) {
                if (action.kind != kind) continue;
                const CDDDefinition* method = m_calculation.definition(action.method);
                if (method == nullptr) continue;
                // Asked only after the method has been found; a null condition makes the action
                // unconditional.
                if (action.when != nullptr && !action.when(m_call)) continue;
                list->Add(*method, -1, -1);
            }
            switch (kind) {
            case ActionKind::PreRead:
                m_menu.setPreReadActions(list.release());
                break;
            case ActionKind::PostRead:
                m_menu.setPostReadActions(list.release());
                break;
            case ActionKind::PreWrite:
                m_menu.setPreWriteActions(list.release());
                break;
            default:
                m_menu.setPostWriteActions(list.release());
                break;
            }
        }
    }

    // Adds the entries from `index` on (only while `active`) up to the marker
    // that closes the current run, and returns that marker's index. A
    // condition is worked out only where its run can be reached.
    std::size_t addEntries(std::size_t index, bool active, int depth)
    {
        const std::span<const MenuEntry> entries = m_data.entries;
        while (index < entries.size()) {
            const MenuEntry& current = entries[index];
            switch (current.kind) {
            case MenuEntry::Kind::If: {
                // Inside an inactive run the condition is not called, yet the markers are still
                // walked so that nesting stays matched. A null condition counts as false and
                // selects the Else run.
                const bool holds = active && current.condition != nullptr && current.condition(m_call);
                // For If, A, Else, B, End at 0 to 4 with a false condition, this call skips A and
                // returns 2, the next starts at 3, adds B and returns 4, and the final step leads
                // to 5.
                index = addEntries(index + 1, holds, depth + 1);
                if (index < entries.size() && entries[index].kind == MenuEntry::Kind::Else)
                    index = addEntries(index + 1, active && !holds, depth + 1);
                // A list that ends before its endIf leaves index at entries.size(), which must not
                // be stepped past.
                if (index < entries.size()) ++index;  // its endIf
                break;
            }
            case MenuEntry::Kind::Else:
            case MenuEntry::Kind::End:
                if (depth > 0) return index;
                ++index;  // a marker without its ifThen closes nothing
                break;
            case MenuEntry::Kind::Item:
            case MenuEntry::Kind::Member:
                if (active) addEntry(current);
                ++index;
                break;
            }
        }
        return index;
    }

    void addEntry(const MenuEntry& source)
    {
        std::optional<CDDMenuItem> menuItem =
            source.kind == MenuEntry::Kind::Member ? memberEntry(source) : definitionEntry(source);
        if (!menuItem) return;
        if (source.readOnly) menuItem->putQualification(DDQualificationReadOnly, true);
        m_menu.getMenuItems()->Add(std::move(*menuItem), -1, -1);
    }

    std::optional<CDDMenuItem> definitionEntry(const MenuEntry& source) const
    {
        const CDDDefinition* definition = m_calculation.definition(source.item);
        if (definition == nullptr) return std::nullopt;
        return std::optional<CDDMenuItem>(std::in_place, *definition);
    }

    // The item the host resolves for the member, with the member's texts as
    // a second copy of the collection holds them. Whatever the host does not
    // deliver is left out; without a resolved item there is no entry.
    std::optional<CDDMenuItem> memberEntry(const MenuEntry& source)
    {
        CDDDefinition* collectionDefinition = m_calculation.definition(source.item);
        if (collectionDefinition == nullptr || source.member == nullptr) return std::nullopt;
        std::optional<CDDMenuItem> menuItem(std::in_place);
        CTemporaryObjectPool& pool = m_call.pool();
        const int context = m_call.context();
        CDDCollection* collection = m_calculation.fetchCollection(pool, context, source.item);
        CDDObject* resolved = m_calculation.resolveCollectionMember(pool, context, collection, source.member);
        if (resolved == nullptr || resolved->getDefinition() == nullptr) return std::nullopt;
        menuItem->putDefinition(*resolved->getDefinition());

        IHostServices* services = m_calculation.services();
        // The second copy belongs to this function and is deleted on return; the collection
        // fetched above is not deleted here.
        const std::unique_ptr<CDDCollection> texts(
            services != nullptr ? services->getCollection(context, collectionDefinition) : nullptr);
        CDDMemberSet* members = texts != nullptr ? texts->getMemberSet() : nullptr;
        if (const CDDMember* found = members != nullptr ? members->getItem(source.member) : nullptr) {
            menuItem->putDescription(found->getDescription());
            menuItem->putHelp(found->getHelp());
        }
        return menuItem;
    }

    CAttributeCalculation& m_calculation;
    ItemCall& m_call;
    CDDMenu& m_menu;
    const MenuData& m_data;
};

}  // namespace

// An item of another type, or a null one, comes back unchanged; a menu is filled in place and the
// same pointer is returned.
CDDObject* runSequence(CAttributeCalculation& calculation, int context, CDDObject* item, const MenuData& data)
{
    auto* menu = dynamic_cast<CDDMenu*>(item);
    if (menu == nullptr) return item;
    CTemporaryObjectPool pool;
    ItemCall call(calculation, pool, context);
    MenuSteps(calculation, call, *menu, data).run();
    return item;
}

}  // namespace items
