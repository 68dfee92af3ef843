// The two further views of the Physical Block's write locking (relative
// index 18): the backup the upload actions keep it in while they unlock the
// device, and the copy read from the device; and the product designation.
#include "items/common/command_table.h"
#include "items/common/item_data.h"
#include "items/physical_block/texts.h"

using namespace items;

namespace {

// Exactly the write-locking parameter but for the class bit.
constexpr VariableData writeLockingView(std::uint32_t classBits)
{
    return {
        .label = physical_block_text::kWriteLockingLabel,
        .help = physical_block_text::kWriteLockingHelp,
        .classBits = classBits,
        .type = DDTypeUnsigned,
        .size = 2,
        .defaultValue = intValue(physical_block_text::kWriteLockingNotLocked),
        .handling = Handling::ReadWrite,
    };
}

}  // namespace

// ID 1048: local, no command carries it.
constexpr VariableData item_data::phys_write_locking_BACKUP = writeLockingView(kClassLocal);

// ID 1049.
constexpr VariableData item_data::phys_write_locking_DIAGNOSTIC = writeLockingView(kClassDiagnostic);

// ID 1050.
constexpr DataItem kWriteLockingDiagnosticReply[] = {ref(item_id::phys_write_locking_DIAGNOSTIC)};
constexpr CommandData command_data::read_phys_write_locking_DIAGNOSTIC{
    .block = item_id::physical_block,
    .index = 18,
    .operation = DDOperationRead,
    .items = kWriteLockingDiagnosticReply,
};

// ID 1051, DEVICE_ID (relative index 11).
constexpr VariableData item_data::phys_device_id {
    .label = "Product designation  |de|Produktname  |fr|Nom de l'appareil  |it|Nome prodotto  "
             "|es|Nombre del aparato",
    .help = "References the type of Field Device, usually an advertised model   number, that is unique to a single "
            "manufacturer.  "
            "|de|Typ des Feldgerätes, üblicherweise eine bekannte Typenbezeichnung,   die von einem Hersteller "
            "allein verwendet wird.  "
            "|fr|Type de l'appareil de terrain, généralement une désignation de type   connue, utilisée par un "
            "seul fabricant.  "
            "|it|Indica il tipo di apparecchio di campo, si tratta di solito di una   denominazione tipologica "
            "conosciuta, che viene utilizzata solamente   da un costruttore.  "
            "|es|Tipo del aparato de campo, generalmente un identificador de tipo   conocido que se utiliza por "
            "un sólo fabricante.",
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 16,
    .defaultValue = textValue("KALMORA S"),
    .handling = Handling::Read,
};
