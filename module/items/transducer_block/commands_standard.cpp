// The Transducer Block's standard block parameters at relative indices 0 to
// 7, commands 454 to 465.
#define STANDARD_BLOCK item_id::transducer_block_1
#define STANDARD_PREFIX trans1_
#include "items/common/standard_block_commands.inc"
