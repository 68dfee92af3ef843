// The DTM's menu trees against the recording host: each menu run on a fresh
// object through a dispatcher, with the library calls and host requests it
// made, and readable views of what it put on the object.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "items/item_fixture.h"

namespace menus_tests {

using item_tests::CallLog;
using item_tests::text;
using Lines = std::vector<std::string>;

inline std::string nameOf(DDLong id) { return findItem(id)->name; }

// The English part of a multilingual text: up to the first language tag.
inline std::string english(const std::string& multilingual)
{
    const std::size_t tag = multilingual.find("  |");
    return tag == std::string::npos ? multilingual : multilingual.substr(0, tag);
}

// The matrix position a member's description begins with ("V0H0").
inline std::string position(const std::string& description) { return description.substr(0, 4); }

// An entry as "item", "item (ro)", and for a collection member with its
// description's English part: "item [V0H0   Measured Value]".
inline std::string entryLine(const CDDMenuItem& item)
{
    std::string line = item.getDefinition() ? item.getDefinition()->getName().bytes() : "<none>";
    if (item.getQualification(DDQualificationReadOnly).value_or(false)) line += " (ro)";
    if (item.getDescription()) line += " [" + english(item.getDescription()->bytes()) + "]";
    return line;
}

inline Lines entriesOf(const CDDMenu& menu)
{
    const CDDMenuItemList* items = menu.getMenuItems();
    if (items == nullptr) return {"<no list>"};
    Lines lines;
    for (std::size_t i = 0; i < items->getCount(); ++i) lines.push_back(entryLine(items->getAt(i)));
    return lines;
}

// Where the one access call stands: "first", "after label", "last", or a
// note of what is wrong.
inline std::string accessPlace(const Lines& calls)
{
    const auto isAccess = [](const std::string& line) { return line.rfind("CDDMenu::putAccess(", 0) == 0; };
    if (std::count_if(calls.begin(), calls.end(), isAccess) != 1) return "not exactly once";
    const std::size_t at = std::find_if(calls.begin(), calls.end(), isAccess) - calls.begin();
    if (at == 0) return "first";
    if (at + 2 == calls.size() && calls.back() == "CDDObject::putAttributesAvailable(true)") return "last";
    if (at == 2 && calls[0] == "CDDMenu::putLabel(\"\")" && calls[1].rfind("CDDMenu::putLabel(", 0) == 0)
        return "after label";
    return "at call " + std::to_string(at);
}

// One menu request and what came of it.
struct MenuRun {
    std::unique_ptr<CDDMenu> menu;
    Lines calls;
};

class MenusTest : public item_tests::ItemTest {
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // The host answers func1_blank as the module describes it too.
        auto blank = objectFor<CDDCollection>(item_id::func1_blank);
        calculate(item_id::func1_blank, blank.get());
        host.collections[item_id::func1_blank] = std::move(blank);
    }

    // The menu's function as a dispatcher reaches it, on a fresh object.
    MenuRun run(DDLong id)
    {
        MenuRun result{objectFor<CDDMenu>(id), {}};
        CallLog log(host);
        EXPECT_EQ(calculation.calculateAttributes01(5, result.menu.get()), result.menu.get()) << nameOf(id);
        result.calls = log.lines;
        return result;
    }

    // Only what the menu shows: entries with their marks and texts.
    Lines entries(DDLong id) { return entriesOf(*run(id).menu); }

    // The host requests of a run, in order.
    static Lines hostCalls(const Lines& calls)
    {
        Lines requests;
        for (const std::string& line : calls)
            if (line.rfind("host.", 0) == 0) requests.push_back(line);
        return requests;
    }
};

// Every menu of these trees, by ID.
inline std::vector<DDLong> allMenus()
{
    std::vector<DDLong> ids;
    for (DDLong id = 905; id <= 964; ++id) ids.push_back(id);
    for (DDLong id = 1012; id <= 1033; ++id) ids.push_back(id);
    for (DDLong id : {1037, 1038, 1044, 1045, 1046, 1047}) ids.push_back(id);
    return ids;
}

}  // namespace menus_tests
