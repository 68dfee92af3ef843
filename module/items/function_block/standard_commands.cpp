// The Analog Input block's standard block parameters at relative indices 0
// to 7, commands 289 to 300. The block's variables for the block object come
// in two runs of IDs; the items follow the fields.
#define STANDARD_BLOCK item_id::function_block_1
#define STANDARD_PREFIX func1_AI_
#include "items/common/standard_block_commands.inc"
