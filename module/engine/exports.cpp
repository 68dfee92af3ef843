// The five functions the host finds by name (declared in host/module.h).
#include "host/module.h"

#include <array>
#include <new>

#include "engine/attribute_calculation.h"
#include "engine/information/device_information.h"
#include "engine/information/registration.h"

namespace {

// Everything from this ID to the last one, both ends included, gets the category, so an item
// numbered between them in items.def takes it too.
constexpr DDLong kFirstGsdVariable = item_id::_TVQGSD_SIFlag;
constexpr DDLong kLastGsdVariable = item_id::_TVQGSD_ChannelProtectionSlot04;
constexpr std::uint16_t kGsdCategory = 3;

// Built at compile time: the empty braces set every entry to 0, then the loop marks the range. An
// ID beyond the table would fail to compile.
constexpr std::array<std::uint16_t, kItemTableSize> g_dataCategoryTable = [] {
    std::array<std::uint16_t, kItemTableSize> table{};
    for (DDLong id = kFirstGsdVariable; id <= kLastGsdVariable; ++id) table[id] = kGsdCategory;
    return table;
}();

}  // namespace

extern "C" {

IAttributeCalculation* GetAttributeCalculation()
{
    return new (std::nothrow) CAttributeCalculation();
}

void GetAttributeCalcDataCategory(const std::uint16_t** table, int* count)
{
    // The table has static storage, so the host reads it in place and must not free it.
    if (table != nullptr) *table = g_dataCategoryTable.data();
    if (count != nullptr) *count = static_cast<int>(g_dataCategoryTable.size());
}

IDeviceInformation* GetInformation()
{
    return new (std::nothrow) CDeviceInformation();
}

HRESULT DllRegisterServer()
{
    // Exceptions end here as result codes. modulePath can throw std::bad_alloc, whose handler must
    // stand before the catch-all to keep its own code.
    try {
        return registerModule();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

HRESULT DllUnregisterServer()
{
    try {
        return unregisterModule();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

}  // extern "C"
