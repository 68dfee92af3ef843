// The program on the real module: what it lists, shows and answers, and how
// it refuses bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <set>

#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/registry/item_registry.h"
#include "host/module.h"
#include "posix/file_descriptor.h"
#include "win/registry_store_access.h"
#include "program.h"

using app_test::ProgramRun;
using app_test::ProgramTest;
using app_test::utf8;
using nlohmann::json;

namespace {

// Also the last part of the registration key used further down. Its slashes do not split the key,
// since registry paths are separated by backslashes.
constexpr const char* kDeviceName = "Kalmora S / QTx x7x / PA / V2.0...V2.2";

// The engine's registration order: kind by kind, ascending ID within a kind.
std::vector<const ItemRecord*> registrationOrder()
{
    // The sequence of this array is the expected order. A kind missing here would leave its
    // records out, and the size check of the test that uses the result would then fail.
    const enumDDObjectKind kinds[] = {DDKindBlock,      DDKindVariable, DDKindCommand, DDKindMenu,
                                      DDKindMethod,     DDKindCollection, DDKindUnit,  DDKindRefresh};
    // Holds pointers into g_itemRegistry, not copies; the table is indexed by ID.
    std::vector<const ItemRecord*> order;
    // One pass over the table per kind. Physical_block comes first although its ID is 62, because
    // blocks precede the other kinds, whatever their IDs are.
    for (enumDDObjectKind kind : kinds)
        for (DDLong id = 1; id <= kHighestItemId; ++id)
            if (g_itemRegistry[id].kind == kind) order.push_back(&g_itemRegistry[id]);
    return order;
}

using DtmframeTest = ProgramTest;

using test_modules::utf16;

}  // namespace

// Compares the listing position by position with the order computed from the registry table, so a
// missing, doubled or moved item shows up at the first position where the two differ.
TEST_F(DtmframeTest, ItemsListsEveryRegistrationInTheEnginesOrder)
{
    const json out = runJson({"items"});
    const std::vector<const ItemRecord*> expected = registrationOrder();
    ASSERT_EQ(out["count"], 1051);
    // Must hold before the loop, which indexes the shown items by the expected count.
    ASSERT_EQ(out["items"].size(), expected.size());
    EXPECT_EQ(out["items"][0]["name"], "physical_block");
    EXPECT_EQ(out["items"][0]["id"], 62);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const json& item = out["items"][i];
        const ItemRecord& record = *expected[i];
        // An ASSERT, because one item out of place shifts those after it, and each of them would
        // otherwise report its own failures.
        ASSERT_EQ(item["id"], record.id) << "registration " << i;
        EXPECT_EQ(item["name"], record.name);
        EXPECT_EQ(item["kind"], app_test::kindName(record.kind)) << record.name;
        if (record.kind == DDKindVariable) {
            EXPECT_EQ(item["type"], static_cast<int>(registeredVariable(record.id).type)) << record.name;
            // The mask 0x7FFFF keeps the low 19 bits of the registered class bits; a record with
            // 0x80001 would be expected as 1.
            EXPECT_EQ(item["classMask"], registeredVariable(record.id).classBits & 0x7FFFFu) << record.name;
        } else {
            // The field must be absent for other kinds, not merely null.
            EXPECT_FALSE(item.contains("type")) << record.name;
        }
    }
}

TEST_F(DtmframeTest, InfoShowsTheDevicesIdentity)
{
    const json out = runJson({"info"});
    EXPECT_EQ(out["deviceName"], kDeviceName);
    EXPECT_EQ(out["manufacturerName"], "Orvelline");
    EXPECT_EQ(out["manufacturerId"], 17);
    EXPECT_EQ(out["identNumber"], 5377);
    EXPECT_EQ(out["version"], "1.5.153.348");
    EXPECT_EQ(out["technicalDescription"], "1:17;5377,2,1");

    // The roles are put into a map by number, so the checks do not depend on the order in which
    // the program lists them.
    std::map<int, std::string> roles;
    for (const json& role : out["roleItemNames"]) roles[role["role"]] = role["name"];
    EXPECT_EQ(roles[2], "DTM_online_root_menu");
    EXPECT_EQ(roles[14], "__menu_Observe");
    EXPECT_EQ(roles[10007], "__menu_Observe");
    EXPECT_EQ(roles[3], "");
    ASSERT_EQ(out["specialItemNames"].size(), 3u);
    EXPECT_EQ(out["specialItemNames"][2]["name"], "phys_tag_desc");

    // The module path is the loaded file's, as the registration writes it.
    EXPECT_EQ(out["modulePath"], out["module"]);

    // One more than the 1051 items that the items command counts.
    EXPECT_EQ(out["dataCategories"]["count"], 1052);
    std::vector<int> ids;
    for (const json& entry : out["dataCategories"]["nonZero"]) {
        ids.push_back(entry["id"]);
        EXPECT_EQ(entry["category"], 3);
    }
    // Twenty-one consecutive IDs, 17 to 37. Comparing the whole vector checks the order too, and
    // that no other ID has a category other than zero.
    std::vector<int> gsd(21);
    std::iota(gsd.begin(), gsd.end(), 17);
    EXPECT_EQ(ids, gsd);
}

// Runs each bad command line and checks the same contract: nothing on stdout, one line on stderr
// that starts with the program's name, and the exit code. In these cases 2 stands for a refused
// argument and 1 for a module that cannot be used.
TEST_F(DtmframeTest, BadInputEndsWithOneLineOnStderrAndANonZeroExit)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::string missing = (work() / "missing.so").string();
    // A shared library of this build that is not the module; register refuses it for its missing
    // checksum.
    const std::string foreign = std::string(TVQ_BINARY_DIR) + "/" + TVQ_OBJECT_LIBRARY;
    const std::string withControlInItsVersionKey = (work() / "escape.so").string();
    {
        std::string image = app_test::readFile(TVQ_MODULE_PATH);
        // In UTF-16 each of these characters takes two bytes, so offset 6 is the low byte of the
        // fourth character, the V of VERSION. Replacing it with an escape character turns the key
        // into VS_, 0x1B, ERSION_INFO, which the message must show as \x1b.
        const std::string key = utf16("VS_VERSION_INFO");
        ASSERT_NE(image.find(key), std::string::npos);
        image[image.find(key) + 6] = '\x1B';
        // The temporary stream is closed at the end of the statement, so the changed image is
        // complete on disk before a program run reads it.
        std::ofstream(withControlInItsVersionKey, std::ios::binary) << image;
    }
    // Options appear before and after the command, as both places are accepted. The messages are
    // fragments to be found in the line, so the wording around them may change without touching
    // the table.
    const Case cases[] = {
        {{"show", "1052"}, 2, "no item with ID 1052"},
        {{"show", "phys_tag_desc", "nosuchitem"}, 2, "no item named 'nosuchitem'"},
        {{"--set", "=5", "items"}, 2, "--set '=5': the variable name is empty"},
        {{"items", "--set", "trans1_lin_type"}, 2, "expected NAME=VALUE"},
        {{"valid", "trans1_density", "--set", "nosuch=1"}, 2, "no variable named 'nosuch'"},
        {{"valid", "read_trans1_density"}, 2, "only variables, methods and menus"},
        {{"run", "trans1_lin_type"}, 2, "'trans1_lin_type' is a variable, not a method"},
        {{"run", "method_phys_factory_reset_params", "--fail", "trans1_lin_type"},
         2,
         "--fail 'trans1_lin_type': 'trans1_lin_type' is a variable, not a command"},
        {{"run", "method_phys_factory_reset_params", "--fail", "nosuchcmd"},
         2,
         "--fail 'nosuchcmd': no item named 'nosuchcmd'"},
        {{"run", "method_phys_factory_reset_params", "--fail", "@3"}, 2, "--fail '@3': the command name is empty"},
        {{"run", "method_phys_factory_reset_params", "--answer", "maybe"}, 2, "--answer 'maybe'"},
        {{"show", "trans1_lin_type", "--set", "trans1_lin_type=4294967295"},
         2,
         "--set 'trans1_lin_type=4294967295': variable 'trans1_lin_type' cannot hold 4294967295"},
        // A number past the type's range, whatever its size.
        {{"show", "trans1_density", "--set", "trans1_density=1e39"}, 2, "'1e39' is out of the range of a float"},
        {{"show", "trans1_density", "--set", "trans1_density=-1e400"}, 2, "'-1e400' is out of the range of a float"},
        {{"show", "func1_AI_hi_alm_time_stamp", "--set", "func1_AI_hi_alm_time_stamp=1e400"},
         2,
         "'1e400' is out of the range of a double"},
        {{"show", "trans1_density", "--set", "trans1_density=0x1p3"}, 2, "'0x1p3' is not a number"},
        {{"tree", "phys_tag_desc"}, 2, "not a menu"},
        {{"tree", "--lang", "nl"}, 2, "--lang"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        // The parser's own refusals name what is wrong.
        {{"--modul", "x", "info"}, 2, "unknown option '--modul'"},
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"info", "extra"}, 2, "unexpected argument 'extra'"},
        {{"show"}, 2, "show: expected ITEM"},
        {{"tree", "--lang"}, 2, "option '--lang' needs a value"},
        {{"run", "method_phys_factory_reset_params", "--argument", "x"}, 2, "--argument 'x': 'x' is not an integer"},
        {{"run", "method_phys_factory_reset_params", "--answer", "99999999999"},
         2,
         "--answer '99999999999': '99999999999' is out of the range of a 32-bit integer"},
        {{"run", "method_phys_factory_reset_params", "--fail", "read_trans1_density@99999999999999"},
         2,
         "'99999999999999' is out of the range of a 32-bit integer"},
        {{"run", "method_phys_factory_reset_params", "--context", "-2147483649"},
         2,
         "--context '-2147483649': '-2147483649' is out of the range of a 32-bit integer"},
        // Bytes that are no UTF-8, and control characters, are echoed as hex,
        // from the command line as from the module file.
        {{"show", "tag\xFF"}, 2, "no item named 'tag\\xff'"},
        {{"show", "tag\x1B[31m\n"}, 2, "no item named 'tag\\x1b[31m\\x0a'"},
        {{"resources", "--module", withControlInItsVersionKey}, 1, "begins with \"VS_\\x1bERSION_INFO\""},
        {{"--module", "/nonexistent/\xC3.so", "info"}, 1, "cannot load module '/nonexistent/\\xc3.so'"},
        {{}, 2, "a command is required: info, items, show"},
        {{"--module", "/etc/passwd", "info"}, 1, "cannot load module '/etc/passwd'"},
        {{"--module", missing, "items"}, 1, "no such file"},
        {{"--module", foreign, "register"}, 1, "carries no checksum"},
    };
    // The checks are EXPECTs, so one failing case does not hide the ones after it.
    for (const Case& c : cases) {
        const ProgramRun result = run(c.args);
        const std::string shown = testing::PrintToString(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << shown << ": " << result.err;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(result.err.rfind("dtmframe: ", 0), 0u) << shown << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << shown << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << shown << ": " << result.err;
        // Neither byte can be part of the expected output: both must have been turned into their
        // \xff and \xc3 forms.
        EXPECT_EQ(result.err.find_first_of("\xFF\xC3"), std::string::npos) << shown << ": raw bytes";
        // The last character is left out because it is the line's own newline. The cast to an
        // unsigned byte matters where char is signed: a UTF-8 byte such as 0xE9 would be negative
        // there and count as a control character.
        EXPECT_TRUE(std::none_of(result.err.begin(), result.err.end() - 1, [](char c) { return std::uint8_t(c) < 0x20; }))
            << shown << ": raw control characters";
    }
}

// A number past what its target holds gets that target's range line,
// whatever its size and form; an exponent far past any range included.
TEST_F(DtmframeTest, NumbersPastTheirRangeGetTheRangeLine)
{
    const std::string method = "method_phys_factory_reset_params";
    // The exponent is the largest signed 64-bit number, and the leading 10 adds one more power of
    // ten, so code that sums digits and exponent in 64 bits would overflow.
    const std::string huge = "10e9223372036854775807";
    // The ending for a value meant for a variable, as with --set and --device. Values for
    // --current-value and --answer have no variable, so their lines end at the range.
    const std::string float32 = " (func1_AI_alarm_hys is float)";
    struct Case {
        std::vector<std::string> args;
        std::string line;  // empty: accepted
    };
    // The exponents lie around the 32-bit and 64-bit limits: 2147483648 is one past the largest
    // int. A negative number for the unsigned variable is refused for its sign, however large it
    // is, while 9223372036854775808 and 0x10000000000000000 are refused for their range.
    const Case cases[] = {
        {{"show", "func1_AI_alarm_hys", "--set", "func1_AI_alarm_hys=" + huge},
         "--set 'func1_AI_alarm_hys=" + huge + "': '" + huge + "' is out of the range of a float" + float32},
        {{"show", "func1_AI_alarm_hys", "--set", "func1_AI_alarm_hys=-1e9223372036854775808"},
         "--set 'func1_AI_alarm_hys=-1e9223372036854775808': '-1e9223372036854775808' is out of the range of a float" +
             float32},
        {{"show", "func1_AI_alarm_hys", "--set", "func1_AI_alarm_hys=0.01e2147483648"},
         "--set 'func1_AI_alarm_hys=0.01e2147483648': '0.01e2147483648' is out of the range of a float" + float32},
        // Too small for any range is zero, and zero is zero.
        {{"show", "func1_AI_alarm_hys", "--set", "func1_AI_alarm_hys=10e-9223372036854775807"}, ""},
        {{"show", "func1_AI_alarm_hys", "--set", "func1_AI_alarm_hys=0e9223372036854775807"}, ""},
        {{"run", method, "--current-value", huge},
         "--current-value '" + huge + "': '" + huge + "' is out of the range of a double"},
        {{"run", method, "--answer", "=" + huge}, "--answer '=" + huge + "': '" + huge + "' is out of the range of a double"},
        {{"run", method, "--device", "func1_AI_alarm_hys=" + huge},
         "--device 'func1_AI_alarm_hys=" + huge + "': '" + huge + "' is out of the range of a float" + float32},
        // Integers: one line whatever the size, decimal or hex.
        {{"run", method, "--argument", "0x8000000000000000"},
         "--argument '0x8000000000000000': '0x8000000000000000' is out of the range of a 32-bit integer"},
        {{"run", method, "--context", "-99999999999999999999"},
         "--context '-99999999999999999999': '-99999999999999999999' is out of the range of a 32-bit integer"},
        {{"show", "__TVQ__phys_device_man_id", "--set", "__TVQ__phys_device_man_id=0x10000000000000000"},
         "--set '__TVQ__phys_device_man_id=0x10000000000000000': '0x10000000000000000' is out of the range of a 32-bit "
         "integer (__TVQ__phys_device_man_id is integer)"},
        {{"show", "trans1_sensor_ser_num", "--set", "trans1_sensor_ser_num=4294967296"},
         "--set 'trans1_sensor_ser_num=4294967296': '4294967296' is out of the range of a 32-bit unsigned integer "
         "(trans1_sensor_ser_num is unsigned)"},
        {{"show", "trans1_sensor_ser_num", "--set", "trans1_sensor_ser_num=9223372036854775808"},
         "--set 'trans1_sensor_ser_num=9223372036854775808': '9223372036854775808' is out of the range of a 32-bit "
         "unsigned integer (trans1_sensor_ser_num is unsigned)"},
        {{"show", "trans1_sensor_ser_num", "--set", "trans1_sensor_ser_num=0x10000000000000000"},
         "--set 'trans1_sensor_ser_num=0x10000000000000000': '0x10000000000000000' is out of the range of a 32-bit "
         "unsigned integer (trans1_sensor_ser_num is unsigned)"},
        {{"show", "trans1_sensor_ser_num", "--set", "trans1_sensor_ser_num=-99999999999999999999"},
         "--set 'trans1_sensor_ser_num=-99999999999999999999': '-99999999999999999999' is not an unsigned integer "
         "(trans1_sensor_ser_num is unsigned)"},
        // A number in any other form past an integer's range is past it too;
        // one within it that is no integer is not an integer.
        {{"run", method, "--argument", "1e400"}, "--argument '1e400': '1e400' is out of the range of a 32-bit integer"},
        {{"run", method, "--context", "-5e9"}, "--context '-5e9': '-5e9' is out of the range of a 32-bit integer"},
        {{"run", method, "--answer", "1e400"}, "--answer '1e400': '1e400' is out of the range of a 32-bit integer"},
        {{"run", method, "--argument", "1.5"}, "--argument '1.5': '1.5' is not an integer"},
        {{"show", "__TVQ__phys_device_man_id", "--set", "__TVQ__phys_device_man_id=1e10"},
         "--set '__TVQ__phys_device_man_id=1e10': '1e10' is out of the range of a 32-bit integer "
         "(__TVQ__phys_device_man_id is integer)"},
        {{"show", "trans1_sensor_ser_num", "--set", "trans1_sensor_ser_num=5e9"},
         "--set 'trans1_sensor_ser_num=5e9': '5e9' is out of the range of a 32-bit unsigned integer "
         "(trans1_sensor_ser_num is unsigned)"},
        {{"show", "trans1_sensor_ser_num", "--set", "trans1_sensor_ser_num=-1e400"},
         "--set 'trans1_sensor_ser_num=-1e400': '-1e400' is not an unsigned integer (trans1_sensor_ser_num is unsigned)"},
    };
    for (const Case& c : cases) {
        const ProgramRun result = run(c.args);
        const std::string shown = testing::PrintToString(c.args);
        // An empty expected line marks an accepted setting, which must leave the variable at zero.
        if (c.line.empty()) {
            EXPECT_EQ(result.exitCode, 0) << shown << ": " << result.err;
            // The output is parsed just for a run that succeeded; a failed one has no JSON, and
            // its exit code has already been reported.
            if (result.exitCode == 0) {
                EXPECT_EQ(result.json()["items"][0]["value"]["value"], 0.0) << shown;
            }
            continue;
        }
        EXPECT_EQ(result.exitCode, 2) << shown;
        EXPECT_EQ(result.out, "") << shown;
        // Here the whole of stderr is compared, not a fragment, so any additional word or second
        // line fails.
        EXPECT_EQ(result.err, "dtmframe: " + c.line + "\n") << shown;
    }
}

// A FIFO, a directory, an empty file or a loop where the module or the
// registry store belongs: each refused at once, with its cause.
TEST_F(DtmframeTest, SpecialFilesAreRefusedAtOnceWithTheirCause)
{
    const std::filesystem::path fifo = work() / "fifo";
    // Opening a FIFO for reading blocks until some process opens it for writing, and here none
    // does. The program therefore has to look at the file's type before an ordinary open.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The byte 0xFE occurs in no valid UTF-8, so the folder's name must appear in messages as
    // \xfe.
    const std::filesystem::path folder = work() / "folder\xFE";
    std::filesystem::create_directory(folder);
    const std::filesystem::path empty = work() / "empty";
    // Creates the file with no content: the temporary stream opens it and closes it at once.
    std::ofstream{empty};
    const std::filesystem::path loop = work() / "loop";
    // The link's target is its own name, resolved in the folder the link is in, so following it
    // never reaches a file.
    std::filesystem::create_symlink("loop", loop);
    const std::string shownFolder = work().string() + "/folder\\xfe";
    // Each case names its own registry store, because some put the special file in the module's
    // place and others in the store's.
    struct Case {
        std::vector<std::string> args;
        std::filesystem::path registryFile;
        std::string message;
    };
    const Case cases[] = {
        {{"resources", "--module", fifo}, registryFile(), "cannot load module '" + fifo.string() + "': is a FIFO, not a regular file"},
        {{"info", "--module", fifo}, registryFile(), "cannot load module '" + fifo.string() + "': is a FIFO, not a regular file"},
        {{"resources", "--module", loop}, registryFile(),
         "cannot load module '" + loop.string() + "': its symbolic links loop (or nest deeper than the system follows)"},
        {{"register"}, fifo,
         "the registry store cannot be read: " + fifo.string() + ": is a FIFO, not a regular file (DTM_REGISTRY_FILE=" +
             fifo.string() + ")"},
        // The store's causes in the module's words.
        {{"register"}, loop,
         "the registry store cannot be read: " + loop.string() +
             ": its symbolic links loop (or nest deeper than the system follows) (DTM_REGISTRY_FILE=" + loop.string() + ")"},
        {{"unregister"}, folder,
         "the registry store cannot be read: " + shownFolder + ": is a directory (DTM_REGISTRY_FILE=" + shownFolder + ")"},
        {{"register"}, empty,
         "the registry store cannot be read: " + empty.string() + ": an empty file, not a registry store (DTM_REGISTRY_FILE=" +
             empty.string() + ")"},
    };
    // A run that waits on the FIFO never ends by itself: runProgram kills it
    // at its time limit, and its exit code tells.
    for (const Case& c : cases) {
        // Calls runProgram directly, as run takes just the arguments and the store differs from
        // case to case.
        const ProgramRun result = app_test::runProgram(c.args, c.registryFile, work());
        const std::string shown = testing::PrintToString(c.args) + " with the store " + c.registryFile.string();
        EXPECT_EQ(result.exitCode, 1) << shown << ": " << result.err;
        EXPECT_EQ(result.out, "") << shown;
        EXPECT_EQ(result.err, "dtmframe: " + c.message + "\n") << shown;
    }

    // A store's name shows in the output as in the messages.
    const json registered = app_test::runProgram({"register"}, work() / "store\xFE", work()).json();
    // A name that is not valid UTF-8 does not stop the registration; the JSON holds its escaped
    // form.
    EXPECT_EQ(registered["registryFile"], work().string() + "/store\\xfe");
}

// An installed program that finds no module names every place it looked.
TEST_F(DtmframeTest, WithoutAModuleTheProgramNamesWhereItLooked)
{
    // A separate folder for the program, in which no module is placed, so the lookup beside the
    // program has to fail.
    const std::filesystem::path bin = work() / "bin";
    std::filesystem::create_directory(bin);
    std::error_code error;
    // The error_code overload reports a failed link instead of throwing. Linking fails, for
    // example, between two file systems, and the copy below then takes its place. Either way the
    // program has a path of its own inside bin, the folder that the message must name.
    std::filesystem::create_hard_link(app_test::kProgram, bin / "dtmframe", error);
    if (error) std::filesystem::copy_file(app_test::kProgram, bin / "dtmframe");
    // Puts the shared object library beside the program while the module itself stays absent.
    std::filesystem::create_symlink(std::string(TVQ_BINARY_DIR) + "/" + TVQ_OBJECT_LIBRARY, bin / TVQ_OBJECT_LIBRARY);

    const ProgramRun result = app_test::runProgram({"info"}, registryFile(), work(), (bin / "dtmframe").string());
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, "");
    // The start and the end of the line are fixed by this check and the next one; the path between
    // them is left open after the work folder's name.
    const std::string beside = "dtmframe: cannot load module: no TVQOVPB15010201.so at '" + bin.string() +
                               "/TVQOVPB15010201.so' nor at '" + work().string() + "/";
    EXPECT_EQ(result.err.rfind(beside, 0), 0u) << result.err;
    EXPECT_TRUE(result.err.ends_with("/TVQOVPB15010201.so' (name it with --module)\n")) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

TEST_F(DtmframeTest, TheModulePathIsShownWithItsDotsResolvedEverywhere)
{
    const std::string module = std::string(TVQ_BINARY_DIR) + "/TVQOVPB15010201.so";
    // Names the same file by a detour: the ".." leaves the binary folder, "bin" enters it again,
    // and the "." changes nothing.
    const std::string given = std::string(TVQ_BINARY_DIR) + "/../bin/./TVQOVPB15010201.so";
    const std::string normal = std::filesystem::path(module).lexically_normal().string();
    EXPECT_EQ(runJson({"--module", given, "info"})["module"], normal);
    EXPECT_EQ(runJson({"--module", given, "resources"})["module"], normal);
    // The failure message must show the cleaned path too, without the "/./" that was passed.
    const ProgramRun missing = run({"--module", std::string(TVQ_BINARY_DIR) + "/./missing.so", "info"});
    EXPECT_NE(missing.err.find("'" + std::string(TVQ_BINARY_DIR) + "/missing.so'"), std::string::npos) << missing.err;

    // Through a link, ".." leaves the link's target, as the kernel reads it:
    // x/l/../b is srv/b, where l links to srv/b (x/b, a lexical reading's
    // answer, is missing).
    std::filesystem::create_directories(work() / "srv/b");
    // The folder x is created without a b in it, so a program that dropped "l/.." by text alone
    // would look for x/b and fail.
    std::filesystem::create_directories(work() / "x");
    std::filesystem::copy_file(module, work() / "srv/b/TVQOVPB15010201.so");
    std::filesystem::create_directory_symlink(work() / "srv/b", work() / "x/l");
    // The expected path goes through canonical because the work folder may itself lie behind a
    // symbolic link, which the program's answer would have resolved.
    EXPECT_EQ(runJson({"--module", (work() / "x/l/../b/TVQOVPB15010201.so").string(), "info"})["module"],
              (std::filesystem::canonical(work() / "srv/b") / "TVQOVPB15010201.so").string());
}

// A module in a folder whose name the code page holds in part: info's module
// shows the path as the file system names it, the module's own paths and
// the registered DLLPATH as the code page holds it ('?' for what it lacks),
// each escaped one way.
TEST_F(DtmframeTest, AModulesPathIsShownOneWayInEveryField)
{
    struct Case {
        std::string folder;
        std::string shown;        // the folder as the output shows the file system's name
        std::string inCodePage;   // the folder as the module has it, shown
    };
    // The string is split after the accented letter because its bytes come from utf8. The x that
    // follows \x1B is no hex digit, so the escape ends there and the name holds a real escape
    // character.
    const std::string accented = utf8(u8"d\u00e9") + "\x1Bx";
    // The first folder looks the same in both forms. In the second the euro sign exists in
    // Windows-1252 but the omega does not, so the module has "€?". In the third the invalid byte
    // is \xff in the shown path and "?" in the module's own.
    const Case cases[] = {
        {accented, accented, accented},
        {utf8(u8"\u20ac\u03a9"), utf8(u8"\u20ac\u03a9"), utf8(u8"\u20ac?")},
        {"a\xFF", "a\\xff", "a?"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path folder = work() / c.folder;
        std::filesystem::create_directory(folder);
        const std::filesystem::path module = folder / "TVQOVPB15010201.so";
        std::filesystem::copy_file(TVQ_MODULE_PATH, module);
        // The object library is linked beside the copied module in each folder, so that the copy
        // finds it there.
        std::filesystem::create_symlink(std::string(TVQ_BINARY_DIR) + "/" + TVQ_OBJECT_LIBRARY, folder / TVQ_OBJECT_LIBRARY);
        const std::string base = work().string() + "/" + c.inCodePage + "/TVQOVPB15010201";

        const ProgramRun info = run({"--module", module.string(), "info"});
        ASSERT_EQ(info.exitCode, 0) << info.err;
        const json shown = info.json();
        // The file system's form of the folder is expected here, the code page's form in the two
        // fields below; mixing up c.shown and c.inCodePage would still pass for the first case,
        // where they are equal.
        EXPECT_EQ(shown["module"], work().string() + "/" + c.shown + "/TVQOVPB15010201.so");
        EXPECT_EQ(shown["modulePath"], base + ".so");
        EXPECT_EQ(shown["moduleBasePath"], base);
        EXPECT_EQ(info.out.find("\\x1b"), std::string::npos) << "a control character escaped another way";

        const json registered = runJson({"--module", module.string(), "register"});
        // Guards the index 0 below, which would be undefined on an empty array.
        ASSERT_FALSE(registered["values"].empty());
        EXPECT_EQ(registered["values"][0]["name"], "DLLPATH");
        EXPECT_EQ(registered["values"][0]["data"], base + ".so");
    }
}

TEST_F(DtmframeTest, VersionShowsTheProgramsAndTheModulesVersion)
{
    const ProgramRun loaded = run({"--version"});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    const std::vector<std::string> lines = loaded.lines();
    // Two lines are required before they are indexed: the program's own version, then the module's
    // version with its path.
    ASSERT_EQ(lines.size(), 2u) << loaded.out;
    EXPECT_EQ(lines[0].rfind("dtmframe ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("module 1.5.153.348 /", 0), 0u) << lines[1];

    // Without a module the program still knows its own.
    const ProgramRun alone = run({"--version", "--module", (work() / "missing.so").string()});
    EXPECT_EQ(alone.exitCode, 0) << alone.err;
    // With a module that does not exist the exit code is still 0, and the output is the first line
    // alone, equal to the one printed with a module.
    EXPECT_EQ(alone.lines(), std::vector<std::string>{lines[0]});
}

// Every way of printing fails as a whole, in one line, when stdout cannot
// take the output: no success, no death by signal. Past a file-size limit
// (the program's stdout is a file here, as its stderr), the output is cut
// at the limit, as the system wrote it, and SIGXFSZ ends nothing. A reader
// that is gone (a closed pipe, as `dtmframe items | head -1` leaves) ends
// it quietly, by SIGPIPE, as it ends other command-line tools, once the
// command is done: the registration made, the resources extracted.
TEST_F(DtmframeTest, AnOutputThatCannotBeWrittenIsAFailure)
{
    // Covers JSON output, plain text, version and help, so each form of printing meets the same
    // failures.
    const std::vector<std::vector<std::string>> commands = {
        {"info"}, {"tree", "Tab_s_ident"}, {"resources"}, {"--version"}, {"--help"}, {"dump"}};
    for (const app_test::Output output : {app_test::Output::Full, app_test::Output::ClosedPipe})
        for (const std::vector<std::string>& command : commands) {
            const bool full = output == app_test::Output::Full;
            SCOPED_TRACE(command[0] + (full ? " to a full device" : " to a closed pipe"));
            const ProgramRun result =
                app_test::runProgram(command, registryFile(), work(), app_test::kProgram, output);
            // A process that a signal ends is reported as 128 plus the signal's number, the
            // convention of shells: SIGPIPE is 13 on Linux, so 141.
            EXPECT_EQ(result.exitCode, full ? 1 : 128 + SIGPIPE);
            EXPECT_EQ(result.err, full ? "dtmframe: cannot write the output\n" : "");
        }
    {
        SCOPED_TRACE("register to a closed pipe");
        const ProgramRun result =
            app_test::runProgram({"register"}, registryFile(), work(), app_test::kProgram, app_test::Output::ClosedPipe);
        EXPECT_EQ(result.exitCode, 128 + SIGPIPE);
        EXPECT_EQ(result.err, "");
        // The key must be in the store although its report could not be delivered, so the
        // registration has to be finished before the output is written.
        EXPECT_NE(app_test::readFile(registryFile()).find("DLLPATH"), std::string::npos) << "not registered";
    }
    {
        SCOPED_TRACE("resources --extract to a closed pipe");
        const std::filesystem::path extracted = work() / "extracted";
        const ProgramRun result = app_test::runProgram({"resources", "--extract", extracted.string()}, registryFile(),
                                                       work(), app_test::kProgram, app_test::Output::ClosedPipe);
        EXPECT_EQ(result.exitCode, 128 + SIGPIPE);
        EXPECT_EQ(result.err, "");
        // The extracted file stands for the same order in this command: extract first, print
        // afterwards.
        EXPECT_TRUE(std::filesystem::exists(extracted / "103.bmp")) << "not extracted";
    }
    constexpr rlim_t kLimit = 1024;
    for (const std::vector<std::string>& command : commands) {
        const std::string whole = run(command).out;
        // Output that fits within 1024 bytes would not meet the limit and would rightly succeed.
        if (whole.size() <= kLimit) continue;  // --version
        SCOPED_TRACE(command[0] + " past a file-size limit");
        // The lambda runs at once and confines the limit to this run: the program inherits it when
        // started, and the limit object goes out of scope before the checks. The whole output was
        // taken beforehand, without a limit.
        const ProgramRun limited = [&] {
            const app_test::ScopedFileSizeLimit limit(kLimit);
            return run(command);
        }();
        EXPECT_EQ(limited.exitCode, 1);
        EXPECT_EQ(limited.err, "dtmframe: cannot write the output\n");
        // What was written must be exactly the first 1024 bytes of the unlimited output.
        // EXPECT_TRUE with the size as its message keeps a failure from printing both texts in
        // full.
        EXPECT_TRUE(limited.out == whole.substr(0, kLimit)) << limited.out.size() << " bytes written";
    }
}

// Sets one variable per run and reads it back with show, so parsing, the range check and the shown
// form are tested together.
TEST_F(DtmframeTest, SetParsesTheValueByTheVariablesType)
{
    struct Case {
        std::string setting;
        json value;  // null: the setting is refused
    };
    // The largest float is about 3.40282347e38, and numbers round to it up to nearly
    // 3.402823568e38. So 3.4028235e+38 and -3.40282356e38 are taken, while 3.40282357e38 lies past
    // the halfway point and is refused. At the other end 1e-46 is less than half of the smallest
    // float, about 1.4e-45, and becomes 0.
    const Case cases[] = {
        {"trans1_lin_type=20", 20},
        {"trans1_lin_type=0x14", 20},
        {"__TVQ__phys_device_man_id=-5", -5},
        {"trans1_density=0.1", 0.1},
        {"trans1_density=-2e3", -2000.0},
        {utf8(u8"phys_tag_desc=Größe €"), utf8(u8"Größe €")},
        {"phys_tag_desc=", ""},
        {"trans1_lin_type=1.5", nullptr},
        {"trans1_lin_type=-1", nullptr},
        {"trans1_lin_type=0x100000000", nullptr},
        // The declared size bounds the value: one byte, two bytes signed, 32 characters.
        {"trans1_lin_type=255", 255},
        {"trans1_lin_type=256", nullptr},
        {"trans1_lin_type=4294967295", nullptr},
        {"__TVQ__phys_device_man_id=-32768", -32768},
        {"__TVQ__phys_device_man_id=32768", nullptr},
        {"trans1_sensor_ser_num=4294967295", 4294967295u},
        {"phys_tag_desc=" + std::string(32, 'x'), std::string(32, 'x')},
        {"phys_tag_desc=" + std::string(33, 'x'), nullptr},
        {"phys_tag_desc=" + std::string(100000, 'x'), nullptr},
        {"__TVQ__phys_device_man_id=2147483648", nullptr},
        {"trans1_density=abc", nullptr},
        {"trans1_density=1e39", nullptr},
        // A float takes what rounds to one: the largest as the program shows it.
        {"func1_AI_hi_hi_lim=3.4028235e+38", 3.4028234663852886e38},
        {"func1_AI_hi_hi_lim=-3.40282356e38", -3.4028234663852886e38},
        {"func1_AI_hi_hi_lim=3.40282357e38", nullptr},
        {"trans1_density=1e-46", 0.0},
        {"trans1_density=+-1", nullptr},
        {"trans1_density=nan", nullptr},
        {utf8(u8"phys_tag_desc=\u4E2D"), nullptr},  // no such character in Windows-1252
        {"phys_tag_desc=\xC3", nullptr},             // not UTF-8
    };
    for (const Case& c : cases) {
        // The name before the first "=" is the item to show, so a setting and its item cannot
        // drift apart in the table.
        const std::string variable = c.setting.substr(0, c.setting.find('='));
        const ProgramRun result = run({"show", variable, "--set", c.setting});
        // Null marks a setting to be refused. An accepted empty text is "", which is not null, so
        // the two do not clash.
        if (c.value.is_null()) {
            EXPECT_EQ(result.exitCode, 2) << c.setting;
            EXPECT_NE(result.err.find("--set '"), std::string::npos) << c.setting << ": " << result.err;
            continue;
        }
        ASSERT_EQ(result.exitCode, 0) << c.setting << ": " << result.err;
        const json shown = result.json()["items"][0]["value"]["value"];
        // The expected 0.1 is a double and the variable holds a float, so they are compared as
        // floats with a small tolerance. Integers and texts go to the exact comparison below.
        if (c.value.is_number_float()) {
            // The value keeps the variable's registered type: a float here.
            EXPECT_FLOAT_EQ(shown.get<float>(), c.value.get<float>()) << c.setting;
        } else {
            EXPECT_EQ(shown, c.value) << c.setting;
        }
    }
}

// Every number a dump shows of a variable (its value, default, range bounds
// and outermost enumerators) is taken back by --set as shown; the largest
// float used to be refused as out of its range.
TEST_F(DtmframeTest, EveryNumberShownIsTakenBackAsShown)
{
    // Puts variables at the edges of their types: the largest and the lowest float, the smallest
    // float above zero (1e-45 rounds to it), the largest double, and all 32 bits on. These are the
    // numbers most likely to be lost between printing and parsing.
    const std::vector<std::string> limits = {
        "--set", "func1_AI_hi_hi_lim=3.40282346e38", "--set", "func1_AI_lo_lo_lim=-3.40282346e38",
        "--set", "trans1_density=1e-45",             "--set", "func1_AI_hi_alm_time_stamp=1.7976931348623157e308",
        "--set", "phys_diagnosis=0xFFFFFFFF",        "--set", "_TVQGSD_userPrm=-8388608"};
    // Three data sets: no settings, one setting that changes a variable other tests show to affect
    // validity, and the limits above. Each gets a dump of its own, since the shown numbers depend
    // on the settings.
    for (const std::vector<std::string>& dataSet :
         {std::vector<std::string>{}, std::vector<std::string>{"--set", "trans1_lin_type=10"}, limits}) {
        SCOPED_TRACE(testing::PrintToString(dataSet));
        std::vector<std::string> dump = {"dump"};
        dump.insert(dump.end(), dataSet.begin(), dataSet.end());
        // Per variable, the numbers shown, each taken back in its own round.
        std::map<std::string, std::vector<json>> shown;
        const json dumped = runJson(dump);
        for (const json& item : dumped["items"]) {
            // Items of other kinds and variables without a type have no numbers to take back.
            if (item["kind"] != "variable" || item["type"].is_null()) continue;
            const json& type = item["type"];
            // A missing default goes in as JSON null; the is_number filter below drops it, along
            // with texts and missing bounds.
            std::vector<json> numbers = {item["value"]["value"], type["default"].is_null() ? json() : type["default"]["value"]};
            for (const json& range : type["ranges"]) numbers.insert(numbers.end(), {range["min"], range["max"]});
            for (const char* list : {"enumerators", "bitEnumerators"}) {
                // An empty list is skipped because minmax_element would return its end, which must
                // not be dereferenced.
                if (type[list].empty()) continue;
                // The lowest and the highest value are enough to reach both ends of what the list
                // shows, and they keep the number of rounds small.
                const auto [low, high] = std::minmax_element(type[list].begin(), type[list].end(), [](const json& a, const json& b) {
                    return a["value"] < b["value"];
                });
                numbers.insert(numbers.end(), {(*low)["value"], (*high)["value"]});
            }
            for (const json& number : numbers)
                if (number.is_number()) shown[item["name"]].push_back(number);
        }
        // Keeps the test from passing with nothing to compare, as it would if the dump's fields
        // were renamed.
        ASSERT_GT(shown.size(), 300u);
        // Round r takes the r-th number of each variable that has one. A variable with three
        // numbers takes part in rounds 0, 1 and 2; a run holds one number per variable, because a
        // later setting of the same variable replaces the earlier one.
        for (std::size_t round = 0;; ++round) {
            std::vector<std::string> args = {"show"};
            std::vector<std::pair<std::string, json>> asked;
            for (const auto& [name, numbers] : shown)
                if (round < numbers.size()) {
                    args.push_back(name);
                    asked.emplace_back(name, numbers[round]);
                }
            // Ends the loop: no variable has a number left for this round.
            if (asked.empty()) break;
            // The data set goes first so that the numbers asked for override it where both name
            // the same variable.
            args.insert(args.end(), dataSet.begin(), dataSet.end());
            // The number is passed as dump() writes it, so the text on the command line is the
            // JSON form of the number shown.
            for (const auto& [name, number] : asked) args.insert(args.end(), {"--set", name + "=" + number.dump()});
            const ProgramRun result = run(args);
            ASSERT_EQ(result.exitCode, 0) << "round " << round << ": " << result.err;
            const json items = result.json()["items"];
            ASSERT_EQ(items.size(), asked.size());
            // The items come back in the order of the names given, so position i on both sides is
            // the same variable. The comparison is exact: a digit lost in printing or parsing
            // shows here.
            for (std::size_t i = 0; i < asked.size(); ++i)
                EXPECT_EQ(items[i]["value"]["value"], asked[i].second) << asked[i].first;
        }
    }
}

TEST_F(DtmframeTest, UnsignedValuesAreShownAsTheUnsignedNumbersTheyAre)
{
    // 0x80000001 has its highest bit on. Read as a signed 32-bit number it would be -2147483647;
    // it has to appear as 2147483649.
    const json shown = runJson({"show", "phys_diagnosis", "--set", "phys_diagnosis=0x80000001"})["items"][0];
    EXPECT_EQ(shown["value"]["value"], 2147483649u);
    const json& bits = shown["type"]["bitEnumerators"];
    // The enumerator for bit 31 alone, 0x80000000, needs the same unsigned reading, or it would be
    // listed as a negative number.
    EXPECT_NE(std::find_if(bits.begin(), bits.end(), [](const json& bit) { return bit["value"] == 2147483648u; }),
              bits.end())
        << bits;

    // The tree shows the value and the meaning of each bit that is on, and of
    // value 0 when no bit is.
    const struct {
        std::string value;
        std::string line;
    } cases[] = {
        {"0x80000001", "  Diagnosis [phys_diagnosis] = 2147483649 (Selfcalibration failed.)"},
        {"0", "  Diagnosis [phys_diagnosis] = 0 (Status OK)"},
    };
    for (const auto& c : cases) {
        const ProgramRun tree = run({"tree", "Page_diagnosis_general_online", "--set", "phys_diagnosis=" + c.value});
        ASSERT_EQ(tree.exitCode, 0) << tree.err;
        const std::vector<std::string> lines = tree.lines();
        // The complete line is looked for, indentation included, while its position in the tree is
        // left open.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << tree.out;
    }
}

TEST_F(DtmframeTest, LaterSettingsOfOneVariableWin)
{
    // One setting stands before the command and one after it, so this also shows that the order on
    // the command line counts across the command's name.
    const json out = runJson({"--set", "trans1_lin_type=10", "show", "trans1_lin_type", "--set", "trans1_lin_type=20"});
    EXPECT_EQ(out["items"][0]["value"]["value"], 20);
}

TEST_F(DtmframeTest, ValidityFollowsTheValuesSet)
{
    // The variable's validity depends on another one's value: with 20 it is valid, with 10 below
    // it is not. Checking both directions keeps a fixed answer from passing.
    const json linear = runJson({"valid", "trans1_density", "--set", "trans1_lin_type=20"});
    ASSERT_EQ(linear["items"].size(), 1u);
    EXPECT_EQ(linear["items"][0]["name"], "trans1_density");
    EXPECT_EQ(linear["items"][0]["valid"], true);

    const json table = runJson({"valid", "trans1_density", "--set", "trans1_lin_type=10"});
    EXPECT_EQ(table["items"][0]["valid"], false);
}

TEST_F(DtmframeTest, ShowNamesItemsByNameOrIdAndKeepsTheirOrder)
{
    // Mixes a name and an ID. The answer must follow the arguments, ID 76 before 62, which is
    // neither ID order nor the engine's order.
    const json out = runJson({"show", "phys_tag_desc", "62"});
    ASSERT_EQ(out["items"].size(), 2u);
    const json& variable = out["items"][0];
    EXPECT_EQ(variable["id"], 76);
    EXPECT_EQ(variable["kind"], "variable");
    // Fixes the field's type but not its value.
    EXPECT_TRUE(variable["available"].is_boolean());
    EXPECT_EQ(variable["type"]["code"], 7);
    const json& block = out["items"][1];
    EXPECT_EQ(block["name"], "physical_block");
    EXPECT_EQ(block["kind"], "block");
}

TEST_F(DtmframeTest, DumpShowsEveryItemInIdOrder)
{
    const json out = runJson({"dump"});
    ASSERT_EQ(out["items"].size(), 1051u);
    for (std::size_t i = 0; i < out["items"].size(); ++i) {
        const json& item = out["items"][i];
        // The item at index i must have ID i + 1, without gaps; the registry table is indexed by
        // the ID itself, hence the same offset in the next check.
        ASSERT_EQ(item["id"], static_cast<int>(i) + 1);
        EXPECT_EQ(item["name"], g_itemRegistry[i + 1].name);
        EXPECT_TRUE(item["available"].is_boolean()) << item["name"];
    }
}

TEST_F(DtmframeTest, RegisterThenUnregisterRoundTripsThroughTheRegistry)
{
    // The key as the program prints it, with the root key's name in front. The tests that call
    // registry functions leave that name out, as they pass the root as a handle.
    const std::string key = std::string("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tessvar\\PB\\DTMs\\E15\\") + kDeviceName;
    const json registered = runJson({"register"});
    EXPECT_EQ(registered["result"], 0);
    EXPECT_EQ(registered["key"], key);
    EXPECT_EQ(registered["registryFile"], registryFile().string());
    ASSERT_EQ(registered["exists"], true);
    // The path comes from the program, so the expected values hold wherever the build folder lies.
    const std::string modulePath = runJson({"info"})["modulePath"];
    // The sizes of texts count the terminating zero: "Pressure" has 8 characters and size 9, and
    // the technical description 13 and 14. A REG_DWORD takes 4 bytes. The path goes through dump()
    // so that its quotes and escapes are valid inside the raw JSON text.
    EXPECT_EQ(registered["values"],
              json::parse(R"([
                {"name": "DLLPATH", "type": "REG_SZ", "data": )" + json(modulePath).dump() + R"(, "size": )" +
                          std::to_string(modulePath.size() + 1) + R"(},
                {"name": "Description", "type": "REG_SZ", "data": "Pressure", "size": 9},
                {"name": "TechnicalDescription", "type": "REG_SZ", "data": "1:17;5377,2,1", "size": 14},
                {"name": "BottomBarStyle", "type": "REG_DWORD", "data": 1, "size": 4},
                {"name": "WriteNotAvailableVariablesToDevice", "type": "REG_DWORD", "data": 1, "size": 4}
              ])"));

    const json unregistered = runJson({"unregister"});
    EXPECT_EQ(unregistered["key"], key);
    EXPECT_EQ(unregistered["exists"], false);
    // An empty array is expected, which is not equal to null.
    EXPECT_EQ(unregistered["values"], json::array());

    // Both stay answerable in any order.
    EXPECT_EQ(runJson({"unregister"})["exists"], false);
    // Comes after two unregisters in a row, so a register must be able to build the complete key
    // from nothing.
    EXPECT_EQ(runJson({"register"})["values"].size(), 5u);
}

TEST_F(DtmframeTest, AnUnreadableRegistryStoreIsAFailureAndStaysUntouched)
{
    {
        // The inner block closes the stream, so the text is on disk before the first run.
        std::ofstream store(registryFile());
        store << "not a registry store\n";
    }
    for (const char* command : {"register", "unregister"}) {
        const ProgramRun result = run({command});
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "dtmframe: the registry store cannot be read: " + registryFile().string() +
                                  ": not a registry store, or damaged (DTM_REGISTRY_FILE=" + registryFile().string() + ")\n");
    }
    // Checked after both commands: neither may replace a store that it cannot understand, since
    // that would destroy whatever the file holds.
    EXPECT_EQ(app_test::readFile(registryFile()), "not a registry store\n");
}

TEST_F(DtmframeTest, AStoreThatCanBeReadButNotWrittenIsNamedWithItsCause)
{
    // Registers first, so that a valid store exists and each failure below comes from the arranged
    // obstacle.
    runJson({"register"});
    const std::string store = registryFile().string();
    // Each case sets up one obstacle, names the cause expected for it and removes it again. The
    // lambdas capture by reference and use store, which outlives them.
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> undo;
        std::string cause;
    } cases[] = {
        {"a directory where the writers' lock belongs",
         [&] {
             // The lock file left by the register above has to go before a directory can take its
             // name.
             std::filesystem::remove(store + ".lock");
             std::filesystem::create_directory(store + ".lock");
         },
         [&] { std::filesystem::remove(store + ".lock"); }, store + ".lock: is a directory"},
        {"a store file marked read-only",
         [&] { std::filesystem::permissions(registryFile(), std::filesystem::perms::owner_read); },
         [&] { std::filesystem::permissions(registryFile(), std::filesystem::perms::owner_all); },
         store + ": marked read-only"},
    };
    const std::string before = app_test::readFile(registryFile());
    for (const auto& unwritable : cases) {
        unwritable.arrange();
        for (const char* command : {"register", "unregister"}) {
            const ProgramRun result = run({command});
            EXPECT_EQ(result.exitCode, 1) << unwritable.what << ", " << command;
            EXPECT_EQ(result.out, "");
            // The first letter of the command picks the export's name: r gives DllRegisterServer,
            // otherwise DllUnregisterServer.
            EXPECT_EQ(result.err, std::string("dtmframe: Dll") + (command[0] == 'r' ? "Register" : "Unregister") +
                                      "Server failed (0x80040201): the registry store cannot be written: " +
                                      unwritable.cause + " (DTM_REGISTRY_FILE=" + store + ")\n")
                << unwritable.what;
        }
        // Undone before the next case, so that case meets its own obstacle alone.
        unwritable.undo();
        EXPECT_EQ(app_test::readFile(registryFile()), before) << unwritable.what;
    }
}

// Failures of the exports that are no store's own are named all the same:
// a registration key with a subkey, which unregister does not delete, and a
// file-size limit, which fails the write as a full disk does (no signal
// ends the program, and nothing of the write is left).
TEST_F(DtmframeTest, UnregisterOfAKeyWithSubkeysAndAFileSizeLimitAreNamed)
{
    runJson({"register"});
    const std::string store = registryFile().string();
    {
        HKEY key = nullptr;
        // Points the registry functions of this process at the store that the program uses. The
        // variable is reset at the end of the block, before the program runs again.
        const app_test::ScopedVariable storeFile("DTM_REGISTRY_FILE", store.c_str());
        const std::string path = std::string("SOFTWARE\\Tessvar\\PB\\DTMs\\E15\\") + kDeviceName + "\\Sub";
        // Creates the subkey below the key that the program registered, which gives unregister a
        // key it has to refuse.
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
    // Taken after the subkey was added, so the comparison below shows that the refused unregister
    // left both the key and its subkey in place.
    const std::string withSubkey = app_test::readFile(registryFile());
    const ProgramRun unregistered = run({"unregister"});
    EXPECT_EQ(unregistered.exitCode, 1);
    EXPECT_EQ(unregistered.err, "dtmframe: DllUnregisterServer failed (0x80040201): the registration key has subkeys, "
                                "which are not deleted with it (DTM_REGISTRY_FILE=" + store + ")\n");
    EXPECT_EQ(app_test::readFile(registryFile()), withSubkey);

    // A limit below the store's size and above the message's, which the
    // program writes to a file here.
    constexpr rlim_t kLimit = 400;
    // States the precondition of the next part: a store has to be larger than the limit for the
    // write to fail.
    ASSERT_GT(withSubkey.size(), kLimit);
    // Without the old store, a store file found after the failed run could only come from that
    // run.
    std::filesystem::remove(registryFile());
    const ProgramRun limited = [&] {
        const app_test::ScopedFileSizeLimit limit(kLimit);
        return run({"register"});
    }();
    EXPECT_EQ(limited.exitCode, 1);
    // The cause text is taken from the same function for EFBIG, the error of a write past the
    // file-size limit, so the expectation does not repeat its wording.
    EXPECT_EQ(limited.err, "dtmframe: DllRegisterServer failed (0x80040201): the registry store cannot be written: " +
                               store + ": " + posixio::fileCause(EFBIG) + " (DTM_REGISTRY_FILE=" + store + ")\n");
    std::set<std::string> left;
    // Looks through the whole folder, since a temporary file left by the failed write would lie
    // beside the store under a different name.
    for (const auto& entry : std::filesystem::directory_iterator(registryFile().parent_path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left.count(registryFile().filename().string()), 0u) << "no store was written";
    for (const std::string& name : left) EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
}

// Another process unregisters as soon as a register has written the whole
// key, while the register reads it back: the register shows the whole key
// (or none, deleted before the read) as one snapshot, or fails with one line,
// never with a key deleted half-way through its read.
TEST_F(DtmframeTest, RegisterRacingUnregisterShowsTheWholeKeyOrFails)
{
    // The complete key, read without a competitor, serves as the reference for each later result.
    const json whole = runJson({"register"})["values"];
    ASSERT_EQ(whole.size(), 5u);
    const std::string key = std::string("SOFTWARE\\Tessvar\\PB\\DTMs\\E15\\") + kDeviceName;
    // Every write renames a new store over the old one: the other process
    // looks at the store after each, woken by the rename.
    const int renames = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(renames, 0);
    // Closes the descriptor on each way out of the test, a failed ASSERT included. It holds the
    // address of renames, which is declared earlier and so lives longer.
    const std::unique_ptr<const int, void (*)(const int*)> closing(&renames, [](const int* fd) { ::close(*fd); });
    // Watches the folder rather than the store file: a rename puts a new file in place, and a
    // watch on the old file would not report the next one. It is set up before the fork, so
    // renames made while the child starts are queued for it.
    ASSERT_GE(::inotify_add_watch(renames, registryFile().parent_path().c_str(), IN_MOVED_TO), 0);
    const pid_t unregistering = fork();
    ASSERT_GE(unregistering, 0);
    if (unregistering == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Set in the child alone, so the parent's environment stays as it is.
        setenv("DTM_REGISTRY_FILE", registryFile().c_str(), 1);
        std::vector<winshim::RegistryKeyValue> values;
        // The kernel writes inotify_event structures into this buffer, so it needs their
        // alignment. Their content is not looked at; that the read returns is the signal.
        alignas(inotify_event) char events[4096];
        // Looks at the store first and waits afterwards, so a key that is already there when the
        // child starts is also found.
        for (;;) {
            const LONG read = winshim::readRegistryKey(HKEY_LOCAL_MACHINE, key.c_str(), values);
            // Unregisters when the number of values equals the reference, so a key that is still
            // incomplete or already gone is left alone.
            if (read == ERROR_SUCCESS && values.size() == whole.size()) DllUnregisterServer();
            // Blocks until something is renamed into the folder. An interrupted read goes round
            // again, and another failure ends the child by _exit, which skips the exit handlers
            // and static destructors copied from the test process.
            if (::read(renames, events, sizeof events) <= 0 && errno != EINTR) ::_exit(1);
        }
    }
    // Kills and reaps the child on each way out, since its loop does not end by itself in normal
    // operation. Declared after the descriptor's guard, it is destroyed first, so the child is
    // gone before the parent closes its end.
    const std::unique_ptr<const pid_t, void (*)(const pid_t*)> stopping(&unregistering, [](const pid_t* child) {
        ::kill(*child, SIGKILL);
        ::waitpid(*child, nullptr, 0);
    });
    std::map<std::string, int> outcomes;
    // How the two processes interleave differs from run to run, so the race is repeated and each
    // result is checked against what is allowed for it.
    for (int i = 0; i < 40; ++i) {
        const ProgramRun result = run({"register"});
        if (result.exitCode == 0) {
            const json out = result.json();
            EXPECT_EQ(result.err, "");
            // Two successful results are accepted: exists is true with all five values, or false
            // with an empty array. Three values, say, would fail either way.
            EXPECT_EQ(out["values"], out["exists"] == true ? whole : json::array()) << result.out;
            ++outcomes[out["exists"] == true ? "whole key" : "key deleted after the register"];
        } else {
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, "dtmframe: DllRegisterServer failed (0x80040201): another process deleted the "
                                  "registration key meanwhile (DTM_REGISTRY_FILE=" + registryFile().string() + ")\n");
            ++outcomes["register failed"];
        }
    }
    // The counts are printed and not checked, because timing decides how often each outcome
    // occurs.
    for (const auto& [outcome, count] : outcomes) std::cout << outcome << ": " << count << std::endl;
}

// A variable's line shows its constant unit, or else the unit its unit
// relation gives: the text of the relation's unit variable's current value,
// none where no enumerator has that value; of two relations that name a
// variable, the first the module registered gives it.
TEST_F(DtmframeTest, TreeShowsTheUnitOfAVariablesUnitRelation)
{
    // The same setting is tried on lines it must change and lines it must not:
    // trans1_sensor_unit=1138 turns bar into mbar for the pressure but leaves the damping in s.
    // With trans1_sensor_unit=0 no enumerator matches and the line ends after the number.
    const struct {
        std::vector<std::string> settings;
        std::string menu;
        std::string line;
    } cases[] = {
        {{}, "Tab_s_OV_v2_online", "  V2H3   Min. Pressure [trans1_min_sensor_value] = 0 bar"},
        {{"trans1_sensor_unit=1138"}, "Tab_s_OV_v2_online", "  V2H3   Min. Pressure [trans1_min_sensor_value] = 0 mbar"},
        {{"trans1_sensor_unit=1138"}, "Tab_s_OV_v2_online", utf8(u8"  V2H6   Sensor Temperature [trans1_temperature_value] = 0 °C")},
        {{"trans1_sensor_unit=0"}, "Tab_s_OV_v2_online", "  V2H3   Min. Pressure [trans1_min_sensor_value] = 0"},
        {{"trans1_primary_value_unit=1130"}, "Tab_s_func1_pv_range_online", "  Upper Value [func1_AI_pv_upper_range_value] = 1 Pa"},
        {{"trans1_secondary_value_1_unit=1138"}, "Tab_s_OV_v0_online", "  V0H1   Lower Range Value [trans1_scale_in_lower_value] = 0 mbar"},
        {{"trans1_secondary_value_1_unit=1138"}, "Tab_s_OV_v0_online", "  V0H5   Set Bias Pressure [trans1_bias_press] = 0 bar"},
        {{"trans1_sensor_unit=1138"}, "Tab_s_OV_v0_online", "  V0H7   Set Output Damping [trans1_damping] = 0 s"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"tree", c.menu};
        for (const std::string& setting : c.settings) args.insert(args.end(), {"--set", setting});
        const ProgramRun tree = run(args);
        ASSERT_EQ(tree.exitCode, 0) << tree.err;
        const std::vector<std::string> lines = tree.lines();
        // Compares whole lines, so a line that should have no unit does not match one that shows
        // bar after the same number.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line << "\n" << tree.out;
    }
}

TEST_F(DtmframeTest, TreeShowsTheMenuInTheLanguageAsked)
{
    const ProgramRun root = run({"tree"});
    ASSERT_EQ(root.exitCode, 0) << root.err;
    // Guards the access to the first line below.
    ASSERT_FALSE(root.lines().empty());
    EXPECT_NE(root.lines()[0].find("DTM_online_root_menu"), std::string::npos) << root.out;

    struct Case {
        const char* language;
        std::string menu;
        std::string variable;
    };
    // The menu's title and the variable's label are translated separately: for Italian the title
    // is in Italian, while the label is the same TAG as in English.
    const Case cases[] = {
        {"en", "Identification [Tab_s_ident]", "    TAG [phys_tag_desc] = \"\""},
        {"fr", utf8(u8"Identification [Tab_s_ident]"), utf8(u8"    Repère de l'appareil [phys_tag_desc] = \"\"")},
        {"de", "Identifikation [Tab_s_ident]", "    TAG [phys_tag_desc] = \"\""},  // no German label: English
        {"it", "Identificazione [Tab_s_ident]", "    TAG [phys_tag_desc] = \"\""},
        {"es", utf8(u8"Identificación [Tab_s_ident]"), "    TAG [phys_tag_desc] = \"\""},
    };
    for (const Case& c : cases) {
        const ProgramRun result = run({"tree", "Tab_s_ident", "--lang", c.language});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> lines = result.lines();
        ASSERT_GE(lines.size(), 3u) << result.out;
        EXPECT_EQ(lines[0], c.menu) << c.language;
        EXPECT_EQ(lines[2], c.variable) << c.language;
    }

    // Variables show their current value.
    const ProgramRun tagged = run({"tree", "Tab_s_ident", "--set", "phys_tag_desc=PT-101"});
    ASSERT_EQ(tagged.exitCode, 0) << tagged.err;
    // The text is shown in quotes, so the empty value in the cases above appears as "" and not as
    // a missing value.
    ASSERT_GE(tagged.lines().size(), 3u);
    EXPECT_EQ(tagged.lines()[2], "    TAG [phys_tag_desc] = \"PT-101\"");
}
