// The device information object and the module path.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/information/device_information.h"
#include "engine/information/module_path.h"
#include "host/module.h"

namespace {

// GetInformation hands out an object that the caller has to delete, so each result goes straight
// into an owning pointer.
std::unique_ptr<IDeviceInformation> information()
{
    std::unique_ptr<IDeviceInformation> created(GetInformation());
    EXPECT_NE(created, nullptr);
    return created;
}

TEST(DeviceInformation, AnswersItsNumbersAndIdentity)
{
    auto info = information();
    EXPECT_EQ(info->getConstant1(), 1);
    EXPECT_EQ(info->getManufacturerId(), 17);
    EXPECT_EQ(info->getConstant101(), 101);
    EXPECT_EQ(info->getBitmapId(), 103);
    EXPECT_EQ(info->getIdentNumber(), 5377);
    EXPECT_EQ(info->getIconId(), 102);
    EXPECT_EQ(info->getLargeBitmapId(), 104);
    EXPECT_EQ(info->getConstant21(), 21);
    EXPECT_EQ(info->getManufacturerName().bytes(), "Orvelline");
    EXPECT_EQ(info->getDeviceName().bytes(), "Kalmora S / QTx x7x / PA / V2.0...V2.2");
    EXPECT_EQ(info->getDescription().bytes(), "Pressure");
    EXPECT_EQ(info->getHelpFileName().bytes(), "TVQOVPB15010201.html");
    EXPECT_EQ(info->getVersionLabel().bytes(), "Version:");
    EXPECT_EQ(info->getVersion().bytes(), "1.5.153.348");
    EXPECT_EQ(info->getSecondVersion().bytes(), "1.0.1");
    // This text repeats the manufacturer ID 17 and the ident number 5377 checked above, so a
    // change to either number concerns both places.
    EXPECT_EQ(info->getTechnicalDescription().bytes(), "1:17;5377,2,1");
    EXPECT_EQ(info->getBuildDate().bytes(), "Tue Oct 20 20:26:39 2015");
    // The path depends on where the program lies, so it is compared with the function that finds
    // it and not with a fixed text.
    EXPECT_EQ(info->getModulePath().bytes(), modulePath().bytes());
    EXPECT_EQ(info->getModuleBasePath().bytes(), moduleBasePath().bytes());
}

TEST(DeviceInformation, NamesTheItemsOfEveryRoleAndNoOther)
{
    // The role numbers have gaps, and two roles may share an item: 14 and 10007 both name
    // __menu_Observe.
    const std::map<int, std::string> named = {
        {0, "download_variables"},     {1, "upload_variables"},    {2, "DTM_online_root_menu"},
        {4, "DTM_offline_root_menu"},  {6, "DTM_Observe"},         {8, "DTM_Simulation_menu"},
        {9, "DTM_Diagnosis_menu"},     {14, "__menu_Observe"},     {15, "__TVQ__CommunicationMenu"},
        {10003, "DTM_Reset"},          {10004, "DTM_LockUnlock"},  {10007, "__menu_Observe"},
    };
    auto info = information();
    for (const auto& [role, name] : named) EXPECT_EQ(info->getRoleItemName(role).bytes(), name) << role;
    // These are gaps between the named roles, their neighbours and negative numbers. A role
    // without an item gives an empty name and not an error; -10007 checks that the sign is not
    // dropped.
    for (int role : {3, 5, 7, 10, 13, 16, 10000, 10001, 10002, 10005, 10006, 10008, -1, -10007})
        EXPECT_EQ(info->getRoleItemName(role).bytes(), "") << role;

    // The special items have a numbering of their own: 0 is the communication menu here, while
    // role 0 is download_variables.
    EXPECT_EQ(info->getSpecialItemName(0).bytes(), "__TVQ__CommunicationMenu");
    EXPECT_EQ(info->getSpecialItemName(1).bytes(), "__TVQ__BusAddress");
    EXPECT_EQ(info->getSpecialItemName(2).bytes(), "phys_tag_desc");
    EXPECT_EQ(info->getSpecialItemName(3).bytes(), "");
    EXPECT_EQ(info->getSpecialItemName(-1).bytes(), "");
}

TEST(DeviceInformation, ListsNoLanguage)
{
    auto info = information();
    EXPECT_EQ(info->getLanguageList().bytes(), "");
    for (const char* language : {"", "de", "en", "|de|"}) EXPECT_EQ(info->getLanguageText(language).bytes(), "");
}

TEST(DeviceInformation, ObjectsAreIndependentAndAnswersAreCopies)
{
    auto first = information();
    auto second = information();
    EXPECT_NE(first.get(), second.get());
    // The answer is changed and its object deleted before the second object is asked. Its name and
    // the constant behind it must both be unaffected, which fails if the answers share their text.
    CStrPP name = first->getDeviceName();
    name.AddStr(" changed");
    first.reset();
    EXPECT_EQ(second->getDeviceName().bytes(), "Kalmora S / QTx x7x / PA / V2.0...V2.2");
    EXPECT_STREQ(kDeviceName, "Kalmora S / QTx x7x / PA / V2.0...V2.2");
}

// A directory search over a fixed set of long names.
struct FakeDisk {
    // Maps a prefix of the path, spelled as it was read, to the long name of its last component
    // only.
    explicit FakeDisk(std::map<std::string, std::string> names) : longNames(std::move(names)) {}
    std::map<std::string, std::string> longNames;
    std::vector<std::string> searched;
    // The function returned keeps a pointer to this disk, so the disk must outlive it. In return,
    // its searches can be read from the disk afterwards.
    PathComponentFinder finder()
    {
        return [this](const char* prefix, std::string& longName) {
            // Noted before the lookup, so that a search that finds nothing is recorded as well.
            searched.emplace_back(prefix);
            auto it = longNames.find(prefix);
            // A miss returns false and leaves longName as it was.
            if (it == longNames.end()) return false;
            longName = it->second;
            return true;
        };
    }
};

// A name as read, the path expected from it, and that path without the file name's extension.
struct PathCase {
    const char* read;
    const char* path;
    const char* base;
};

TEST(ModulePath, WindowsNamesComeBackWithTheirLongComponents)
{
    // The keys keep the short spelling of earlier components: the search for TOOLS uses
    // C:\PROGRA~1\TOOLS even though its parent has already been found as Program Files.
    FakeDisk disk{{
        {"C:\\PROGRA~1", "Program Files"},
        {"C:\\PROGRA~1\\TOOLS", "Tools"},
        {"C:\\PROGRA~1\\TOOLS\\MODULE~1.DLL", "Module file.dll"},
        {"C:\\Data.old", "Data.old"},
        {"C:\\Data.old\\Module", "Module"},
        {"C:\\Data.old\\MODULE~1.DLL", "Module.v2.dll"},
        {"C:\\PROGRA~1\\NOEXT", "NoExtension"},
    }};
    const PathCase cases[] = {
        {"C:\\PROGRA~1\\TOOLS\\MODULE~1.DLL", "C:\\Program Files\\Tools\\Module file.dll",
         "C:\\Program Files\\Tools\\Module file"},
        // No separator after the drive: the name as read.
        {"C:MODULE.DLL", "C:MODULE.DLL", "C:MODULE"},
        // One component not found: the whole name as read, earlier ones too.
        {"C:\\PROGRA~1\\TOOLS\\MISSING\\X.DLL", "C:\\PROGRA~1\\TOOLS\\MISSING\\X.DLL", "C:\\PROGRA~1\\TOOLS\\MISSING\\X"},
        // Only the file name's extension is cut: a "." in a directory name stays.
        {"C:\\Data.old\\Module", "C:\\Data.old\\Module", "C:\\Data.old\\Module"},
        {"C:\\Data.old\\MODULE~1.DLL", "C:\\Data.old\\Module.v2.dll", "C:\\Data.old\\Module.v2"},
        // Nothing to cut: the whole path.
        {"C:\\PROGRA~1\\NOEXT", "C:\\Program Files\\NoExtension", "C:\\Program Files\\NoExtension"},
        {"", "", ""},
        {"C", "C", "C"},
    };
    for (const PathCase& c : cases) {
        // The 2 steps over the drive, so components are looked for from the separator at index 2.
        // In C:MODULE.DLL there is none at that place, and the name C is shorter than that; both
        // come back as read.
        const CStrPP path = expandModulePath(c.read, '\\', 2, disk.finder());
        EXPECT_EQ(path.bytes(), c.path) << c.read;
        // The base comes from the expanded path and ends at the last "." of the file name:
        // Module.v2.dll gives Module.v2.
        EXPECT_EQ(modulePathBase(path, '\\').bytes(), c.base) << c.read;
    }
}

TEST(ModulePath, SearchesEachPrefixOnceAndStopsAtTheFirstMiss)
{
    FakeDisk disk{{{"/opt", "opt"}, {"/opt/dtm", "DTM"}, {"/opt/dtm/mod.so", "Mod.so"}}};
    // There is no drive here, so the start is 0. The long names DTM and Mod.so go into the result,
    // while the searches go on with the names as read.
    EXPECT_EQ(expandModulePath("/opt/dtm/mod.so", '/', 0, disk.finder()).bytes(), "/opt/DTM/Mod.so");
    EXPECT_EQ(disk.searched, (std::vector<std::string>{"/opt", "/opt/dtm", "/opt/dtm/mod.so"}));

    disk.searched.clear();
    // The miss at /opt/gone settles the result, so the file name below it is not searched for.
    EXPECT_EQ(expandModulePath("/opt/gone/mod.so", '/', 0, disk.finder()).bytes(), "/opt/gone/mod.so");
    EXPECT_EQ(disk.searched, (std::vector<std::string>{"/opt", "/opt/gone"}));
}

TEST(ModulePath, ThePathsAreThoseOfThisProgram)
{
    const CStrPP path = modulePath();
    // An empty path would make the look at its first character pointless, so the test stops here.
    ASSERT_FALSE(path.IsEmpty());
    // The path must be absolute, not the possibly relative name the program was started with.
    EXPECT_EQ(path.ptr()[0], '/');
    EXPECT_NE(path.bytes().find("test_module"), std::string::npos) << path.bytes();
    EXPECT_EQ(moduleBasePath().bytes(), modulePathBase(path, '/').bytes());
}

}  // namespace
