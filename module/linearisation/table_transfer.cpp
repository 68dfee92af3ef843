// The methods around a table download: opening it, selecting a point,
// closing it after the last point in use with the device's verdict shown as
// a message key, and bringing the local count into line with the device.
#include <cstddef>
#include <cstring>

#include "linearisation/table_entry.h"
#include "linearisation/table_points.h"
#include "procedures/method_frame.h"
#include "procedures/method_sequence.h"

using procedures::Local;
using procedures::MethodData;
using procedures::MethodRun;

namespace {

// Operation codes of the table download, and the parameter they are sent to.
constexpr int kOpenDownload = 1;
constexpr int kCloseDownload = 3;
constexpr procedures::SentParameter kTabOpCode{item_id::trans1_tab_op_code, item_id::write_trans1_tab_op_code,
                                               item_id::read_trans1_tab_op_code, "TAB_OP_CODE"};

// Room of the message text local.
constexpr std::size_t kTextRoom = 512;

// The message key for each table status the device may report; status 1 is
// the good one and has none, nor has any value outside the table.
constexpr const char* kStatusKeys[] = {
    "lin_tab_status_NOT_INIT",         nullptr, "lin_tab_status_NOT_INC", "lin_tab_status_NOT_DEC",
    "lin_tab_status_NOT_ENOUGH_VALUES", "lin_tab_status_TOO_MANY_VALUES", "lin_tab_status_GRADIENT",
    "lin_tab_status_NOT_ACCEPTED",
};

const char* statusKey(int status)
{
    if (status < 0 || status >= static_cast<int>(std::size(kStatusKeys))) return nullptr;
    return kStatusKeys[status];
}

constexpr MethodData kOfflineTableMethod{.access = DDAccessOffline, .classBit = DDMethodClassBit2};
constexpr MethodData kOnlineTableMethod{.access = DDAccessOnline, .classBit = DDMethodClassBit2};

// A selection may name the points 0 to 30, the entries 1 to 31 of the device table.
static_assert(linearisation::kPointCount == 31);
constexpr const char* kPointOutOfRangeText =
    "The table point to select must lie between 0 and 30. Nothing has been sent to the device.  |de|Der zu wählende "
    "Tabellenpunkt muss zwischen 0 und 30 liegen. Es wurde nichts zum Gerät gesendet.  |fr|Le point de tableau à "
    "sélectionner doit être compris entre 0 et 30. Rien n'a été envoyé à l'appareil.  |it|Il punto della tabella da "
    "selezionare deve essere compreso tra 0 e 30. Nulla è stato inviato al dispositivo.  |es|El punto de la tabla "
    "que se ha de seleccionar debe estar entre 0 y 30. No se ha enviado nada al aparato.";

// Selects point `point` of the device table (1-based index point + 1).
void selectPoint(MethodRun& run, int point)
{
    linearisation::selectEntry(run, point + 1);
    run.checkpoint();
}

}  // namespace

// ---------------------------------------------------------------- ID 686

constexpr MethodData item_data::method_start_table_transfer = kOfflineTableMethod;

int CAttributeCalculation::exec_method_start_table_transfer(int context, CDDObject* method, int hostArgument,
                                                            bool continueOnError)
{
    return run_method_start_table_transfer(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_start_table_transfer(int context, CDDObject* method, int hostArgument,
                                                           bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        run.sendIntValue(kTabOpCode, kOpenDownload);
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- ID 687

constexpr MethodData item_data::method_end_table_transfer = kOfflineTableMethod;

int CAttributeCalculation::exec_method_end_table_transfer(int context, CDDObject* method, int hostArgument,
                                                          bool continueOnError)
{
    return run_method_end_table_transfer(context, method, hostArgument, continueOnError, host);
}

// The device's index has reached the count once the point just written is
// the last one in use.
int CAttributeCalculation::run_method_end_table_transfer(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        int status = 0;
        char text[kTextRoom] = {};
        int tmp = 0;

        tmp = run.getIntValue(item_id::trans1_tab_coordinate_number_loc);
        if (run.getIntValue(item_id::trans1_tab_entry) == tmp) {
            run.sendIntValue(kTabOpCode, kCloseDownload);
            // Only a status read from the device is shown: the host's copy may be stale.
            if (run.readCommand(item_id::read_trans1_tab_status)) {
                status = run.getIntValue(item_id::trans1_tab_status);
                if (const char* key = statusKey(status)) {
                    std::strncpy(text, key, kTextRoom - 1);
                    run.setLocals({Local("status", status), Local("text", text), Local("tmp", tmp)});
                    run.handLocals();
                    run.context().displayMessage(CStrPP(text), nullptr);
                    run.failureCheck();
                }
            }
        }
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- ID 688

constexpr MethodData item_data::method_set_tab_entry = kOfflineTableMethod;

int CAttributeCalculation::exec_method_set_tab_entry(int context, CDDObject* method, int hostArgument,
                                                     bool continueOnError)
{
    return run_method_set_tab_entry(procedures::methodParameterValue(*this, context, method), context, method,
                                    hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_set_tab_entry(int parameter, int context, CDDObject* method, int hostArgument,
                                                    bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host},
                                 [parameter](MethodRun& run) {
                                     if (parameter < 0 || parameter >= linearisation::kPointCount) {
                                         run.acknowledge(kPointOutOfRangeText);
                                         run.abortMethod();
                                     }
                                     selectPoint(run, parameter);
                                 });
}

// ---------------------------------------------------------------- ID 689

constexpr MethodData item_data::method_get_actual_number = kOnlineTableMethod;

int CAttributeCalculation::exec_method_get_actual_number(int context, CDDObject* method, int hostArgument,
                                                         bool continueOnError)
{
    return run_method_get_actual_number(context, method, hostArgument, continueOnError, host);
}

// Only while the characteristic is the user-defined one (type 1). A refused
// count fails the run: the end method closes the download by it.
int CAttributeCalculation::run_method_get_actual_number(int context, CDDObject* method, int hostArgument,
                                                        bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        if (run.getLongValue(item_id::trans1_lin_type) == 1) {
            run.putLongValueChecked(item_id::trans1_tab_coordinate_number_loc,
                                    run.getLongValue(item_id::trans1_tab_actual_number));
            run.checkpoint();
        }
    });
}

// ---------------------------------------------------------------- IDs 751 to 781

// Each selects its own point; they differ only in that constant.
#define TVQ_SELECT_POINT(N)                                                                                     \
    constexpr MethodData item_data::method_set_tab_entry_##N = kOfflineTableMethod;                             \
    int CAttributeCalculation::exec_method_set_tab_entry_##N(int context, CDDObject* method, int hostArgument,   \
                                                             bool continueOnError)                              \
    {                                                                                                           \
        return run_method_set_tab_entry_##N(context, method, hostArgument, continueOnError, host);              \
    }                                                                                                           \
    int CAttributeCalculation::run_method_set_tab_entry_##N(int context, CDDObject* method, int hostArgument,    \
                                                            bool continueOnError, IAttributeCalculationHost* host) \
    {                                                                                                           \
        return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host},             \
                                     [](MethodRun& run) { selectPoint(run, N); });                              \
    }

#define TABLE_POINT(N) TVQ_SELECT_POINT(N)
#define TABLE_LAST_POINT(N) TVQ_SELECT_POINT(N)
#include "linearisation/table_points.def"
#undef TABLE_POINT
#undef TABLE_LAST_POINT

#undef TVQ_SELECT_POINT
