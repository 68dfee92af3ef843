// The actions around the transfer of the whole parameter set, and the
// methods without statements that the device and view menus offer.
#include "procedures/method_frame.h"
#include "procedures/method_sequence.h"
#include "procedures/texts.h"
#include "items/physical_block/texts.h"

using procedures::MethodData;
using procedures::MethodRun;

namespace {

// phys_matrix_error_code "E103: Initialisation in progress (Warning).": no write now.
constexpr int kErrorInitialising = 103;

// The device's write locking, which the upload unlocks and locks again.
constexpr procedures::SentParameter kWriteLocking{item_id::phys_write_locking, item_id::write_phys_write_locking,
                                                  item_id::read_phys_write_locking, "WRITE_LOCKING"};

}  // namespace

// ---------------------------------------------------------------- ID 900

// Pre-read action of download_variables: clears the abort flag, registers the
// abort method and brings the list's conditions up to date.
constexpr MethodData item_data::pre_read_download_variables {.access = DDAccessOnline, .classBit = DDMethodClassBit2};

int CAttributeCalculation::exec_pre_read_download_variables(int context, CDDObject* method, int hostArgument,
                                                            bool continueOnError)
{
    return run_pre_read_download_variables(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_pre_read_download_variables(int context, CDDObject* method, int hostArgument,
                                                           bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        // A flag left at 1 would empty the list.
        run.putIntValueChecked(item_id::local_abort, 0);
        run.addAbortMethod(item_id::meth_abort);
        run.readCommand(item_id::read_trans1_tab_actual_number);
        run.readCommand(item_id::read_trans1_lin_type);
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- ID 902

// Pre-write action of upload_variables: saves the device's write locking and
// unlocks the device, unless it is still initialising. The locking is read
// from the device first: the host's copy may be stale. When it cannot be read
// or saved, or the device not unlocked, the run ends aborted whatever the
// host asked, as every failure of a transfer action does (method_frame.h)
// and as while the device is initialising: the host then writes no list and
// runs no post-write action, which would give the device a backup this
// upload did not save.
constexpr MethodData item_data::pre_write_upload_variables {.access = DDAccessOnline, .classBit = DDMethodClassBit2};

int CAttributeCalculation::exec_pre_write_upload_variables(int context, CDDObject* method, int hostArgument,
                                                           bool continueOnError)
{
    return run_pre_write_upload_variables(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_pre_write_upload_variables(int context, CDDObject* method, int hostArgument,
                                                          bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        if (run.getIntValue(item_id::phys_matrix_error_code) == kErrorInitialising) run.abortOnError();
        run.readCommand(item_id::read_phys_write_locking_DIAGNOSTIC);
        const int locking = run.getIntValue(item_id::phys_write_locking_DIAGNOSTIC);
        run.putIntValueChecked(item_id::phys_write_locking_BACKUP, locking);
        run.sendIntValue(kWriteLocking, physical_block_text::kWriteLockingNotLocked);
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- ID 903

// Post-write action of upload_variables: gives the device its saved write
// locking back. When it could not, the run ends aborted and the data set keeps
// the locking the device holds.
constexpr MethodData item_data::post_write_upload_variables {.access = DDAccessOnline, .classBit = DDMethodClassBit2};

int CAttributeCalculation::exec_post_write_upload_variables(int context, CDDObject* method, int hostArgument,
                                                            bool continueOnError)
{
    return run_post_write_upload_variables(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_post_write_upload_variables(int context, CDDObject* method, int hostArgument,
                                                           bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, [](MethodRun& run) {
        const int locking = run.getIntValue(item_id::phys_write_locking_BACKUP);
        run.sendIntValue(kWriteLocking, locking);
        run.checkpoint();
    });
}

// ---------------------------------------------------------------- methods without statements

// What the host does when one of these is picked lies outside the module; a
// run only opens, begins and closes its context.
namespace {

void noStatements(MethodRun&) {}

}  // namespace

// ID 789.
constexpr MethodData item_data::std_NodeAddress {
    .label = "Set Address...  |de|Adresse vergeben...  |fr|Attribuer adresse...  |it|Assegna indirizzo ...  "
             "|es|&Asignar dirección...",
};

int CAttributeCalculation::exec_std_NodeAddress(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_std_NodeAddress(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_std_NodeAddress(int context, CDDObject* method, int hostArgument, bool continueOnError,
                                               IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, noStatements);
}

// ID 790.
constexpr MethodData item_data::std_LoadinDevice {
    .label = "Load to &Device  |de|Laden in &Gerät  |fr|Charger dans l'&appareil  |it|&Carica nel dispositivo  "
             "|es|Cargar en &aparato",
};

int CAttributeCalculation::exec_std_LoadinDevice(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_std_LoadinDevice(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_std_LoadinDevice(int context, CDDObject* method, int hostArgument, bool continueOnError,
                                                IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, noStatements);
}

// ID 791.
constexpr MethodData item_data::std_LoadinPC {
    .label = "Load to &PG/PC  |de|Laden in &PG/PC  |fr|Charger dans &PG/PC  |it|Carica &nel PG/PC  |es|Cargar en &PG/PC",
};

int CAttributeCalculation::exec_std_LoadinPC(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_std_LoadinPC(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_std_LoadinPC(int context, CDDObject* method, int hostArgument, bool continueOnError,
                                            IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, noStatements);
}

// ID 794.
constexpr MethodData item_data::std_Funktionsleiste {
    .label = "&Toolbar  |de|&Funktionsleiste  |fr|Barre d'o&utils  |it|&Barra degli strumenti  "
             "|es|Barra de &herramientas",
};

int CAttributeCalculation::exec_std_Funktionsleiste(int context, CDDObject* method, int hostArgument,
                                                    bool continueOnError)
{
    return run_std_Funktionsleiste(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_std_Funktionsleiste(int context, CDDObject* method, int hostArgument,
                                                   bool continueOnError, IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, noStatements);
}

// ID 795.
constexpr MethodData item_data::std_Statuszeile {
    .label = "&Status Bar  |de|&Statuszeile  |fr|Ba&rre d'état  |it|Barra di st&ato  |es|Barra de &estado",
};

int CAttributeCalculation::exec_std_Statuszeile(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_std_Statuszeile(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_std_Statuszeile(int context, CDDObject* method, int hostArgument, bool continueOnError,
                                               IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, noStatements);
}

// ID 796; the tabs and ampersands are the host's menu marks.
constexpr MethodData item_data::std_Update {
    .label = "&Update\tF5  |de|A&ktualisieren\tF5  |fr|A&ctualiser\tF5  |it|&Aggiorna\tF5  |es|A&ctualizar\tF5",
};

int CAttributeCalculation::exec_std_Update(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_std_Update(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_std_Update(int context, CDDObject* method, int hostArgument, bool continueOnError,
                                          IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, noStatements);
}

// ID 847, named by no item.
constexpr MethodData item_data::meth_invisible {};

int CAttributeCalculation::exec_meth_invisible(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_meth_invisible(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_meth_invisible(int context, CDDObject* method, int hostArgument, bool continueOnError,
                                              IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, noStatements);
}

// ID 893, named by no item.
constexpr MethodData item_data::method_set {
    .label = procedures::kTransferLabel,
    .help = "Transfer: Transfers the inputs to the field device  |de|Übertragen: Überträgt Eingaben zum Feldgerät.  "
            "|fr|Transférer : transfère les entrées à l'appareil de terrain.  |it|Trasferisci: Trasferisce dati "
            "all'apparecchio di campo.  |es|Transferir: transfiere entradas al aparato de campo.",
};

int CAttributeCalculation::exec_method_set(int context, CDDObject* method, int hostArgument, bool continueOnError)
{
    return run_method_set(context, method, hostArgument, continueOnError, host);
}

int CAttributeCalculation::run_method_set(int context, CDDObject* method, int hostArgument, bool continueOnError,
                                          IAttributeCalculationHost* host)
{
    return procedures::runMethod(*this, {context, method, hostArgument, continueOnError, host}, noStatements);
}
