// The Analog Input block's filter time constant (relative index 16) and
// channel (relative index 14), each with its read and write command.
#include "items/common/command_table.h"
#include "items/common/item_data.h"

using namespace items;

// ---------------------------------------------------------------- PV_FTIME (relative index 16)

// ID 235, in seconds, 0 to 300.
constexpr RangeLimit kFilterTimeRange[] = {minimum(doubleValue(0.0)), maximum(intValue(300))};
// The time constant T is that of a first-order lag, whose step response reaches 1 - 1/e, or about
// 63.21 %, of the jump after T seconds. With T = 10, a filter input jumping from 0 to 50 brings
// the output to about 31.6 after 10 s. The default of 1 lies inside kFilterTimeRange, and a change
// to either has to keep it there. Default, range and unit are constants here, so none of them
// follows the output scale as the hysteresis default does.
constexpr VariableData item_data::func1_AI_pv_ftime {
    .label = "Filter Time Const  |de|Filterzeitkonstante  |fr|Constante de temps du filtre  "
             "|it|Costante di tempo del filtro  |es|Constante de tiempo del filtro",
    .help = "This parameter contains the time constant for the rise time of the   output up to a value of 63.21% "
            "resulting from a jump at the filter   input. The engineering unit of this parameter is always "
            "seconds.  "
            "|de|Dieser Parameter enthält die Zeitkonstante für die Anstiegszeit des Ausgangs auf 63,21 % nach "
            "einem Sprung am Filtereingang. Die physikalische Einheit dieses Parameters ist immer Sekunden.  "
            "|fr|Ce paramètre contient la constante de temps du temps de montée de la sortie jusqu'à 63,21 % "
            "après un échelon à l'entrée du filtre. L'unité physique de ce paramètre est toujours la seconde.  "
            "|it|Questo parametro contiene la costante di tempo per il tempo di salita dell'uscita fino al "
            "63,21% in seguito a un gradino all'ingresso del filtro. L'unità ingegneristica di questo parametro "
            "è sempre il secondo.  "
            "|es|Este parámetro contiene la constante de tiempo para el tiempo de subida de la salida hasta el "
            "63,21% tras un escalón en la entrada del filtro. La unidad física de este parámetro es siempre el "
            "segundo.",
    .classBits = kClassParameter,
    .type = DDTypeFloat,
    .defaultValue = intValue(1),
    .limits = kFilterTimeRange,
    .unit = "s",
    .handling = Handling::ReadWrite,
};

// One list serves both commands below, so a read and a write carry the same single item and differ
// only in their operation. An item added here would enter both transfers at once, and the order of
// the list is the order of the fields.
constexpr DataItem kFilterTimeItems[] = {ref(item_id::func1_AI_pv_ftime)};

// ID 233.
constexpr CommandData command_data::read_func1_AI_pv_ftime{
    .block = item_id::function_block_1,
    .index = 16,
    .operation = DDOperationRead,
    .items = kFilterTimeItems,
};

// ID 234.
constexpr CommandData command_data::write_func1_AI_pv_ftime{
    .block = item_id::function_block_1,
    .index = 16,
    .operation = DDOperationWrite,
    .items = kFilterTimeItems,
};

// ---------------------------------------------------------------- CHANNEL (relative index 14)

// ID 238: the one channel, the primary value of the transducer block.
constexpr Enumerator kChannels[] = {
    {273, "pv"},
};
// The value needs two bytes because 273 exceeds 255, the most that one unsigned byte can hold. The
// 273 in maxIndex repeats the code of the only entry in kChannels, so the two have to change
// together if a channel with a higher code is added.
constexpr VariableData item_data::func1_AI_channel {
    .label = "Channel  |de|Kanal  |fr|Voie  |it|Canale  |es|Canal",
    .help = "The number of the channel that is connected to this function   block. It defines the associated "
            "transducer block.  "
            "|de|Die Nummer des Kanals, der mit diesem Funktionsblock verbunden ist. Sie legt den zugehörigen "
            "Transducer Block fest.  "
            "|fr|Numéro de la voie reliée à ce bloc fonctionnel. Il définit le bloc transducteur associé.  "
            "|it|Numero del canale collegato a questo blocco funzionale. Definisce il blocco trasduttore "
            "associato.  "
            "|es|Número del canal conectado a este bloque de función. Define el bloque transductor asociado.",
    .classBits = kClassParameter,
    .type = DDTypeEnumerated,
    .size = 2,
    .maxIndex = 273,
    .enumerators = kChannels,
    .handling = Handling::ReadWrite,
};

// Shared by the read and the write of index 14, which keeps the two layouts identical. The entry
// names only the variable and states no width; the two-byte size stands in the variable's own
// definition above.
constexpr DataItem kChannelItems[] = {ref(item_id::func1_AI_channel)};

// ID 236.
constexpr CommandData command_data::read_func1_AI_channel{
    .block = item_id::function_block_1,
    .index = 14,
    .operation = DDOperationRead,
    .items = kChannelItems,
};

// ID 237.
constexpr CommandData command_data::write_func1_AI_channel{
    .block = item_id::function_block_1,
    .index = 14,
    .operation = DDOperationWrite,
    .items = kChannelItems,
};
