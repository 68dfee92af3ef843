// The tests' look-up of an item by name: its record in the registry, or null
// for a name that no item has.
#pragma once

#include <string_view>

#include "engine/registry/item_registry.h"

constexpr const ItemRecord* findItem(const char* name)
{
    if (name == nullptr) return nullptr;
    for (const ItemRecord& record : g_itemRegistry) {
        if (record.name != nullptr && std::string_view(record.name) == name) return &record;
    }
    return nullptr;
}
