// Reading and writing the level/volume table as the host's method context
// sees it, against a device that keeps one level and one volume per table
// entry and serves the entry that trans1_tab_entry last selected.
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "linearisation/level_points.h"
#include "procedures/method_script.h"

namespace procedure_tests {
namespace {

using linearisation::kLevelPointCount;
using Lines = std::vector<std::string>;

constexpr const char* kReadPrompt = "Press OK to read all linearisation points from device.";
constexpr const char* kReadDone = "All points are read from device";
constexpr const char* kWritePrompt = "Press OK to write all linearisation points to device.";
constexpr const char* kWriteDone = "All points are written to device";
constexpr const char* kReadIncomplete = "Not all points could be read from device";
constexpr const char* kWriteIncomplete = "Not all points could be written to device";

// Before each selection the entry the data set holds is taken, to be put
// back should neither the selection nor its read-back come through.
const std::string kHeldEntry = "getIntValue(trans1_tab_entry)";
const std::string kSelect = "putIntValue(trans1_tab_entry,";
const std::string kEntryWrite = "writeCommand(write_trans1_tab_entry)";
const std::string kEntryReadBack = "readCommand(read_trans1_tab_entry)";
const std::string kReadX = "readCommand(read_trans1_lin_table_x)";
const std::string kReadY = "readCommand(read_trans1_lin_table_y)";
const std::string kWriteX = "writeCommand(write_trans1_lin_table_x)";
const std::string kWriteY = "writeCommand(write_trans1_lin_table_y)";

std::string level(int point) { return "lin_table_" + std::to_string(point) + "_sem_level"; }
std::string volume(int point) { return "lin_table_" + std::to_string(point) + "_sem_volume"; }

// What the device holds at first, and what the host holds locally at first.
double deviceLevel(int point) { return point == 3 ? -12.5 : 0.5 * point; }
double deviceVolume(int point) { return point == 3 ? 3.0E38 : 100.0 * point + 0.25; }
double localLevel(int point) { return -1000.0 - point; }
double localVolume(int point) { return -2000.0 - point; }

// The statements of one point in a run without failures; every get is
// checked.
Lines readStep(int point)
{
    Lines lines = {kHeldEntry,
                   "hasFailed",
                   kSelect + std::to_string(point) + ")",
                   kEntryWrite,
                   "hasFailed",
                   kReadX,
                   "hasFailed",
                   kReadY,
                   "hasFailed",
                   "getFloatValue(trans1_lin_table_x)",
                   "hasFailed",
                   "getFloatValue(trans1_lin_table_y)",
                   "hasFailed"};
    lines.push_back("putFloatValue(" + level(point) + "," + number(static_cast<float>(deviceLevel(point))) + ")");
    lines.push_back("putFloatValue(" + volume(point) + "," + number(static_cast<float>(deviceVolume(point))) + ")");
    return lines;
}

Lines writeStep(int point)
{
    return {kHeldEntry,
            "hasFailed",
            kSelect + std::to_string(point) + ")",
            kEntryWrite,
            "hasFailed",
            "getFloatValue(" + level(point) + ")",
            "hasFailed",
            "getFloatValue(" + volume(point) + ")",
            "hasFailed",
            "putFloatValue(trans1_lin_table_x," + number(static_cast<float>(localLevel(point))) + ")",
            "putFloatValue(trans1_lin_table_y," + number(static_cast<float>(localVolume(point))) + ")",
            kWriteX,
            "hasFailed",
            kWriteY,
            "hasFailed"};
}

void append(Lines& lines, const Lines& more) { lines.insert(lines.end(), more.begin(), more.end()); }

std::string pairText(double x, double y)
{
    return "x=" + number(static_cast<float>(x)) + ",y=" + number(static_cast<float>(y));
}

// A complete run without failures.
Lines fullRead(bool online)
{
    Lines lines = {"create(7)", std::string("begin(") +
                                    (online ? "read_linearization_table" : "read_linearization_table_offline") + ",0)"};
    if (online) append(lines, {"locals(x=0,y=0)", std::string("acknowledge(") + kReadPrompt + ")", "hasFailed"});
    for (int point = 1; point <= kLevelPointCount; ++point) append(lines, readStep(point));
    lines.push_back("checkpoint");
    if (online)
        append(lines, {"locals(" + pairText(deviceLevel(21), deviceVolume(21)) + ")",
                       std::string("acknowledge(") + kReadDone + ")", "hasFailed"});
    append(lines, {"getResult", "delete"});
    return lines;
}

Lines fullWrite()
{
    Lines lines = {"create(7)", "begin(write_linearization_table,0)", "locals(i=0,x=0,y=0)",
                   std::string("acknowledge(") + kWritePrompt + ")", "hasFailed"};
    for (int point = 1; point <= kLevelPointCount; ++point) append(lines, writeStep(point));
    append(lines, {"checkpoint", "locals(i=0," + pairText(localLevel(21), localVolume(21)) + ")",
                   std::string("acknowledge(") + kWriteDone + ")", "hasFailed", "getResult", "delete"});
    return lines;
}

// The lines up to the `occurrence`-th `line`, inclusive.
Lines upTo(const Lines& lines, const std::string& line, int occurrence)
{
    Lines head;
    for (const std::string& current : lines) {
        head.push_back(current);
        if (current == line && --occurrence == 0) return head;
    }
    ADD_FAILURE() << line << " does not come " << occurrence << " more times";
    return head;
}

// The lines of `lines` but those of the given points' steps, each step
// starting where the held entry is taken and ending before the next step or
// the checkpoint; `keep` lines of each left-out step stay.
Lines withoutSteps(const Lines& lines, const std::map<int, int>& keep)
{
    Lines result;
    int point = 0;
    int kept = 0;
    for (const std::string& line : lines) {
        if (line == kHeldEntry) {
            ++point;
            kept = 0;
        } else if (line == "checkpoint") {
            point = 0;
        }
        const auto skipped = keep.find(point);
        if (skipped != keep.end() && kept++ >= skipped->second) continue;
        result.push_back(line);
    }
    return result;
}

const Lines kAbortTail = {"abortOnError(0)", "reportAbort(-2)", "getResult", "delete"};

class LevelTableTransfer : public ProcedureTest {
protected:
    void SetUp() override
    {
        ProcedureTest::SetUp();
        restart();
    }

    // A fresh script: the device's table and the local points as at first.
    void restart()
    {
        script = Script{};
        script.results = {42};
        for (int point = 1; point <= kLevelPointCount; ++point) {
            deviceX[point] = deviceLevel(point);
            deviceY[point] = deviceVolume(point);
            script.store[level(point)] = localLevel(point);
            script.store[volume(point)] = localVolume(point);
        }
        script.device = [this](const std::string& command, bool failed) {
            if (failed) return;
            if (command == "write_trans1_tab_entry") selected = static_cast<int>(stored("trans1_tab_entry"));
            if (command == "read_trans1_lin_table_x") script.store["trans1_lin_table_x"] = deviceX[selected];
            if (command == "read_trans1_lin_table_y") script.store["trans1_lin_table_y"] = deviceY[selected];
            if (command == "write_trans1_lin_table_x") deviceX[selected] = stored("trans1_lin_table_x");
            if (command == "write_trans1_lin_table_y") deviceY[selected] = stored("trans1_lin_table_y");
        };
        selected = 0;
    }

    // Whether each local point holds the device's first values (true) or its
    // own first values (false).
    void expectLocalPoints(const std::vector<int>& read, const std::string& what)
    {
        for (int point = 1; point <= kLevelPointCount; ++point) {
            const bool fromDevice = std::find(read.begin(), read.end(), point) != read.end();
            EXPECT_EQ(stored(level(point)),
                      fromDevice ? static_cast<float>(deviceLevel(point)) : localLevel(point))
                << what << " point " << point;
            EXPECT_EQ(stored(volume(point)),
                      fromDevice ? static_cast<float>(deviceVolume(point)) : localVolume(point))
                << what << " point " << point;
        }
    }

    // Whether each device point holds the local first values (true) or its
    // own first values (false).
    void expectDevicePoints(const std::vector<int>& written, const std::string& what)
    {
        for (int point = 1; point <= kLevelPointCount; ++point) {
            const bool fromLocal = std::find(written.begin(), written.end(), point) != written.end();
            EXPECT_EQ(deviceX[point], fromLocal ? static_cast<float>(localLevel(point)) : deviceLevel(point))
                << what << " point " << point;
            EXPECT_EQ(deviceY[point], fromLocal ? static_cast<float>(localVolume(point)) : deviceVolume(point))
                << what << " point " << point;
        }
    }

    std::map<int, double> deviceX;
    std::map<int, double> deviceY;
    int selected = 0;
};

std::vector<int> points(int first, int last)
{
    std::vector<int> list;
    for (int point = first; point <= last; ++point) list.push_back(point);
    return list;
}

std::vector<int> allBut(int left)
{
    std::vector<int> list = points(1, kLevelPointCount);
    list.erase(std::find(list.begin(), list.end(), left));
    return list;
}

// ---------------------------------------------------------------- complete runs

TEST_F(LevelTableTransfer, ReadsBringEveryPointOfTheDeviceIntoItsLocalPair)
{
    for (const bool online : {true, false}) {
        restart();
        EXPECT_EQ(run(online ? item_id::read_linearization_table : item_id::read_linearization_table_offline), 42);
        EXPECT_EQ(script.log, fullRead(online)) << online;
        expectLocalPoints(points(1, kLevelPointCount), online ? "online" : "offline");
        EXPECT_EQ(stored("trans1_tab_entry"), 21);
        EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "hasFailed"), online ? 128 : 126);
        if (online) {
            EXPECT_EQ(script.prompts,
                      (Lines{"Press OK to read all linearisation points from device.|de|Drücken Sie OK um alle "
                             "Stützstellen vom Gerät einzulesen",
                             "All points are read from device|de|Alle Stützpunkte wurden gelesen"}));
        } else {
            EXPECT_TRUE(script.prompts.empty());
            EXPECT_TRUE(script.locals.empty());
        }
    }
    EXPECT_TRUE(host.valueReads.empty());
}

TEST_F(LevelTableTransfer, WriteSendsAll21PointsWhateverTheEditMode)
{
    host.values[item_id::trans1_lin_tab_edit_mode] = CDDCommonVariant(0);
    EXPECT_EQ(run(item_id::write_linearization_table), 42);
    EXPECT_EQ(script.log, fullWrite());
    expectDevicePoints(points(1, kLevelPointCount), "write");
    EXPECT_EQ(script.prompts, (Lines{"Press OK to write all linearisation points to device.|de|Drücken Sie OK um "
                                     "alle Stützstellen zum Gerät zu schreiben",
                                     "All points are written to device|de|Alle Stützpunkte wurden geschrieben"}));
    EXPECT_TRUE(host.valueReads.empty());
    host.values.clear();
}

// Whatever the user answers to either message, the run goes on alike.
TEST_F(LevelTableTransfer, AnswersToTheMessagesChangeNothing)
{
    for (const DDLong id : {item_id::read_linearization_table, item_id::write_linearization_table}) {
        restart();
        script.answers = {-1, 7};
        EXPECT_EQ(run(id), 42);
        EXPECT_EQ(script.log, id == item_id::write_linearization_table ? fullWrite() : fullRead(true));
    }
}

// ---------------------------------------------------------------- aborts

struct Abort {
    DDLong method;
    std::string line;  // the failing call
    int occurrence;
    std::vector<int> changed;  // points that hold their new values afterwards
    int levelOnly = 0;         // a point whose level was sent but not its volume
};

TEST_F(LevelTableTransfer, AFailureEndsTheRunWhereItHappensAndUndoesNothing)
{
    const Abort cases[] = {
        {item_id::read_linearization_table_offline, kEntryWrite, 5, points(1, 4)},
        {item_id::read_linearization_table_offline, kReadY, 21, points(1, 20)},
        {item_id::read_linearization_table, kReadX, 1, {}},
        {item_id::read_linearization_table, std::string("acknowledge(") + kReadPrompt + ")", 1, {}},
        {item_id::read_linearization_table, std::string("acknowledge(") + kReadDone + ")", 1, points(1, 21)},
        {item_id::write_linearization_table, std::string("acknowledge(") + kWritePrompt + ")", 1, {}},
        {item_id::write_linearization_table, kEntryWrite, 1, {}},
        {item_id::write_linearization_table, kWriteX, 7, points(1, 6)},
        {item_id::write_linearization_table, kWriteY, 21, points(1, 20), 21},
    };
    for (const Abort& c : cases) {
        const std::string what = c.line + "@" + std::to_string(c.occurrence);
        const bool write = c.method == item_id::write_linearization_table;
        restart();
        script.failingAt = {{c.line, c.occurrence}};
        EXPECT_EQ(run(c.method), 42) << what;
        const Lines full = write ? fullWrite() : fullRead(c.method == item_id::read_linearization_table);
        Lines expected = upTo(full, c.line, c.occurrence);
        expected.push_back("hasFailed");
        // The entry the device kept is read back.
        if (c.line == kEntryWrite) append(expected, {kEntryReadBack, "hasFailed"});
        append(expected, kAbortTail);
        EXPECT_EQ(script.log, expected) << what;
        if (write) {
            if (c.levelOnly != 0) {
                EXPECT_EQ(deviceX[c.levelOnly], static_cast<float>(localLevel(c.levelOnly))) << what;
                deviceX[c.levelOnly] = deviceLevel(c.levelOnly);
            }
            expectDevicePoints(c.changed, what);
            expectLocalPoints({}, what);
        } else {
            expectLocalPoints(c.changed, what);
        }
    }
}

// A refused selection or value is a failure of its own: nothing is sent for
// the entry the device still has selected, no value the host still holds is
// sent, and the host is not asked hasFailed for it.
TEST_F(LevelTableTransfer, ARefusedSelectionOrValueEndsTheRun)
{
    struct Refused {
        DDLong method;
        int point;
        std::string line;  // the refused put, in the step of `point`
        bool selection;
    };
    const auto levelPut = [](int point) {
        return "putFloatValue(" + level(point) + "," + number(static_cast<float>(deviceLevel(point))) + ")";
    };
    const auto tablePut = [](const char* variable, double value) {
        return std::string("putFloatValue(") + variable + "," + number(static_cast<float>(value)) + ")";
    };
    const Refused cases[] = {
        {item_id::read_linearization_table_offline, 5, kSelect + "5)", true},
        {item_id::read_linearization_table, 1, kSelect + "1)", true},
        {item_id::write_linearization_table, 5, kSelect + "5)", true},
        // The point's level is refused: the point keeps its local values and
        // the closing message does not come.
        {item_id::read_linearization_table, 1, levelPut(1), false},
        {item_id::read_linearization_table_offline, 8, levelPut(8), false},
        // The point's level or volume is refused: neither is sent.
        {item_id::write_linearization_table, 5, tablePut("trans1_lin_table_x", localLevel(5)), false},
        {item_id::write_linearization_table, 2, tablePut("trans1_lin_table_y", localVolume(2)), false},
    };
    for (const Refused& c : cases) {
        const std::string what = std::string(findItem(c.method)->name) + " " + c.line;
        const bool write = c.method == item_id::write_linearization_table;
        restart();
        script.refusing = {{c.line, 1}};
        EXPECT_EQ(run(c.method), 42) << what;
        Lines expected = upTo(write ? fullWrite() : fullRead(c.method == item_id::read_linearization_table), c.line, 1);
        append(expected, kAbortTail);
        EXPECT_EQ(script.log, expected) << what;
        EXPECT_EQ(stored("trans1_tab_entry"), c.selection ? c.point - 1 : c.point) << what;
        if (write) {
            expectDevicePoints(points(1, c.point - 1), what);
        } else {
            expectLocalPoints(points(1, c.point - 1), what);
        }
    }
}

// ---------------------------------------------------------------- continuing after failures

struct Continued {
    DDLong method;
    std::set<std::pair<std::string, int>> failing;
    std::set<std::pair<std::string, int>> refusing;
    std::map<int, int> cut;   // per point left short, the lines of its step that still come (the held
                              // entry taken and checked first)
    std::vector<int> changed;  // points that hold their new values afterwards
};

TEST_F(LevelTableTransfer, UnderContinueOnErrorAPointThatCouldNotBeSelectedOrReadIsLeftAlone)
{
    const Continued cases[] = {
        // The entry write of point 5 fails: point 5 is not read, or gets nothing sent.
        {item_id::read_linearization_table, {{kEntryWrite, 5}}, {}, {{5, 5}}, allBut(5)},
        {item_id::write_linearization_table, {{kEntryWrite, 5}}, {}, {{5, 5}}, allBut(5)},
        // The host refuses to select point 9.
        {item_id::read_linearization_table, {}, {{kSelect + "9)", 1}}, {{9, 3}}, allBut(9)},
        {item_id::write_linearization_table, {}, {{kSelect + "9)", 1}}, {{9, 3}}, allBut(9)},
        // A read of point 7 fails: its pair keeps its values; so does the last
        // point's, and the closing locals show the point read before it.
        {item_id::read_linearization_table, {{kReadX, 7}}, {}, {{7, 7}}, allBut(7)},
        {item_id::read_linearization_table, {{kReadY, 21}}, {}, {{21, 9}}, allBut(21)},
        // A failed value write of a selected point does not stop the point.
        {item_id::write_linearization_table, {{kWriteX, 4}}, {}, {}, points(1, kLevelPointCount)},
        // The host refuses point 7's level: the point keeps both local values.
        {item_id::read_linearization_table,
         {},
         {{"putFloatValue(" + level(7) + "," + number(static_cast<float>(deviceLevel(7))) + ")", 1}},
         {{7, 14}},
         allBut(7)},
        // The host refuses the volume of point 6: only its level is sent.
        {item_id::write_linearization_table,
         {},
         {{"putFloatValue(trans1_lin_table_y," + number(static_cast<float>(localVolume(6))) + ")", 1}},
         {{6, 13}},
         points(1, kLevelPointCount)},
    };
    for (const Continued& c : cases) {
        const bool write = c.method == item_id::write_linearization_table;
        const std::string what = std::string(findItem(c.method)->name) + " case " + std::to_string(&c - cases);
        restart();
        script.failingAt = c.failing;
        script.refusing = c.refusing;
        EXPECT_EQ(run(c.method, true), 42) << what;
        const Lines full = write ? fullWrite() : fullRead(c.method == item_id::read_linearization_table);
        // The closing words say that not every point came through.
        Lines expected = withoutSteps(full, c.cut);
        const auto shown = [](const char* text) {
            std::string line = "acknowledge(";
            return line.append(text).append(")");
        };
        for (std::string& line : expected) {
            if (line == shown(kReadDone)) line = shown(kReadIncomplete);
            if (line == shown(kWriteDone)) line = shown(kWriteIncomplete);
        }
        // A failed selection reads back the entry the device kept.
        for (const auto& [line, occurrence] : c.failing) {
            if (line != kEntryWrite) continue;
            const std::size_t after = upTo(expected, line, occurrence).size() + 1;  // past its hasFailed
            ASSERT_LE(after, expected.size()) << what;
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(after), {kEntryReadBack, "hasFailed"});
        }
        // The closing locals show the pair of the last point read whole.
        const int lastRead = c.changed.back();
        if (!write && lastRead != kLevelPointCount) {
            const auto at = std::find(expected.begin(), expected.end(),
                                      "locals(" + pairText(deviceLevel(kLevelPointCount),
                                                           deviceVolume(kLevelPointCount)) + ")");
            ASSERT_NE(at, expected.end()) << what;
            *at = "locals(" + pairText(deviceLevel(lastRead), deviceVolume(lastRead)) + ")";
        }
        EXPECT_EQ(script.log, expected) << what;
        if (write) {
            // Point 4's level did not arrive; its volume did.
            if (c.failing.count({kWriteX, 4}) > 0) {
                EXPECT_EQ(deviceX[4], deviceLevel(4));
                EXPECT_EQ(deviceY[4], static_cast<float>(localVolume(4)));
                deviceX[4] = static_cast<float>(localLevel(4));
            }
            // Point 6's volume was not sent; its level was.
            if (!c.refusing.empty() && c.cut.count(6) > 0) {
                EXPECT_EQ(deviceX[6], static_cast<float>(localLevel(6)));
                EXPECT_EQ(deviceY[6], deviceVolume(6));
                deviceY[6] = static_cast<float>(localVolume(6));
            }
            expectDevicePoints(c.changed, what);
        } else {
            expectLocalPoints(c.changed, what);
        }
    }
}

TEST_F(LevelTableTransfer, UnderContinueOnErrorEveryFailingSendEndsWithTheWordsOfAnIncompleteRun)
{
    const std::map<DDLong, std::string> closing = {
        {item_id::read_linearization_table,
         "Not all points could be read from device|de|Nicht alle Stützpunkte konnten gelesen werden|fr|Les points "
         "d'appui n'ont pas tous pu être lus depuis l'appareil|it|Non è stato possibile leggere tutti i punti "
         "dall'apparecchio|es|No se han podido leer todos los puntos del aparato"},
        {item_id::write_linearization_table,
         "Not all points could be written to device|de|Nicht alle Stützpunkte konnten geschrieben werden|fr|Les "
         "points d'appui n'ont pas tous pu être écrits dans l'appareil|it|Non è stato possibile scrivere tutti i "
         "punti nell'apparecchio|es|No se han podido escribir todos los puntos en el aparato"},
    };
    for (const auto& [id, words] : closing) {
        restart();
        script.failing = {kEntryWrite, kReadX, kReadY, kWriteX, kWriteY};
        EXPECT_EQ(run(id, true), 42);
        EXPECT_EQ(std::count(script.log.begin(), script.log.end(), kEntryWrite), kLevelPointCount);
        EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "checkpoint"), 1);
        ASSERT_EQ(script.prompts.size(), 2u);
        EXPECT_EQ(script.prompts[1], words);
        EXPECT_EQ(std::count(script.log.begin(), script.log.end(), "reportAbort(-2)"), 0);
        expectLocalPoints({}, findItem(id)->name);
        expectDevicePoints({}, findItem(id)->name);
    }
}

// The link lost as point 5 is selected: neither the selection nor its
// read-back comes through, and the entry the data set held, the device's, is
// put back before the run goes on; when the host could not give it either,
// the user is told that entry 5 was not sent and the run ends.
TEST_F(LevelTableTransfer, UnderContinueOnErrorALostLinkPutsBackTheEntryHeldBefore)
{
    for (const DDLong id : {item_id::read_linearization_table, item_id::write_linearization_table}) {
        for (const bool heldKnown : {true, false}) {
            const std::string what = std::string(findItem(id)->name) + (heldKnown ? "" : ", the held entry not given");
            restart();
            script.failingAt = {{kEntryWrite, 5}, {kEntryReadBack, 1}};
            if (!heldKnown) script.failingAt.insert({kHeldEntry, 5});
            run(id, true);
            Lines expected = {kEntryReadBack, "hasFailed"};
            if (heldKnown) {
                append(expected, {kSelect + "4)", kHeldEntry});
            } else {
                // The locals hold point 4, the last that came through.
                expected.push_back(id == item_id::read_linearization_table
                                       ? "locals(" + pairText(deviceLevel(4), deviceVolume(4)) + ")"
                                       : "locals(i=0," + pairText(localLevel(4), localVolume(4)) + ")");
                append(expected, {"acknowledge(The new value 5 of TAB_ENTRY could not be sent, and the value "
                                  "TAB_ENTRY held before could not be read. Please read TAB_ENTRY from the device "
                                  "again.)",
                                  "hasFailed"});
                append(expected, kAbortTail);
            }
            const auto at = std::find(script.log.begin(), script.log.end(), kEntryReadBack);
            ASSERT_LE(expected.size(), static_cast<std::size_t>(script.log.end() - at)) << what;
            EXPECT_EQ(Lines(at, at + static_cast<std::ptrdiff_t>(expected.size())), expected) << what;
        }
    }
}

// ---------------------------------------------------------------- the run frame

TEST_F(LevelTableTransfer, WithoutAContextNothingRuns)
{
    for (const DDLong id : {item_id::read_linearization_table, item_id::read_linearization_table_offline,
                            item_id::write_linearization_table}) {
        restart();
        script.noContext = true;
        EXPECT_EQ(run(id), -1);
        EXPECT_EQ(script.log, Lines{"create(7)"});
    }
}

// A host that throws mid-run: the exception passes out, the context and the
// locals are released (the fixture counts the library objects).
TEST_F(LevelTableTransfer, AHostExceptionPassesOutAndReleasesTheRun)
{
    const std::pair<DDLong, std::string> cases[] = {
        {item_id::read_linearization_table, "getFloatValue(trans1_lin_table_y)"},
        {item_id::read_linearization_table, std::string("acknowledge(") + kReadDone + ")"},
        {item_id::read_linearization_table_offline, kReadX},
        {item_id::write_linearization_table, kWriteY},
    };
    for (const auto& [id, line] : cases) {
        restart();
        script.throwAt = line;
        EXPECT_THROW(run(id), std::runtime_error) << line;
        EXPECT_EQ(script.contextsCreated, 1) << line;
        EXPECT_EQ(script.contextsDeleted, 1) << line;
        EXPECT_EQ(script.log.back(), "delete") << line;
    }
}

// ---------------------------------------------------------------- selection of a 31-point table entry

TEST_F(LevelTableTransfer, ARefusedEntryOfTheSelectionMethodsIsAFailure)
{
    const std::pair<DDLong, int> methods[] = {{item_id::method_set_tab_entry_4, 5},
                                              {item_id::method_set_tab_entry_30, 31}};
    for (const auto& [id, entry] : methods) {
        const std::string put = kSelect + std::to_string(entry) + ")";
        // A point's selection ends aborted whatever the host asked.
        for (const bool goOn : {false, true}) {
            restart();
            script.refusing = {{put, 0}};
            EXPECT_EQ(run(id, goOn), 42);
            EXPECT_EQ(statements(), (Lines{kHeldEntry, put, "abortOnError(0)", "reportAbort(-2)"})) << goOn;
        }
        // Accepted, the entry goes out unchecked, above 21 as well.
        restart();
        EXPECT_EQ(run(id), 42);
        EXPECT_EQ(statements(), (Lines{kHeldEntry, put, kEntryWrite, "checkpoint"}));
        EXPECT_EQ(selected, entry);
    }
}

}  // namespace
}  // namespace procedure_tests
