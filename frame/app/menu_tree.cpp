// The menu tree as text: one line per entry, two blanks of indent per level.
#include <map>
#include <optional>
#include <set>

#include "commands.h"
#include "frame/text.h"
#include "module_requests.h"

namespace dtmframe::app {
namespace {

// The role under which the information object names the online root menu.
constexpr int kOnlineRootMenuRole = 2;

// Walks the menus depth first and writes each line as soon as it is built, so output already sent
// stays when a later request to the module throws. One object serves one walk of one frame in one
// language: the path of open menus and the unit relations, once collected, are kept in it.
class MenuTree {
public:
    MenuTree(Frame& frame, std::string language, std::ostream& out)
        : m_frame(frame), m_language(std::move(language)), m_out(out)
    {
    }

    // The menu's own line comes first, then its entries one level deeper through entry(), which
    // calls back here for submenus. Label and entries are read from the calculated copy, not from
    // the registered item. Where that copy has no attributes or no entries, the title line stands
    // alone.
    void menu(const CDDObject& item, int depth, const std::string& description = {})
    {
        const std::string& name = nameOf(item);
        const std::unique_ptr<CDDObject> calculated = app::calculated(m_frame, item);
        line(depth, title(name, description, labelOf(*calculated)));
        const auto* menu = dynamic_cast<const CDDMenu*>(calculated.get());
        if (!menu || !menu->getAttributesAvailable() || !menu->getMenuItems()) return;

        // The name stays in the path just while its entries are printed. A menu that two siblings
        // both list is therefore printed in full twice, and only one that leads back to itself is
        // a cycle; without the erase the second sibling would be cut short too.
        m_path.insert(name);
        const CDDMenuItemList& entries = *menu->getMenuItems();
        for (std::size_t i = 0; i < entries.getCount(); ++i) entry(entries.getAt(i), depth + 1);
        m_path.erase(name);
    }

private:
    // Kinds other than these three count as valid without a request to the module.
    bool valid(const CDDObject& item)
    {
        switch (item.getcDefinition()->getKind()) {
        case DDKindVariable:
        case DDKindMethod:
        case DDKindMenu: return validity(m_frame, item);
        default: return true;
        }
    }

    // The label of an item whose attributes are available.
    static std::optional<CStrPP> labelOf(const CDDObject& item)
    {
        // Without attributes there is no label, and title() falls back to the description or the
        // name.
        if (!item.getAttributesAvailable()) return std::nullopt;
        if (const auto* variable = dynamic_cast<const CDDVariable*>(&item)) return variable->getLabel();
        if (const auto* menu = dynamic_cast<const CDDMenu*>(&item)) return menu->getLabel();
        if (const auto* method = dynamic_cast<const CDDMethod*>(&item)) return method->getLabel();
        if (const auto* collection = dynamic_cast<const CDDCollection*>(&item)) return collection->getLabel();
        return std::nullopt;
    }

    // The result stays in the module's encoding; line() converts the finished line once, so
    // converting here as well would encode it twice.
    std::string text(const CStrPP& multilingual) const { return languagePart(multilingual.bytes(), m_language); }

    // "Label [name]", or the name alone when there is nothing else to show.
    std::string title(const std::string& name, const std::string& description, const std::optional<CStrPP>& label) const
    {
        // The description given by the menu entry wins over the item's own label. With name
        // "temp", the label "Temperature" gives "Temperature [temp]", while the label "temp" gives
        // just "temp".
        std::string shown = description;
        if (shown.empty() && label) shown = text(*label);
        if (shown.empty() || shown == name) return name;
        return shown + " [" + name + "]";
    }

    void entry(const CDDMenuItem& entry, int depth)
    {
        const std::string description = entry.getDescription() ? text(*entry.getDescription()) : std::string();
        const bool readOnly = entry.getQualification(DDQualificationReadOnly).value_or(false);
        const std::string suffix = readOnly ? " (read-only)" : "";
        // Such an entry has no name to look up, so its description or a placeholder is all that
        // can be shown.
        if (!entry.getDefinition()) {
            line(depth, (description.empty() ? std::string("(member)") : description) + suffix);
            return;
        }
        const std::string& name = entry.getDefinition()->name().bytes();
        const CDDObject* item = m_frame.findItem(name);
        // This has to come before valid(), which dereferences the item.
        if (!item) {
            line(depth, name + " (unknown item)");
            return;
        }
        // An invalid entry leaves no line at all, and an invalid menu takes everything below it
        // along.
        if (!valid(*item)) return;

        const enumDDObjectKind kind = item->getcDefinition()->getKind();
        if (kind == DDKindMenu) {
            // Tested before descending, since a menu that contains itself would otherwise recurse
            // without end.
            if (m_path.count(name))
                line(depth, name + " (cycle)");
            else
                menu(*item, depth, description);
            return;
        }
        const std::unique_ptr<CDDObject> calculated = app::calculated(m_frame, *item);
        std::string shown = title(name, description, labelOf(*calculated));
        if (const auto* variable = dynamic_cast<const CDDVariable*>(calculated.get()))
            shown += " = " + value(*variable);
        else if (kind == DDKindMethod)
            shown += " (method)";
        line(depth, shown + suffix);
    }

    // The unit variable of each variable that a unit relation names, the
    // relations calculated once, in the module's order: the first that names
    // a variable gives its unit.
    const std::map<std::string, std::string>& unitVariables()
    {
        // Filled in a local map and stored only when complete, so a calculation that throws leaves
        // no partial result behind.
        if (m_unitVariables) return *m_unitVariables;
        std::map<std::string, std::string> unitVariables;
        for (const auto& item : m_frame.items()) {
            if (item->getcDefinition()->getKind() != DDKindUnit) continue;
            const std::unique_ptr<CDDObject> calculated = app::calculated(m_frame, *item);
            const auto* relation = dynamic_cast<const CDDUnit*>(calculated.get());
            if (!relation || !relation->getAttributesAvailable() || !relation->getUnit() || !relation->getReread())
                continue;
            const CDDVariableDefinitionSet& reread = *relation->getReread();
            // try_emplace keeps an existing entry: if the first relation gives a and b the unit
            // variable u1 and the second gives b and c u2, then b keeps u1.
            for (std::size_t i = 0; i < reread.getCount(); ++i)
                unitVariables.try_emplace(reread.getAt(i).name().bytes(), relation->getUnit()->name().bytes());
        }
        return *(m_unitVariables = std::move(unitVariables));
    }

    // The unit a unit relation gives the variable: the text of its unit
    // variable's current value; empty where none does.
    std::string relationUnit(const std::string& name)
    {
        const auto& unitVariables = this->unitVariables();
        const auto found = unitVariables.find(name);
        if (found == unitVariables.end()) return {};
        const std::string& unitName = found->second;
        const CDDObject* item = m_frame.findItem(unitName);
        // The unit variable must be registered and also have an entry in the data set before its
        // value is read.
        if (!item || !m_frame.dataSet().contains(unitName)) return {};
        const std::unique_ptr<CDDObject> calculated = app::calculated(m_frame, *item);
        const auto* unit = dynamic_cast<const CDDVariable*>(calculated.get());
        // The type belongs to the calculated copy, which must live until the loop below is done.
        const CDDType* type = unit ? unit->getTypeInfo() : nullptr;
        const CDDCommonVariant current = m_frame.dataSet().value(unitName);
        if (!type || !current.isNumeric()) return {};
        // The first enumerator with both the current value and a description decides; one that
        // matches without a description is passed over.
        for (std::size_t i = 0; i < type->enumerators().getCount(); ++i) {
            const auto& enumerator = type->enumerators().getAt(i);
            if (enumerator.getValue() == current.getLong() && enumerator.getDescription())
                return text(*enumerator.getDescription());
        }
        return {};
    }

    // The current value, its unit (constant, or given by its unit relation)
    // and, for an enumeration, its text.
    std::string value(const CDDVariable& variable)
    {
        // Builds the parts in the order value, unit, meaning: a value shown as 3 with unit "bar"
        // and the enumerator text "High" reads "3 bar (High)".
        const CDDCommonVariant current = m_frame.dataSet().value(variable.getcDefinition()->name().bytes());
        // Kept in the module's bytes like the rest of the line.
        const CDDType* type = variable.getTypeInfo();
        std::string shown = current.getKind() == CDDCommonVariant::String
                                ? "\"" + current.getString().bytes() + "\""
                                : formatValue(current, type ? std::optional(type->getType()) : std::nullopt);
        // The constant unit goes first; the relations are consulted, and on first use collected,
        // only when it is missing or empty.
        const std::string unit = variable.getConstantUnit() && !variable.getConstantUnit()->IsEmpty()
                                     ? text(*variable.getConstantUnit())
                                     : relationUnit(variable.getcDefinition()->name().bytes());
        if (!unit.empty()) shown += ' ' + unit;
        if (!type || !current.isNumeric()) return shown;
        const DDLong number = current.getLong();
        std::string meaning;
        // Joins the texts of all matches with commas; enumerators without a description add
        // nothing, not even a separator.
        const auto add = [&](const std::optional<CStrPP>& description) {
            if (!description) return;
            if (!meaning.empty()) meaning += ", ";
            meaning += text(*description);
        };
        for (std::size_t i = 0; i < type->enumerators().getCount(); ++i)
            if (type->enumerators().getAt(i).getValue() == number) add(type->enumerators().getAt(i).getDescription());
        // A bit enumerator means its bits are on; one of value 0 means that none is.
        for (std::size_t i = 0; i < type->bitEnumerators().getCount(); ++i) {
            const DDLong bits = type->bitEnumerators().getAt(i).getValue();
            // All bits of the enumerator must be set: for 5, the enumerators 1 and 4 match, but 6
            // does not, because 5 & 6 is 4. Zero needs its own test, as a mask of 0 would match
            // every number.
            if (bits == 0 ? number == 0 : (number & bits) == bits) add(type->bitEnumerators().getAt(i).getDescription());
        }
        return meaning.empty() ? shown : shown + " (" + meaning + ")";
    }

    void line(int depth, const std::string& text)
    {
        std::string shown = cp1252ToUtf8(text);
        // Line breaks and tabs inside a label or value become blanks, which keeps one entry on one
        // line. Doing this after the conversion is sound, since the bytes of a multi-byte UTF-8
        // character never equal these control characters.
        for (char& c : shown)
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        m_out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << shown << '\n';
    }

    // Frame and stream are held by reference and must outlive the tree; the language is owned.
    Frame& m_frame;
    std::string m_language;
    std::ostream& m_out;
    std::set<std::string> m_path;  // the menus above the current entry
    // Unset means not yet collected, which differs from an empty map: a module without unit
    // relations is searched just once.
    std::optional<std::map<std::string, std::string>> m_unitVariables;
};

}  // namespace

// An empty menu name stands for the online root menu, which the module's information object is
// asked for.
void treeCommand(Session& session, const std::string& menu, const std::string& language, std::ostream& out)
{
    std::string name = menu;
    if (name.empty()) {
        const ModuleLibrary& module = session.frame().module();
        name = namedByModule(module, [&] {
            return asking("the information object for roleItemName(" + std::to_string(kOnlineRootMenuRole) + ")",
                          [&] { return DeviceInformation(module.createInformation()).roleItemName(kOnlineRootMenuRole); });
        });
        if (name.empty()) throw FrameError("the module names no online root menu");
    }
    const CDDObject& root = session.item(name, DDKindMenu);
    // The root goes straight to menu() at depth 0, so it is not indented and its validity is not
    // asked.
    MenuTree(session.frame(), language, out).menu(root, 0);
}

}  // namespace dtmframe::app
