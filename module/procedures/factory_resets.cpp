// The resets of the Physical Block, each a code put into FACTORY_RESET and
// sent, and the numeric software revision.
#include <cstdint>
#include <cstring>

#include "procedures/method_frame.h"
#include "procedures/method_sequence.h"
#include "procedures/texts.h"

using procedures::Local;
using procedures::MethodData;
using procedures::MethodRun;

namespace {

// Codes of the PA FACTORY_RESET parameter.
constexpr int kRestartWithDefaults = 1;
constexpr int kWarmStart = 2506;
// The number 2712 is the code sent, not the address; the address 126 appears just in the method's
// label.
constexpr int kResetBusAddress = 2712;

// Room of the methods' text local.
constexpr std::size_t kTextRoom = 512;

// Serves twice, as the method's label and as the message the user acknowledges, so an edit changes
// both.
constexpr const char* kFactoryResetText =
    "Factory Reset  |de|Rücksetzen in Auslieferzustand  |fr|Remise à l'état de livraison  |it|Reset allo stato d "
    "fornitura  |es|Reposición al estado original de suministro";
// The dialogue text of the warm start; the label in its MethodData is a separate literal. It is
// copied into a 512-byte buffer and would be cut after 511 bytes.
constexpr const char* kWarmStartText =
    "Warm start|de|Warmstart|fr|Démarrage à chaud|it|Avvio a caldo|sp|Arranque en caliente";

// Sends FACTORY_RESET as it stands now.
void sendReset(MethodRun& run)
{
    // A failed write ends the run here by an exception, so the checkpoints are reached after a
    // successful write or when the host asked to go on.
    run.writeCommand(item_id::write_phys_factory_reset);
    run.checkpoint();
    run.checkpoint();
}

// Puts `code` into FACTORY_RESET and sends it. A refused code is not sent:
// the device would run the reset whose code the host still holds.
void reset(MethodRun& run, int code)
{
    // A refused put returns false just when the host asked to go on; otherwise it has already
    // ended the run. Example: the host holds 1 and refuses 2506; sending anyway would restart the
    // device with defaults instead of a warm start.
    if (run.putIntValueChecked(item_id::phys_factory_reset, code)) sendReset(run);
}

}  // namespace

// ---------------------------------------------------------------- ID 42

constexpr MethodData item_data::method_phys_factory_reset_params {.access = DDAccessOnline, .label = kFactoryResetText};

int CAttributeCalculation::exec_method_phys_factory_reset_params(int context, CDDObject* method, int hostArgument,
                                                                 bool continueOnError)
{
    return run_method_phys_factory_reset_params(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_phys_factory_reset_params(int context, CDDObject* method, int hostArgument,
                                                                bool continueOnError, IAttributeCalculationHost* host)
{
    // The message comes before the code is put, so a failure in the dialogue leaves FACTORY_RESET
    // untouched unless the host asked to go on.
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        run.acknowledge(kFactoryResetText);
        reset(run, kRestartWithDefaults);
    });
}

// ---------------------------------------------------------------- ID 43

constexpr MethodData item_data::method_phys_factory_reset_warm {
    .access = DDAccessOnline,
    .label = "Warm start  |de|Warmstart  |fr|Démarrage à chaud  |it|Avvio a caldo  |es|Arranque en caliente",
};

int CAttributeCalculation::exec_method_phys_factory_reset_warm(int context, CDDObject* method, int hostArgument,
                                                               bool continueOnError)
{
    return run_method_phys_factory_reset_warm(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_phys_factory_reset_warm(int context, CDDObject* method, int hostArgument,
                                                              bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // The zero fill matters: the copy below writes at most 511 bytes, so the last byte stays 0
        // and the text is terminated at any length.
        char sz[kTextRoom] = {};
        int iLen = 0;
        // Registered before they are filled, which works because the values are fetched when the
        // dialogue opens: the host then sees the copied text and iLen as 512.
        run.setLocals({Local("sz", sz), Local("iLen", iLen)});

        iLen = static_cast<int>(kTextRoom);
        std::strncpy(sz, kWarmStartText, kTextRoom - 1);
        run.acknowledge(sz);
        reset(run, kWarmStart);
    });
}

// ---------------------------------------------------------------- ID 44

constexpr MethodData item_data::method_phys_factory_reset_address {
    .access = DDAccessOnline,
    .label = "Reset Address to '126'  |de|Rücksetzen der Adresse auf '126'  |fr|Remise de l'adresse à '126'  "
             "|it|Riportare l'indirizzo su '126'  |es|Reponer dirección a '126'",
};

int CAttributeCalculation::exec_method_phys_factory_reset_address(int context, CDDObject* method, int hostArgument,
                                                                  bool continueOnError)
{
    return run_method_phys_factory_reset_address(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_phys_factory_reset_address(int context, CDDObject* method, int hostArgument,
                                                                 bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // Asks nothing: the code is put and sent as soon as the method runs.
        reset(run, kResetBusAddress);
    });
}

// ---------------------------------------------------------------- ID 45

// The user enters the code; the answer of the entry is not tested.
constexpr MethodData item_data::method_phys_factory_reset_device_specific {
    .access = DDAccessOnline,
    .label = "Reset (device specific)  |de|Rücksetzen (Gerätespezifisch)  |fr|Remise à zéro (spécifique à "
             "l'appareil)  |it|Reset (specifico per il tipo di dispositivo)  |es|Reset (específ. aparato)",
};

int CAttributeCalculation::exec_method_phys_factory_reset_device_specific(int context, CDDObject* method,
                                                                          int hostArgument, bool continueOnError)
{
    return run_method_phys_factory_reset_device_specific(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_phys_factory_reset_device_specific(int context, CDDObject* method,
                                                                         int hostArgument, bool continueOnError,
                                                                         IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        char sz[kTextRoom] = {};
        run.setLocals({Local("sz", sz)});

        // The entry itself changes the variable, so the body calls sendReset and not reset, which
        // would need a code to put. The null ID list means the prompt refers to no variables.
        run.editVariableValue(procedures::kResetText, nullptr, item_id::phys_factory_reset);
        sendReset(run);
    });
}

// ---------------------------------------------------------------- ID 59

// The digits among the second to sixth characters of the software revision,
// joined from left to right; other characters are skipped.
constexpr MethodData item_data::GetNumericSoftwareRevision {.label = "GetNumericSoftwareRevision"};

namespace {

// The order is the order of the digits, the first entry ending up most significant; swapping
// entries changes the number.
constexpr DDLong kRevisionCharacters[] = {
    item_id::phys_software_rev_001, item_id::phys_software_rev_002, item_id::phys_software_rev_003,
    item_id::phys_software_rev_004, item_id::phys_software_rev_005,
};

// n × 10 + code − '0' in 32 bits, wrapping rather than overflowing should a
// later read bring an unexpected code.
DDLong appendDigit(DDLong number, int code)
{
    // 48 is the code of '0'. Example: number 12 and code 51 ('3') give 120 + 51 − 48 = 123. The
    // unsigned type makes a result below zero or beyond 32 bits wrap, where signed arithmetic
    // would be undefined.
    const std::uint32_t joined = static_cast<std::uint32_t>(number) * 10u + static_cast<std::uint32_t>(code) - 48u;
    return static_cast<DDLong>(joined);
}

}  // namespace

int CAttributeCalculation::exec_GetNumericSoftwareRevision(int context, CDDObject* method, int hostArgument,
                                                           bool continueOnError)
{
    return run_GetNumericSoftwareRevision(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_GetNumericSoftwareRevision(int context, CDDObject* method, int hostArgument,
                                                          bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // Stays 0 when none of the five characters is a digit, and that 0 is still put below.
        DDLong n = 0;
        // Has to come before the loop, which takes the characters from the host's data. If this
        // read fails and the host asked to go on, the loop works with what the host holds.
        run.readCommand(item_id::read_phys_software_rev_numeric);
        // Each test reads the character afresh.
        for (DDLong character : kRevisionCharacters) {
            // A digit is fetched three times: for the two tests and for the append, so the
            // appended code is not the tested one. A character below '0' is fetched once. Example:
            // '1', '.', '0', '2', 'A' take n from 0 to 1, 10 and 102, with '.' and 'A' skipped. A
            // character the host cannot give ends the run.
            if (run.getIntValue(character) >= '0' && run.getIntValue(character) <= '9')
                n = appendDigit(n, run.getIntValue(character));
        }
        // The number goes into the host's data and is not written to the device. The put is
        // unchecked: a refusal neither ends the run nor prevents the checkpoint.
        run.putIntValue(item_id::phys_software_rev_numeric, n);
        run.checkpoint();
    });
}
