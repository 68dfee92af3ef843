// The menu tree as text: one line per entry, two blanks of indent per level.
#include <set>

#include "commands.h"
#include "errors.h"
#include "frame/text.h"

namespace dtmframe::app {
namespace {

class MenuTree {
public:
    MenuTree(Frame& frame, std::string language, std::ostream& out)
        : m_frame(frame), m_language(std::move(language)), m_out(out)
    {
    }

    void menu(const CDDObject& item, int depth, const std::string& description = {})
    {
        const std::string& name = nameOf(item);
        const std::unique_ptr<CDDObject> calculated = calculate(item);
        const auto* menu = dynamic_cast<const CDDMenu*>(calculated.get());
        line(depth, title(name, description, menu && menu->getAttributesAvailable() ? menu->getLabel() : std::nullopt));
        if (!menu || !menu->getAttributesAvailable() || !menu->getMenuItems()) return;

        m_path.insert(name);
        const CDDMenuItemList& entries = *menu->getMenuItems();
        for (std::size_t i = 0; i < entries.getCount(); ++i) entry(entries.getAt(i), depth + 1);
        m_path.erase(name);
    }

private:
    static const std::string& nameOf(const CDDObject& item) { return item.getcDefinition()->name().bytes(); }

    std::unique_ptr<CDDObject> calculate(const CDDObject& item)
    {
        try {
            return m_frame.calculate(item.getcDefinition()->getID());
        } catch (const FrameError&) {
            throw;
        } catch (const std::exception& error) {
            throw FrameError("calculating '" + cp1252ToUtf8(nameOf(item)) + "' failed: " + error.what());
        } catch (...) {
            throw FrameError("calculating '" + cp1252ToUtf8(nameOf(item)) + "' failed: the module threw");
        }
    }

    bool valid(const CDDObject& item)
    {
        switch (item.getcDefinition()->getKind()) {
        case DDKindVariable:
        case DDKindMethod:
        case DDKindMenu: break;
        default: return true;
        }
        try {
            return m_frame.isValid(item.getcDefinition()->getID());
        } catch (...) {
            throw FrameError("the validity of '" + cp1252ToUtf8(nameOf(item)) + "' failed");
        }
    }

    std::string text(const CStrPP& multilingual) const { return languagePart(multilingual.bytes(), m_language); }

    // "Label [name]", or the name alone when there is nothing else to show.
    std::string title(const std::string& name, const std::string& description, const std::optional<CStrPP>& label) const
    {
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
        if (!entry.getDefinition()) {
            line(depth, (description.empty() ? std::string("(member)") : description) + suffix);
            return;
        }
        const CDDDefinition& definition = *entry.getDefinition();
        const std::string& name = definition.name().bytes();
        const CDDObject* item = m_frame.findItem(name);
        if (!item) {
            line(depth, name + " (unknown item)");
            return;
        }
        if (!valid(*item)) return;

        switch (item->getcDefinition()->getKind()) {
        case DDKindMenu:
            if (m_path.count(name))
                line(depth, name + " (cycle)");
            else
                menu(*item, depth, description);
            return;
        case DDKindVariable: {
            const std::unique_ptr<CDDObject> calculated = calculate(*item);
            const auto& variable = dynamic_cast<const CDDVariable&>(*calculated);
            const bool available = variable.getAttributesAvailable();
            line(depth, title(name, description, available ? variable.getLabel() : std::nullopt) + " = " +
                            value(variable) + suffix);
            return;
        }
        case DDKindMethod: {
            const std::unique_ptr<CDDObject> calculated = calculate(*item);
            const auto& method = dynamic_cast<const CDDMethod&>(*calculated);
            line(depth, title(name, description, method.getAttributesAvailable() ? method.getLabel() : std::nullopt) +
                            " (method)" + suffix);
            return;
        }
        default:
            line(depth, title(name, description, std::nullopt) + suffix);
        }
    }

    // The current value, its unit and, for an enumeration, its text.
    std::string value(const CDDVariable& variable) const
    {
        const CDDCommonVariant current = m_frame.dataSet().value(variable.getcDefinition()->name().bytes());
        // Kept in the module's bytes like the rest of the line.
        std::string shown = current.getKind() == CDDCommonVariant::String ? "\"" + current.getString().bytes() + "\""
                                                                           : formatValue(current);
        if (variable.getConstantUnit() && !variable.getConstantUnit()->IsEmpty())
            shown += " " + text(*variable.getConstantUnit());
        const CDDType* type = variable.getTypeInfo();
        if (!type || !current.isNumeric()) return shown;
        const DDLong number = current.getLong();
        std::string meaning;
        const auto add = [&](const std::optional<CStrPP>& description) {
            if (!description) return;
            meaning += (meaning.empty() ? "" : ", ") + text(*description);
        };
        for (std::size_t i = 0; i < type->enumerators().getCount(); ++i)
            if (type->enumerators().getAt(i).getValue() == number) add(type->enumerators().getAt(i).getDescription());
        for (std::size_t i = 0; i < type->bitEnumerators().getCount(); ++i) {
            const DDLong bit = type->bitEnumerators().getAt(i).getValue();
            if (bit != 0 && (number & bit) == bit) add(type->bitEnumerators().getAt(i).getDescription());
        }
        return meaning.empty() ? shown : shown + " (" + meaning + ")";
    }

    void line(int depth, const std::string& text)
    {
        std::string shown = cp1252ToUtf8(text);
        for (char& c : shown)
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        m_out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << shown << '\n';
    }

    Frame& m_frame;
    std::string m_language;
    std::ostream& m_out;
    std::set<std::string> m_path;  // the menus above the current entry
};

}  // namespace

void treeCommand(Session& session, const std::string& menu, const std::string& language, std::ostream& out)
{
    const CDDObject& root = session.item(menu, DDKindMenu);
    MenuTree(session.frame(), language, out).menu(root, 0);
}

}  // namespace dtmframe::app
