// The device, procedure, profile and transducer menus against the recording
// host: each menu run on a fresh object, with the calls it made.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "items/item_fixture.h"

namespace device_menus_tests {

using item_tests::CallLog;
using item_tests::text;
using Lines = std::vector<std::string>;

inline std::string nameOf(DDLong id) { return findItem(id)->name; }

// An entry as "item", "item (ro)", and with a member's description
// "item [description]".
inline Lines entriesOf(const CDDMenu& menu)
{
    const CDDMenuItemList* items = menu.getMenuItems();
    if (items == nullptr) return {"<no list>"};
    Lines lines;
    for (std::size_t i = 0; i < items->getCount(); ++i) {
        const CDDMenuItem& item = items->getAt(i);
        std::string line = item.getDefinition() ? item.getDefinition()->getName().bytes() : "<none>";
        if (item.getQualification(DDQualificationReadOnly).value_or(false)) line += " (ro)";
        if (item.getDescription()) line += " [" + item.getDescription()->bytes() + "]";
        lines.push_back(line);
    }
    return lines;
}

struct MenuRun {
    std::unique_ptr<CDDMenu> menu;
    Lines calls;
};

class FirstMenusTest : public item_tests::ItemTest {
protected:
    MenuRun run(DDLong id)
    {
        MenuRun result{objectFor<CDDMenu>(id), {}};
        CallLog log(host);
        EXPECT_EQ(calculation.calculateAttributes01(5, result.menu.get()), result.menu.get()) << nameOf(id);
        result.calls = log.lines;
        return result;
    }

    Lines entries(DDLong id) { return entriesOf(*run(id).menu); }
};

// The menus built here, by ID.
inline std::vector<DDLong> firstMenus()
{
    std::vector<DDLong> ids;
    for (DDLong id = 424; id <= 451; ++id) ids.push_back(id);
    for (DDLong id : {571, 572, 782, 783, 784, 785, 786, 787, 788, 792, 793}) ids.push_back(id);
    for (DDLong id = 797; id <= 846; ++id) ids.push_back(id);
    for (DDLong id = 852; id <= 859; ++id) ids.push_back(id);
    return ids;
}

}  // namespace device_menus_tests
