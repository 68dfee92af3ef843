// The table download methods as the host's method context sees them.
#include <limits>
#include <string>
#include <vector>

#include "procedures/method_script.h"

namespace procedure_tests {
namespace {

using Lines = std::vector<std::string>;

// A test fills script with the values the host holds and the calls that are to fail, runs a method
// by its id and compares statements(), the host calls in the order made, with the expected lines.
// Since order counts, swapping two reads in a method breaks these tests.
class TableTransfer : public ProcedureTest {
protected:
    void restart()
    {
        // The whole script is replaced, so stored values, failing or refused calls, locals and
        // prompts of an earlier case do not reach the next.
        script = Script{};
    }
    // The end method with the device's index at `entry`, the count at `count`
    // and the status the device reports.
    void endAt(int entry, int count, int status)
    {
        // Has to come first, as it would wipe the values stored below.
        restart();
        script.store["trans1_tab_entry"] = entry;
        script.store["trans1_tab_coordinate_number_loc"] = count;
        script.store["trans1_tab_status"] = status;
        run(item_id::method_end_table_transfer);
    }
};

// The end method reads the count and then the entry on each run, because it must compare them to
// know whether the last point has been reached.
const Lines kEndHead = {"getIntValue(trans1_tab_coordinate_number_loc)", "getIntValue(trans1_tab_entry)"};
// Before a code or an entry is put, the one the data set holds is taken, to be
// put back should neither the send nor the read-back come through.
const std::string kHeldOpCode = "getIntValue(trans1_tab_op_code)";
const std::string kHeldSelection = "getIntValue(trans1_tab_entry)";
// Code 3 closes the download, where the start method puts 1. The read command fetches the status
// from the device before getIntValue looks at it; without that step the value would be the one
// held from before.
const Lines kClose = {kHeldOpCode, "putIntValue(trans1_tab_op_code,3)", "writeCommand(write_trans1_tab_op_code)",
                      "readCommand(read_trans1_tab_status)", "getIntValue(trans1_tab_status)"};

Lines joined(std::initializer_list<Lines> parts)
{
    Lines lines;
    for (const Lines& part : parts) lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

TEST_F(TableTransfer, MethodAttributes)
{
    const std::pair<DDLong, enumDDAccessType> cases[] = {
        {item_id::method_start_table_transfer, DDAccessOffline}, {item_id::method_end_table_transfer, DDAccessOffline},
        {item_id::method_set_tab_entry, DDAccessOffline},        {item_id::method_get_actual_number, DDAccessOnline},
        {item_id::method_set_tab_entry_0, DDAccessOffline},      {item_id::method_set_tab_entry_30, DDAccessOffline},
    };
    for (const auto& [id, access] : cases) {
        CDDMethod method(*definition(id));
        // The table holds pointers to member functions, indexed by item id, so the function is
        // called on the calculation object.
        const CAttributeCalculation::CalcFunction function = calculation.callbackTable[id];
        EXPECT_EQ((calculation.*function)(7, &method), &method);
        EXPECT_TRUE(method.getAttributesAvailable()) << id;
        EXPECT_EQ(method.getAccess(), access) << id;
        // The label has to be set and empty: value_or turns one that was never set into "<unset>",
        // which fails. The help, in contrast, must stay unset.
        EXPECT_EQ(method.getLabel().value_or("<unset>").bytes(), "") << id;
        EXPECT_FALSE(method.getHelp().has_value()) << id;
        EXPECT_EQ(method.getClassInfo().getMask(), 1u << DDMethodClassBit2) << id;
        EXPECT_EQ(method.getValidity(), true) << id;
    }
}

TEST_F(TableTransfer, StartOpensTheDownload)
{
    // The 6 has to come out of run() unchanged; EndFailures asks the same of its 9 on the abort
    // path.
    script.results = {6};
    EXPECT_EQ(run(item_id::method_start_table_transfer), 6);
    EXPECT_EQ(statements(), (Lines{kHeldOpCode, "putIntValue(trans1_tab_op_code,1)",
                                   "writeCommand(write_trans1_tab_op_code)", "checkpoint"}));
}

TEST_F(TableTransfer, EndBeforeTheLastPointOnlyCheckpoints)
{
    // Entries count from 1, so entry 2 of 3 is the middle point. No operation code is put and no
    // status read, as another pair is still to come.
    endAt(2, 3, 0);
    EXPECT_EQ(statements(), joined({kEndHead, {"checkpoint"}}));
    EXPECT_TRUE(script.locals.empty());
}

TEST_F(TableTransfer, EndAtTheLastPointClosesAndShowsTheStatusKey)
{
    // Status 1 and the values outside 0 to 7 have no key and show nothing, yet the method still
    // closes and checkpoints. Status 0 does have a message, so zero must not be taken for success.
    const std::pair<int, const char*> cases[] = {
        {0, "lin_tab_status_NOT_INIT"},          {1, nullptr},
        {2, "lin_tab_status_NOT_INC"},           {3, "lin_tab_status_NOT_DEC"},
        {4, "lin_tab_status_NOT_ENOUGH_VALUES"}, {5, "lin_tab_status_TOO_MANY_VALUES"},
        {6, "lin_tab_status_GRADIENT"},          {7, "lin_tab_status_NOT_ACCEPTED"},
        {8, nullptr},                            {255, nullptr},
        {-1, nullptr},
    };
    for (const auto& [status, key] : cases) {
        endAt(5, 5, status);
        Lines expected = joined({kEndHead, kClose});
        if (key != nullptr) {
            // The locals are recorded just ahead of the message. tmp is 5 here, the value that
            // entry and count share.
            expected.push_back("locals(status=" + std::to_string(status) + ",text=" + key + ",tmp=5)");
            expected.push_back(std::string("displayMessage(") + key + ")");
        }
        expected.push_back("checkpoint");
        EXPECT_EQ(statements(), expected) << status;
        if (key != nullptr) {
            ASSERT_EQ(script.locals.size(), 1u);
            EXPECT_EQ(script.locals[0],
                      (Locals{{"status", std::to_string(status)}, {"text", key}, {"tmp", "5"}}));
        }
    }
}

TEST_F(TableTransfer, EndFailures)
{
    // A failed write reads back the code the device kept and ends the run
    // before the status read, whatever the host asked: the download's closing
    // action goes on past no failure. When the read-back fails too, the code
    // the data set held is put back.
    const std::string readBack = "readCommand(read_trans1_tab_op_code)";
    // lost makes the read-back fail as well; goOn is the host's wish to continue after an error.
    // The expected calls depend on lost alone.
    for (const bool lost : {false, true}) {
        for (const bool goOn : {false, true}) {
            restart();
            // Entry equals count, so the method reaches the closing write. The stored code 1 is
            // the one that must be held again if the 3 can be neither sent nor read back.
            script.store = {{"trans1_tab_entry", 3},
                            {"trans1_tab_coordinate_number_loc", 3},
                            {"trans1_tab_status", 2},
                            {"trans1_tab_op_code", 1}};
            script.failing = {"writeCommand(write_trans1_tab_op_code)"};
            if (lost) script.failing.insert(readBack);
            script.results = {9};
            EXPECT_EQ(run(item_id::method_end_table_transfer, goOn), 9);
            Lines expected = joined({kEndHead,
                                     {kHeldOpCode, "putIntValue(trans1_tab_op_code,3)",
                                      "writeCommand(write_trans1_tab_op_code)", readBack}});
            // After a working read-back no put is expected, since the read has already brought in
            // the code the device kept.
            if (lost) expected.push_back("putIntValue(trans1_tab_op_code,1)");
            expected.insert(expected.end(), {"abortOnError(0)", "reportAbort(-2)"});
            EXPECT_EQ(statements(), expected) << lost << goOn;
            if (lost) {
                EXPECT_EQ(stored("trans1_tab_op_code"), 1) << goOn;
            }
        }
    }

    // A failed message aborts before the checkpoint.
    restart();
    script.store = {{"trans1_tab_entry", 3}, {"trans1_tab_coordinate_number_loc", 3}, {"trans1_tab_status", 2}};
    script.failing = {"displayMessage(lin_tab_status_NOT_INC)"};
    run(item_id::method_end_table_transfer, true);
    // With reportAbort as the last statement, no checkpoint can have followed, although goOn is
    // true.
    EXPECT_EQ(statements().back(), "reportAbort(-2)");
}

// A refused operation code is never sent: the device would open or close the
// download by the code the host still holds. The run ends there, whatever the
// host asked.
TEST_F(TableTransfer, ARefusedOperationCodeIsNotSent)
{
    const std::string open = "putIntValue(trans1_tab_op_code,1)";
    const std::string close = "putIntValue(trans1_tab_op_code,3)";
    for (const bool goOn : {false, true}) {
        restart();
        // A refused put leaves the held code as it was, so there is no read-back and nothing to
        // put back, unlike after a failed write.
        script.refusing = {{open, 0}};
        run(item_id::method_start_table_transfer, goOn);
        EXPECT_EQ(statements(), (Lines{kHeldOpCode, open, "abortOnError(0)", "reportAbort(-2)"})) << goOn;

        restart();
        script.store = {{"trans1_tab_entry", 3}, {"trans1_tab_coordinate_number_loc", 3}, {"trans1_tab_status", 2}};
        script.refusing = {{close, 0}};
        run(item_id::method_end_table_transfer, goOn);
        EXPECT_EQ(statements(), joined({kEndHead, {kHeldOpCode, close, "abortOnError(0)", "reportAbort(-2)"}}))
            << goOn;
    }
}

TEST_F(TableTransfer, SelectMethodsWriteTheOneBasedIndex)
{
    // The first, an inner and the last point: 0, 7 and 30 give entries 1, 8 and 31. Adding the
    // point to the first id requires the ids of the select methods to follow one another without a
    // gap.
    for (int point : {0, 7, 30}) {
        restart();
        run(item_id::method_set_tab_entry_0 + point);
        const Lines selected = {kHeldSelection, "putIntValue(trans1_tab_entry," + std::to_string(point + 1) + ")",
                                "writeCommand(write_trans1_tab_entry)", "checkpoint"};
        EXPECT_EQ(statements(), selected) << point;
    }
}

TEST_F(TableTransfer, SetTabEntryTakesItsParameter)
{
    struct Case {
        const char* name;
        int value;
        int expectedIndex;  // 0: none, the parameter lies outside the table
    };
    // The range check comes before the selection is touched: neither the read of the held entry
    // nor a put or write appears here.
    const Lines outside = {"locals()",
                           "acknowledge(The table point to select must lie between 0 and 30. Nothing has been sent to "
                           "the device.)",
                           "abortMethod", "reportAbort(-2)"};
    // The range has to be checked before 1 is added, since for the largest int the sum would
    // overflow. Both ends are valid: 0 gives entry 1 and 30 gives entry 31.
    const Case cases[] = {
        {"", 0, 1},
        {"", 30, 31},
        // A named parameter holds the ID of the variable whose value counts.
        {"point", static_cast<int>(item_id::trans1_tab_coordinate_number_loc), 13},
        // Outside 0 to 30 nothing is selected, whatever the host asked.
        {"", -1, 0},
        {"", -5, 0},
        {"", 31, 0},
        {"", std::numeric_limits<int>::max(), 0},
        {"", std::numeric_limits<int>::min(), 0},
        {"point", static_cast<int>(item_id::trans1_tab_actual_number), 0},
    };
    // These feed the two "point" cases: one id leads to 12, which selects entry 13, the other to
    // 40, which is refused. They live in the host and not in script, so restart() leaves them
    // alone.
    host.values[item_id::trans1_tab_coordinate_number_loc] = CDDCommonVariant(12);
    host.values[item_id::trans1_tab_actual_number] = CDDCommonVariant(40);
    for (const Case& c : cases) {
        for (const bool goOn : {false, true}) {
            // The parameter has to be in the definition before the method is made from it, so the
            // method is built here step by step and not through run().
            CDDDefinition methodDefinition(*definition(item_id::method_set_tab_entry));
            methodDefinition.getNamedParameters()->Add(CDDNamedVariant(c.name, CDDCommonVariant(c.value)));
            CDDMethod method(methodDefinition);
            restart();
            calculation.executeMethod(7, &method, 0, goOn);
            const Lines selected = {kHeldSelection,
                                    "putIntValue(trans1_tab_entry," + std::to_string(c.expectedIndex) + ")",
                                    "writeCommand(write_trans1_tab_entry)", "checkpoint"};
            // 0 can mark a refused value because valid entries start at 1.
            EXPECT_EQ(statements(), c.expectedIndex != 0 ? selected : outside) << c.name << c.value;
        }
    }
    // restart() discards earlier prompts, so this one comes from the last run, and the last case
    // in the table has to be one outside the range. The prompt holds all the languages, while the
    // acknowledge line in the statements shows the English text alone.
    ASSERT_FALSE(script.prompts.empty());
    EXPECT_EQ(script.prompts.back(),
              "The table point to select must lie between 0 and 30. Nothing has been sent to the device.  |de|Der zu "
              "wählende Tabellenpunkt muss zwischen 0 und 30 liegen. Es wurde nichts zum Gerät gesendet.  |fr|Le "
              "point de tableau à sélectionner doit être compris entre 0 et 30. Rien n'a été envoyé à l'appareil.  "
              "|it|Il punto della tabella da selezionare deve essere compreso tra 0 e 30. Nulla è stato inviato al "
              "dispositivo.  |es|El punto de la tabla que se ha de seleccionar debe estar entre 0 y 30. No se ha "
              "enviado nada al aparato.");
    host.values.clear();
}

TEST_F(TableTransfer, ActualNumberFollowsTheDeviceOnlyForTheUserCharacteristic)
{
    // With type 1, the device's number 17 replaces the 4 held as the count.
    script.store = {{"trans1_lin_type", 1}, {"trans1_tab_actual_number", 17}, {"trans1_tab_coordinate_number_loc", 4}};
    run(item_id::method_get_actual_number);
    EXPECT_EQ(statements(), (Lines{"getLongValue(trans1_lin_type)", "getLongValue(trans1_tab_actual_number)",
                                   "putLongValue(trans1_tab_coordinate_number_loc,17)", "checkpoint"}));

    // The end method closes the download by this count: a refused one ends
    // the run, whatever the host asked.
    for (const bool goOn : {false, true}) {
        restart();
        script.store = {{"trans1_lin_type", 1}, {"trans1_tab_actual_number", 17}};
        script.refusing = {{"putLongValue(trans1_tab_coordinate_number_loc,17)", 0}};
        run(item_id::method_get_actual_number, goOn);
        EXPECT_EQ(statements(),
                  (Lines{"getLongValue(trans1_lin_type)", "getLongValue(trans1_tab_actual_number)",
                         "putLongValue(trans1_tab_coordinate_number_loc,17)", "abortOnError(0)", "reportAbort(-2)"}))
            << goOn;
    }

    // For these types the method stops after reading the type: the device's number is not fetched,
    // no checkpoint follows and the count stays 4.
    for (int type : {0, 240}) {
        restart();
        script.store = {{"trans1_lin_type", type}, {"trans1_tab_actual_number", 17},
                        {"trans1_tab_coordinate_number_loc", 4}};
        run(item_id::method_get_actual_number);
        EXPECT_EQ(statements(), Lines{"getLongValue(trans1_lin_type)"}) << type;
        EXPECT_EQ(stored("trans1_tab_coordinate_number_loc"), 4);
    }
}

}  // namespace
}  // namespace procedure_tests
