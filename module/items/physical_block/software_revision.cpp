// The software revision read a second time, character by character, so that
// GetNumericSoftwareRevision can form a number from it: six one-character
// variables and the ten-character rest, all read by one command at relative
// index 8 of the Physical Block, and the variable that receives the number.
#include "items/common/command_table.h"
#include "items/common/item_data.h"
#include "items/physical_block/texts.h"

using namespace items;

// Every item of the split carries the revision's own label.
using physical_block_text::kSoftwareRevisionLabel;

// ID 50, the number the method stores.
constexpr VariableData item_data::phys_software_rev_numeric {
    .label = kSoftwareRevisionLabel,
    .classBits = kClassLocal,
    .type = DDTypeUnsigned,
    .size = 2,
    .defaultValue = intValue(0),
    .handling = Handling::Read,
};

// IDs 51 to 56: the characters at offsets 0 to 5, each held as its code.
constexpr VariableData kRevisionCharacter{
    .label = kSoftwareRevisionLabel,
    .classBits = kClassParameter,
    .type = DDTypeUnsigned,
    .size = 1,
    .handling = Handling::Read,
};

constexpr VariableData item_data::phys_software_rev_000 = kRevisionCharacter;

constexpr VariableData item_data::phys_software_rev_001 = kRevisionCharacter;

constexpr VariableData item_data::phys_software_rev_002 = kRevisionCharacter;

constexpr VariableData item_data::phys_software_rev_003 = kRevisionCharacter;

constexpr VariableData item_data::phys_software_rev_004 = kRevisionCharacter;

constexpr VariableData item_data::phys_software_rev_005 = kRevisionCharacter;

// ID 57, the characters at offsets 6 to 15.
constexpr VariableData item_data::phys_software_rev_rest {
    .label = kSoftwareRevisionLabel,
    .classBits = kClassParameter,
    .type = DDTypeString,
    .size = 10,
    .handling = Handling::Read,
};

// ID 58: SOFTWARE_REVISION split into the six characters and the rest.
constexpr DataItem kSplitRevisionReply[] = {
    ref(item_id::phys_software_rev_000), ref(item_id::phys_software_rev_001), ref(item_id::phys_software_rev_002),
    ref(item_id::phys_software_rev_003), ref(item_id::phys_software_rev_004), ref(item_id::phys_software_rev_005),
    ref(item_id::phys_software_rev_rest),
};
constexpr CommandData command_data::read_phys_software_rev_numeric{
    .block = item_id::physical_block,
    .index = 8,
    .operation = DDOperationRead,
    .items = kSplitRevisionReply,
};
