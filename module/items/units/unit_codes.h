// The engineering units of the PA profile, written once: the unit-code table
// that the Analog Input block's output unit offers in full, and the maker's
// own codes that only the transducer block's unit lists carry. A unit list
// anywhere in the module takes a code's texts from here:
//
//     constexpr items::Enumerator kPressureUnits[] = {units::unitCode(1138), units::unitCode(1521), ...};
//
// A row holds the code, the unit's symbol (the text the user picks from) and
// the unit's name, with a note after "; " where one helps; a row without a
// help has the empty help.
#pragma once

#include <cstddef>
#include <iterator>

#include "items/common/item_data.h"
#include "items/common/pa_identification.h"

namespace units {

using items::Enumerator;
namespace pa = items::pa;

// The rows in the order their enumerators reach the host: every code from
// 1000 to 1520, then 1551 to 1566, then the codes that stand for no fixed
// unit. Symbols need not be unique ("pH", "mg/l"); trailing blanks belong to
// the symbol.
inline constexpr Enumerator g_unitCodeTable[] = {
    // temperature, plane angle
    {1000, "K", "Kelvin; SI  |fr|Kelvin ; SI  |it|Kelvin; SI  |es|Kelvin ; SI"},
    {1001, "°C",
     "degree Celsius; delta-T 1°C = delta-T 1K  |de|Grad Celsius; delta-T 1°C = delta-T 1K  "
     "|fr|Degré Celsius ; delta-T 1°C = delta-T 1K  |it|Grado Celsius; delta-T 1°C = delta-T 1K  "
     "|es|Grado Celsius; delta-T 1°C = delta-T 1K"},
    {1002, "°F",
     "degree Fahrenheit  |de|Grad Fahrenheit  |fr|Degré Fahrenheit  |it|Grado Fahrenheit  |es|Grado Fahrenheit"},
    {1003, "°R",
     "degree Rankine; delta-T 1°R = delta-T 1°F  |de|Grad Rankine; delta-T 1°R = delta-T 1°F  "
     "|fr|Degré Rankine ; delta-T 1°R = delta-T 1°F  |it|Grado Rankine; delta-T 1°R = delta-T 1°F  "
     "|es|Grado Rankine; delta-T 1°R = delta-T 1°F"},
    {1004, "r", "Radian; SI  |de|Radiant; SI  |fr|Radian ; SI  |it|Radiante; SI  |es|Radián; SI"},
    {1005, "°",
     "Degree; 1° = (pi/180) rad  |de|Grad; 1° = (pi/180) rad  |fr|Degré ; 1° = (pi/180) rad  "
     "|it|Grado; 1° = (pi/180) rad  |es|Grado; 1° = (pi/180) rad"},
    {1006, "'",
     "Minute of arc; 1' = 1°/60  |de|Winkelminute; 1' = 1°/60  |fr|Minute d'arc ; 1' = 1°/60  "
     "|it|Primo d'arco; 1' = 1°/60  |es|Minuto de arco; 1' = 1°/60"},
    {1007, "''",
     "Second of arc; 1'' = 1'/60  |de|Winkelsekunde; 1'' = 1'/60  |fr|Seconde d'arc ; 1'' = 1'/60  "
     "|it|Secondo d'arco; 1'' = 1'/60  |es|Segundo de arco; 1'' = 1'/60"},
    {1008, "gon",
     "Gon; 1 gon = (pi/200) rad  |fr|Gon ; 1 gon = (pi/200) rad  |it|Gon; 1 gon = (pi/200) rad  "
     "|es|Gon; 1 gon = (pi/200) rad"},
    {1009, "rev", "Revolution  |de|Umdrehung  |fr|Tour  |it|Giro  |es|Revolución"},

    // length
    {1010, "m", "Meter; SI  |fr|Mètre ; SI  |it|Metro; SI  |es|Metro; SI"},
    {1011, "km", "Kilometer  |de|Kilometer  |fr|Kilomètre  |it|Chilometro  |es|Kilómetro"},
    {1012, "cm", "Centimeter  |de|Zentimeter  |fr|Centimètre  |it|Centimetro  |es|Centímetro"},
    {1013, "mm", "Millimeter  |fr|Millimètre  |it|Millimetro  |es|Milímetro"},
    {1014, "µm", "Micrometer  |fr|Micromètre  |it|Micrometro  |es|Micrómetro"},
    {1015, "nm", "Nanometer  |fr|Nanomètre  |it|Nanometro  |es|Nanómetro"},
    {1016, "pm", "Picometer  |fr|Picomètre  |it|Picometro  |es|Picómetro"},
    {1017, "Å",
     "Angstrom; 1 Å = 10-10 m  |fr|Angström ; 1 Å = 10-10 m  |it|Angstrom; 1 Å = 10-10 m  |es|Angstrom; 1 Å = 10-10 m"},
    {1018, "ft", "feet  |de|Fuß  |fr|Pied  |it|Piede  |es|Pie"},
    {1019, "inch", "inch  |de|Zoll  |fr|Pouce  |it|Pollice  |es|Pulgada"},
    {1020, "yd",
     "Yard; 1 yd = 3 ft  |de|Yard; 1 yd = 3 ft  |fr|Yard ; 1 yd = 3 ft  |it|Iarda; 1 yd = 3 ft  "
     "|es|Yarda; 1 yd = 3 ft"},
    {1021, "Mile",
     "Mile; 1 mile = 1609.344 m  |de|Meile; 1 Meile = 1609,344 m  |fr|Mile ; 1 mile = 1609,344 m  "
     "|it|Miglio; 1 miglio = 1609,344 m  |es|Milla; 1 milla = 1609,344 m"},
    {1022, "Nautical mile  |de|Seemeile  |fr|Mile nautique  |it|Miglio nautico  |es|Milla náutica",
     "Nautical mile; 1 nautical mile = 1852 meters  |de|Seemeile; 1 Seemeile = 1852 Meter  "
     "|fr|Mile nautique ; 1 Mile nautique = 1852 mètres  |it|Miglio nautico; 1 Miglio nautico = 1852 metri  "
     "|es|Milla náutica; 1 milla náutica = 1852 metros"},

    // area
    {1023, "m²", "Square meter  |de|Quadratmeter  |fr|Mètre carré  |it|Metro quadrato  |es|Metro cuadrado"},
    {1024, "km²",
     "Square kilometer  |de|Quadratkilometer  |fr|Kilomètre carré  |it|Chilometro quadrato  |es|Kilómetro cuadrado"},
    {1025, "cm²",
     "Square centimeter  |de|Quadratzentimeter  |fr|Centimètre carré  |it|Centimetro quadrato  "
     "|es|Centímetro cuadrado"},
    {1026, "dm²",
     "Square decimeter  |de|Quadratdezimeter  |fr|Décimètre carré  |it|Decimetro quadrato  |es|Decímetro cuadrado"},
    {1027, "mm²",
     "Square millimeter  |de|Quadratmillimeter  |fr|Millimètre carré  |it|Millimetro quadrato  |es|Milímetro cuadrado"},
    {1028, "a",
     "Are; 1 a = 100 m²  |de|Ar; 1 a = 100 m²  |fr|Are ; 1 a = 100 m²  |it|Ara; 1 a = 100 m²  |es|Área; 1 a = 100 m²"},
    {1029, "ha",
     "Hectare; 1 ha = 10000 m²  |de|Hektar; 1 ha = 10000 m²  |fr|Hectare ; 1 ha = 10000 m²  "
     "|it|Ettaro; 1 ha = 10000 m²  |es|Hectárea; 1 ha = 10000 m²"},
    {1030, "in²", "Square inch  |de|Quadratzoll  |fr|Pouce carré  |it|Pollice quadrato  |es|Pulgada cuadrada"},
    {1031, "ft²", "Square foot   |de|Quadratfuß  |fr|Pied carré  |it|Piede quadrato  |es|Pie cuadrado"},
    {1032, "yd²", "Square yard  |de|Quadratyard  |fr|Yard carré  |it|Iarda quadrata  |es|Yarda cuadrada"},
    {1033, "mile²", "Square mile  |de|Quadratmeile  |fr|Mile carré  |it|Miglio quadrato  |es|Milla cuadrada"},

    // volume
    {1034, "m³", "Cubic meter  |de|Kubikmeter  |fr|Mètre cube  |it|Metro cubo  |es|Metro cúbico"},
    {1035, "dm³", "Cubic decimeter  |de|Kubikdezimeter  |fr|Décimètre cube  |it|Decimetro cubo  |es|Decímetro cúbico"},
    {1036, "cm³",
     "Cubic centimeter  |de|Kubikzentimeter  |fr|Centimètre cube  |it|Centimetro cubo  |es|Centímetro cúbico"},
    {1037, "mm³",
     "Cubic millimeter  |de|Kubikmillimeter  |fr|Millimètre cube  |it|Millimetro cubo  |es|Milímetro cúbico"},
    {1038, "l  |fr|Litre  |it|Litro  |es|L",
     "Liters; 1 L = 10-³ m³  |de|Liter; 1 l = 10-³ m³  |fr|Litre ; 1 l = 10-³ m³  |it|Litri; 1 l = 10-³ m³  "
     "|es|Litros; 1 L = 10-³ m³"},
    {1039, "cl", "Centiliter  |de|Zentiliter  |fr|Centilitre  |it|Centilitro  |es|Centilitro"},
    {1040, "ml", "Milliliter  |de|Milliliter  |fr|Millilitre  |it|Millilitro  |es|Mililitro"},
    {1041, "hl", "Hectoliter  |de|Hektoliter  |fr|Hectolitre  |it|Ettolitro  |es|Hectolitro"},
    {1042, "in³", "Cubic inch  |de|Kubikzoll  |fr|Pouce cube  |it|Pollice cubo  |es|Pulgada cúbica"},
    {1043, "ft³", "Cubic feet  |de|Kubikfuß  |fr|Pied cube  |it|Piede cubo  |es|Pie cúbico"},
    {1044, "yd³", "Cubic yard  |de|Kubikyard  |fr|Yard cube  |it|Iarda cubica  |es|Yarda cúbica"},
    {1045, "mile³", "Cubic mile  |de|Kubikmeile  |fr|Mile cube  |it|Miglio cubo  |es|Milla cúbica"},
    {1046, "pint"},
    {1047, "quart"},
    {1048, "gallon", "US gallon  |de|US-Gallone  |fr|Gallon US  |it|Gallone USA  |es|Galón US"},
    {1049, "ImpGal", "Imperial gallon  |fr|Gallon impérial  |it|Gallone imperiale  |es|Galón imperial"},
    {1050, "bushel"},
    {1051, "bbl",
     "Barrel; 1 bbl = 42 US gallons  |de|Barrel; 1 bbl = 42 US-Gallonen  |fr|Baril ; 1 bbl = 42 gallons US  "
     "|it|Barile; 1 bbl = 42 galloni USA  |es|Barril; 1 bbl = 42 galones US"},
    {1052, "bbl (liq) ",
     "Barrel liquid; 1 bbl (liq) = 31.5 US gallons  |fr|Baril liquide ; 1 bbl (liq) = 31,5 gallons US  "
     "|it|Barile liquido; 1 bbl (liq) = 31,5 galloni USA  |es|Barril líquido; 1 bbl (liq) = 31,5 galones US"},
    {1053, "SCF",
     "Standard cubic feet; at standard conditions  |de|Norm-Kubikfuß; bei Normbedingungen  "
     "|fr|Pied cube standard ; aux conditions standard  |it|Piede cubo standard; in condizioni standard  "
     "|es|Pie cúbico estándar; en condiciones estándar"},

    // time
    {1054, "s", "Second; SI  |de|Sekunde; SI  |fr|Seconde ; SI  |it|Secondo; SI  |es|Segundo; SI"},
    {1055, "ks", "Kilosecond  |de|Kilosekunde  |fr|Kiloseconde  |it|Chilosecondo  |es|Kilosegundo"},
    {1056, "ms", "Millisecond  |de|Millisekunde  |fr|Milliseconde  |it|Millisecondo  |es|Milisegundo"},
    {1057, "µs", "Microsecond  |de|Mikrosekunde  |fr|Microseconde  |it|Microsecondo  |es|Microsegundo"},
    {1058, "min", "Minute  |de|Minute  |fr|Minute  |it|Minuto  |es|Minuto"},
    {1059, "h",
     "Hour; 1 h = 60 min  |de|Stunde; 1 h = 60 min  |fr|Heure ; 1 h = 60 min  |it|Ora; 1 h = 60 min  "
     "|es|Hora; 1 h = 60 min"},
    {1060, "d",
     "Day; 1 d = 24 h  |de|Tag; 1 d = 24 h  |fr|Jour ; 1 d = 24 h  |it|Giorno; 1 d = 24 h  |es|Día; 1 d = 24 h"},

    // speed, acceleration
    {1061, "m/s",
     "Meter per second  |de|Meter pro Sekunde  |fr|Mètres par seconde  |it|Metri al secondo  |es|Metros por segundo"},
    {1062, "mm/s",
     "Millimeter per second  |de|Millimeter pro Sekunde  |fr|Millimètres par seconde  |it|Millimetri al secondo  "
     "|es|Milímetros por segundo"},
    {1063, "m/h", "Meter per hour  |de|Meter pro Stunde  |fr|Mètres par heure  |it|Metri all'ora  |es|Metros por hora"},
    {1064, "km/h",
     "Kilometer per hour  |de|Kilometer pro Stunde  |fr|Kilomètres par heure  |it|Chilometri all'ora  "
     "|es|Kilómetros por hora"},
    {1065, "knot",
     "Knot; 1 knot = 1.852 km/h  |de|Knoten; 1 Knoten = 1,852 km/h  |fr|Noeud ; 1 noeud = 1,852 km/h  "
     "|it|Nodo; 1 nodo = 1,852 km/h  |es|Nudo; 1 nudo = 1,852 km/h"},
    {1066, "in/s",
     "Inch per second  |de|Zoll pro Sekunde  |fr|Pouces par seconde  |it|Pollici al secondo  |es|Pulgadas por segundo"},
    {1067, "ft/s",
     "Feet per second  |de|Fuß pro Sekunde  |fr|Pieds par seconde  |it|Piedi al secondo  |es|Pies por segundo"},
    {1068, "yd/s",
     "Yard per second  |de|Yard pro Sekunde  |fr|Yards par seconde  |it|Iarde al secondo  |es|Yardas por segundo"},
    {1069, "in/min",
     "Inch per minute  |de|Zoll pro Minute  |fr|Pouces par minute  |it|Pollici al minuto  |es|Pulgadas por minuto"},
    {1070, "ft/min",
     "Feet per minute  |de|Fuß pro Minute  |fr|Pieds par minute  |it|Piedi al minuto  |es|Pies por minuto"},
    {1071, "yd/min",
     "Yard per minute  |de|Yard pro Minute  |fr|Yards par minute  |it|Iarde al minuto  |es|Yardas por minuto"},
    {1072, "in/h",
     "Inch per hour  |de|Zoll pro Stunde  |fr|Pouces par heure  |it|Pollici all'ora  |es|Pulgadas por hora"},
    {1073, "ft/h", "Feet per hour  |de|Fuß pro Stunde  |fr|Pieds par heure  |it|Piedi all'ora  |es|Pies por hora"},
    {1074, "yd/h", "Yard per hour  |de|Yard pro Stunde  |fr|Yards par heure  |it|Iarde all'ora  |es|Yardas por hora"},
    {1075, "MPH",
     "Miles per hour; 1 MPH = 1.609344 km/h  |de|Meilen pro Stunde; 1 MPH = 1,609344 km/h  "
     "|fr|Miles par heure ; 1 MPH = 1,609344 km/h  |it|Miglia all'ora; 1 MPH = 1,609344 km/h  "
     "|es|Millas por hora; 1 MPH = 1,609344 km/h"},
    {1076, "m/s²",
     "Meter per second squared  |de|Meter pro Quadratsekunde  |fr|Mètres par seconde carrée  "
     "|it|Metri al secondo quadrato  |es|Metros por segundo al cuadrado"},

    // frequency, rotation
    {1077, "Hz", "Hertz; 1 Hz = 1/s"},
    {1078, "THz", "Terahertz"},
    {1079, "GHz", "Gigahertz"},
    {1080, "MHz", "Megahertz"},
    {1081, "kHz", "Kilohertz"},
    {1082, "1/s", "Per second  |de|Pro Sekunde  |fr|Par seconde  |it|Al secondo  |es|Por segundo"},
    {1083, "1/min", "Per minute  |de|Pro Minute  |fr|Par minute  |it|Al minuto  |es|Por minuto"},
    {1084, "Rev/s  |de|Umdrehungen pro Sekunde  |fr|Rotations par seconde  |it|Rotazioni al secondo   "
     "|es|Vueltas/segundo",
     "Revolutions per second  |de|Umdrehungen pro Sekunde  |fr|Rotations par seconde  |it|Rotazioni al secondo  "
     "|es|Revoluciones por segundo"},
    {1085, "RPM",
     "Revolutions per minute  |de|Umdrehungen pro Minute  |fr|Rotations par minute  |it|Rotazioni al minuto  "
     "|es|Revoluciones por minuto"},
    {1086, "r/s",
     "Radian per second  |de|Radiant pro Sekunde  |fr|Radians par seconde  |it|Radianti al secondo  "
     "|es|Radianes por segundo"},
    {1087, "1/s²",
     "Per second squared  |de|Pro Quadratsekunde  |fr|Par seconde carrée  |it|Al secondo quadrato  "
     "|es|Por segundo al cuadrado"},

    // mass
    {1088, "kg", "Kilogram; SI  |de|Kilogramm; SI  |fr|Kilogramme ; SI  |it|Chilogrammo; SI  |es|Kilogramo; SI"},
    {1089, "g", "Gram  |de|Gramm  |fr|Gramme  |it|Grammo  |es|Gramo"},
    {1090, "mg", "Milligram  |de|Milligramm  |fr|Milligramme  |it|Milligrammo  |es|Miligramo"},
    {1091, "Mg",
     "Megagram; 1 Mg = 1 t  |de|Megagramm; 1 Mg = 1 t  |fr|Mégagramme ; 1 Mg = 1 t  |it|Megagrammo; 1 Mg = 1 t  "
     "|es|Megagramo; 1 Mg = 1 t"},
    {1092, "t",
     "Metric ton; 1 t = 10³kg  |de|Tonne; 1 t = 10³kg  |fr|Tonne ; 1 t = 10³kg  |it|Tonnellata; 1 t = 10³kg  "
     "|es|Tonelada métrica; 1 t = 10³kg"},
    {1093, "oz",
     "Ounce; 1 oz = 28.35 g  |de|Unze; 1 oz = 28,35 g  |fr|Once ; 1 oz = 28,35 g  |it|Oncia; 1 oz = 28,35 g  "
     "|es|Onza; 1 oz = 28,35 g"},
    {1094, "lb", "Pound (mass)  |de|Pfund (Masse)  |fr|Livre (masse)  |it|Libbra (massa)  |es|Libra (masa)"},
    {1095, "STon",
     "Short ton; 1 short ton = 2000 pounds  |de|Short Ton; 1 Short Ton = 2000 Pfund  "
     "|fr|Tonne courte ; 1 tonne courte = 2000 livres  |it|Tonnellata corta; 1 tonnellata corta = 2000 libbre  "
     "|es|Tonelada corta; 1 tonelada corta = 2000 libras"},
    {1096, "LTon",
     "Long ton; 1 long ton = 2240 pounds  |de|Long Ton; 1 Long Ton = 2240 Pfund  "
     "|fr|Tonne longue ; 1 tonne longue = 2240 livres  |it|Tonnellata lunga; 1 tonnellata lunga = 2240 libbre  "
     "|es|Tonelada larga; 1 tonelada larga = 2240 libras"},

    // density, linear and areal mass, momentum
    {1097, "kg/m³",
     "Kilogram per cubic meter  |de|Kilogramm pro Kubikmeter  |fr|Kilogrammes par mètre cube  "
     "|it|Chilogrammi per metro cubo  |es|Kilogramos por metro cúbico"},
    {1098, "Mg/m³",
     "Megagram per cubic meter  |de|Megagramm pro Kubikmeter  |fr|Mégagrammes par mètre cube  "
     "|it|Megagrammi per metro cubo  |es|Megagramos por metro cúbico"},
    {1099, "kg/dm³",
     "Kilogram per cubic decimeter  |de|Kilogramm pro Kubikdezimeter  |fr|Kilogrammes par décimètre cube  "
     "|it|Chilogrammi per decimetro cubo  |es|Kilogramos por decímetro cúbico"},
    {1100, "g/cm³",
     "Gram per cubic centimeter  |de|Gramm pro Kubikzentimeter  |fr|Grammes par centimètre cube  "
     "|it|Grammi per centimetro cubo  |es|Gramos por centímetro cúbico"},
    {1101, "g/m³",
     "Gram per cubic meter  |de|Gramm pro Kubikmeter  |fr|Grammes par mètre cube  |it|Grammi per metro cubo  "
     "|es|Gramos por metro cúbico"},
    {1102, "t/m³",
     "Metric ton per cubic meter  |de|Tonnen pro Kubikmeter  |fr|Tonnes par mètre cube  "
     "|it|Tonnellate per metro cubo  |es|Toneladas métricas por metro cúbico"},
    {1103, "kg/L",
     "Kilogram per liter  |de|Kilogramm pro Liter  |fr|Kilogrammes par litre  |it|Chilogrammi per litro  "
     "|es|Kilogramos por litro"},
    {1104, "g/ml",
     "Gram per milliliter  |de|Gramm pro Milliliter  |fr|Grammes par millilitre  |it|Grammi per millilitro  "
     "|es|Gramos por mililitro"},
    {1105, "g/L",
     "Gram per liter  |de|Gramm pro Liter  |fr|Grammes par litre  |it|Grammi per litro  |es|Gramos por litro"},
    {1106, "lb/in³",
     "Pound per cubic inch  |de|Pfund pro Kubikzoll  |fr|Livres par pouce cube  |it|Libbre per pollice cubo  "
     "|es|Libras por pulgada cúbica"},
    {1107, "lb/ft³",
     "Pound per cubic foot  |de|Pfund pro Kubikfuß  |fr|Livres par pied cube  |it|Libbre per piede cubo  "
     "|es|Libras por pie cúbico"},
    {1108, "lb/gal",
     "Pound per US gallon  |de|Pfund pro US-Gallone  |fr|Livres par gallon US  |it|Libbre per gallone USA  "
     "|es|Libras por galón US"},
    {1109, "STon/yd³",
     "Short ton per cubic yard  |de|Short Tons pro Kubikyard  |fr|Tonnes courtes par yard cube  "
     "|it|Tonnellate corte per iarda cubica  |es|Toneladas cortas por yarda cúbica"},
    {1110, "degTwad",
     "Degree Twaddell; liquids heavier than water  |fr|Degré Twaddell ; liquides plus lourds que l'eau  "
     "|it|Grado Twaddell; liquidi più pesanti dell'acqua  |es|Grado Twaddell; líquidos más pesados que el agua"},
    {1111, "degBaum hv",
     "Degree Baume heavy; liquids heavier than water  |fr|Degré Baumé lourd ; liquides plus lourds que l'eau  "
     "|it|Grado Baumé pesante; liquidi più pesanti dell'acqua  "
     "|es|Grado Baumé pesado; líquidos más pesados que el agua"},
    {1112, "degBaum lt",
     "Degree Baume light; liquids lighter than water  |fr|Degré Baumé léger ; liquides plus légers que l'eau  "
     "|it|Grado Baumé leggero; liquidi più leggeri dell'acqua  "
     "|es|Grado Baumé ligero; líquidos más ligeros que el agua"},
    {1113, "degAPI",
     "Degree API; density of petroleum products  |fr|Degré API ; densité des produits pétroliers  "
     "|it|Grado API; densità dei prodotti petroliferi  |es|Grado API; densidad de los productos petrolíferos"},
    {1114, "SGU",
     "Specific gravity unit; density relative to water  |fr|Unité de densité relative ; densité rapportée à l'eau  "
     "|it|Unità di peso specifico; densità relativa all'acqua  "
     "|es|Unidad de gravedad específica; densidad relativa al agua"},
    {1115, "kg/m",
     "Kilogram per meter  |de|Kilogramm pro Meter  |fr|Kilogrammes par mètre  |it|Chilogrammi per metro  "
     "|es|Kilogramos por metro"},
    {1116, "mg/m",
     "Milligram per meter  |de|Milligramm pro Meter  |fr|Milligrammes par mètre  |it|Milligrammi per metro  "
     "|es|Miligramos por metro"},
    {1117, "tex", "Tex; 1 tex = 1 g/km  |fr|Tex ; 1 tex = 1 g/km  |it|Tex; 1 tex = 1 g/km  |es|Tex; 1 tex = 1 g/km"},
    {1118, "kg/m²",
     "Kilogram per square meter  |de|Kilogramm pro Quadratmeter  |fr|Kilogrammes par mètre carré  "
     "|it|Chilogrammi per metro quadrato  |es|Kilogramos por metro cuadrado"},
    {1119, "kg m/s",
     "Kilogram meter per second  |de|Kilogrammmeter pro Sekunde  |fr|Kilogrammes-mètres par seconde  "
     "|it|Chilogrammi metro al secondo  |es|Kilogramos metro por segundo"},

    // force, torque
    {1120, "N", "Newton; 1 N = 1 kg m/s²"},
    {1121, "MN", "Meganewton"},
    {1122, "kN", "Kilonewton"},
    {1123, "mN", "Millinewton"},
    {1124, "µN", "Micronewton"},
    {1125, "kg-m²/s",
     "Kilogram square meter per second  |de|Kilogramm-Quadratmeter pro Sekunde  "
     "|fr|Kilogrammes-mètres carrés par seconde  |it|Chilogrammi metro quadrato al secondo  "
     "|es|Kilogramos metro cuadrado por segundo"},
    {1126, "Nm", "Newton meter  |de|Newtonmeter  |fr|Newton-mètre  |it|Newton metro  |es|Newton metro"},
    {1127, "MNm", "Meganewton meter  |fr|Méganewton-mètre  |it|Meganewton metro  |es|Meganewton metro"},
    {1128, "kNm",
     "Kilonewton meter  |de|Kilonewtonmeter  |fr|Kilonewton-mètre  |it|Chilonewton metro  |es|Kilonewton metro"},
    {1129, "mNm",
     "Millinewton meter  |de|Millinewtonmeter  |fr|Millinewton-mètre  |it|Millinewton metro  |es|Milinewton metro"},

    // pressure
    {1130, "Pa", "Pascal; 1 Pa = 1 N/m²"},
    {1131, "GPa", "Gigapascal"},
    {1132, "MPa", "Megapascal"},
    {1133, "kPa", "Kilopascal"},
    {1134, "mPa", "Millipascal"},
    {1135, "µPa", "Micropascal"},
    {1136, "hPa", "Hectopascal  |de|Hektopascal  |fr|Hectopascal  |it|Ettopascal  |es|Hectopascal"},
    {1137, "bar", "bar; 1 bar = 100 kPa"},
    {1138, "mbar", "Millibar; 1 mbar = 1 hPa"},
    {1139, "torr"},
    {1140, "atm", "Atmospheres  |de|Atmosphären  |fr|Atmosphères  |it|Atmosfere  |es|Atmósferas"},
    {1141, "psi",
     "Pounds per square inch; unreferenced or differential pressure  "
     "|de|Pfund pro Quadratzoll; Druck ohne Bezug oder Differenzdruck  "
     "|fr|Livres par pouce carré ; pression non référencée ou différentielle  "
     "|it|Libbre per pollice quadrato; pressione non riferita o differenziale  "
     "|es|Libras por pulgada cuadrada; presión no referenciada o diferencial"},
    {1142, "psia",
     "Pounds per square inch absolute; referenced to vacuum  |de|Pfund pro Quadratzoll absolut; auf Vakuum bezogen  "
     "|fr|Livres par pouce carré absolues ; pression référencée au vide  "
     "|it|Libbre per pollice quadrato assolute; pressione riferita al vuoto  "
     "|es|Libras por pulgada cuadrada absolutas; presión referida al vacío"},
    {1143, "psig",
     "Pounds per square inch gauge; referenced to atmospheric pressure  "
     "|de|Pfund pro Quadratzoll relativ; auf Atmosphärendruck bezogen  "
     "|fr|Livres par pouce carré relatives ; pression référencée à la pression atmosphérique  "
     "|it|Libbre per pollice quadrato relative; pressione riferita alla pressione atmosferica  "
     "|es|Libras por pulgada cuadrada relativas; presión referida a la presión atmosférica"},
    {1144, "g/cm²",
     "Gram per square centimeter  |de|Gramm pro Quadratzentimeter  |fr|Grammes par centimètre carré  "
     "|it|Grammi per centimetro quadrato  |es|Gramos por centímetro cuadrado"},
    {1145, "kg/cm²",
     "Kilogram per square centimeter  |de|Kilogramm pro Quadratzentimeter  |fr|Kilogrammes par centimètre carré  "
     "|it|Chilogrammi per centimetro quadrato  |es|Kilogramos por centímetro cuadrado"},
    {1146, "inH2O",
     "Inches of water  |de|Zoll Wassersäule  |fr|Pouces de colonne d'eau  |it|Pollici di colonna d'acqua  "
     "|es|Pulgadas de columna de agua"},
    {1147, "inH2O (4°C)",
     "Inches of water at 4°C  |de|Zoll Wassersäule bei 4°C  |fr|Pouces de colonne d'eau à 4°C  "
     "|it|Pollici di colonna d'acqua a 4°C  |es|Pulgadas de columna de agua a 4°C"},
    {1148, "inH2O (68°F)",
     "Inches of water at 68°F  |de|Zoll Wassersäule bei 68°F  |fr|Pouces de colonne d'eau à 68°F  "
     "|it|Pollici di colonna d'acqua a 68°F  |es|Pulgadas de columna de agua a 68°F"},
    {1149, "mmH2O",
     "Millimeters of water  |de|Millimeter Wassersäule  |fr|Millimètres de colonne d'eau  "
     "|it|Millimetri di colonna d'acqua  |es|Milímetros de columna de agua"},
    {1150, "mmH2O (4°C)",
     "Millimeters of water at 4°C  |de|Millimeter Wassersäule bei 4°C  |fr|Millimètres de colonne d'eau à 4°C  "
     "|it|Millimetri di colonna d'acqua a 4°C  |es|Milímetros de columna de agua a 4°C"},
    {1151, "mmH2O (68°F)",
     "Millimeters of water at 68°F  |de|Millimeter Wassersäule bei 68°F  |fr|Millimètres de colonne d'eau à 68°F  "
     "|it|Millimetri di colonna d'acqua a 68°F  |es|Milímetros de columna de agua a 68°F"},
    {1152, "ftH2O",
     "Feet of water  |de|Fuß Wassersäule  |fr|Pieds de colonne d'eau  |it|Piedi di colonna d'acqua  "
     "|es|Pies de columna de agua"},
    {1153, "ftH2O (4°C)",
     "Feet of water at 4°C  |de|Fuß Wassersäule bei 4°C  |fr|Pieds de colonne d'eau à 4°C  "
     "|it|Piedi di colonna d'acqua a 4°C  |es|Pies de columna de agua a 4°C"},
    {1154, "ftH2O (68°F)",
     "Feet of water at 68°F  |de|Fuß Wassersäule bei 68°F  |fr|Pieds de colonne d'eau à 68°F  "
     "|it|Piedi di colonna d'acqua a 68°F  |es|Pies de columna de agua a 68°F"},
    {1155, "inHg",
     "Inches of mercury  |de|Zoll Quecksilbersäule  |fr|Pouces de mercure  |it|Pollici di mercurio  "
     "|es|Pulgadas de mercurio"},
    {1156, "inHg (0°C) ",
     "Inches of mercury at 0°C  |de|Zoll Quecksilbersäule bei 0°C  |fr|Pouces de mercure à 0°C  "
     "|it|Pollici di mercurio a 0°C  |es|Pulgadas de mercurio a 0°C"},
    {1157, "mmHg",
     "Millimeters of mercury  |de|Millimeter Quecksilbersäule  |fr|Millimètres de mercure  "
     "|it|Millimetri di mercurio  |es|Milímetros de mercurio"},
    {1158, "mmHg (0°C)",
     "Millimeters of mercury at 0°C  |de|Millimeter Quecksilbersäule bei 0°C  |fr|Millimètres de mercure à 0°C  "
     "|it|Millimetri di mercurio a 0°C  |es|Milímetros de mercurio a 0°C"},

    // viscosity, surface tension
    {1159, "Pa-s",
     "Pascal second; dynamic viscosity  |de|Pascalsekunde; dynamische Viskosität  "
     "|fr|Pascal-seconde ; viscosité dynamique  |it|Pascal secondo; viscosità dinamica  "
     "|es|Pascal segundo; viscosidad dinámica"},
    {1160, "m²/s",
     "Square meter per second; kinematic viscosity  |de|Quadratmeter pro Sekunde; kinematische Viskosität  "
     "|fr|Mètres carrés par seconde ; viscosité cinématique  |it|Metri quadrati al secondo; viscosità cinematica  "
     "|es|Metros cuadrados por segundo; viscosidad cinemática"},
    {1161, "P",
     "Poise; 1 P = 0.1 Pa-s  |fr|Poise ; 1 P = 0,1 Pa-s  |it|Poise; 1 P = 0,1 Pa-s  |es|Poise; 1 P = 0,1 Pa-s"},
    {1162, "cP",
     "Centipoise; 1 cP = 1 mPa-s  |fr|Centipoise ; 1 cP = 1 mPa-s  |it|Centipoise; 1 cP = 1 mPa-s  "
     "|es|Centipoise; 1 cP = 1 mPa-s"},
    {1163, "St",
     "Stokes; 1 St = 10-4 m²/s  |fr|Stokes ; 1 St = 10-4 m²/s  |it|Stokes; 1 St = 10-4 m²/s  "
     "|es|Stokes; 1 St = 10-4 m²/s"},
    {1164, "cSt",
     "Centistokes; 1 cSt = 1 mm²/s  |fr|Centistokes ; 1 cSt = 1 mm²/s  |it|Centistokes; 1 cSt = 1 mm²/s  "
     "|es|Centistokes; 1 cSt = 1 mm²/s"},
    {1165, "N/m",
     "Newton per meter  |de|Newton pro Meter  |fr|Newtons par mètre  |it|Newton per metro  |es|Newtons por metro"},
    {1166, "mN/m",
     "Millinewton per meter  |de|Millinewton pro Meter  |fr|Millinewtons par mètre  |it|Millinewton per metro  "
     "|es|Milinewtons por metro"},

    // energy
    {1167, "J", "Joule; SI  |fr|Joule ; SI  |it|Joule; SI  |es|Julio; SI"},
    {1168, "EJ", "Exajoule"},
    {1169, "PJ", "Petajoule"},
    {1170, "TJ", "Terajoule"},
    {1171, "GJ", "Gigajoule"},
    {1172, "MJ", "Megajoule"},
    {1173, "kJ", "Kilojoule"},
    {1174, "mJ", "Millijoule"},
    {1175, "WH",
     "Watt hour; 1 WH = 3.6 kJ  |de|Wattstunde; 1 WH = 3,6 kJ  |fr|Wattheure ; 1 WH = 3,6 kJ  "
     "|it|Wattora; 1 WH = 3,6 kJ  |es|Vatio hora; 1 WH = 3,6 kJ"},
    {1176, "TWH", "Terawatt hour  |de|Terawattstunde  |fr|Térawattheure  |it|Terawattora  |es|Teravatio hora"},
    {1177, "GWH", "Gigawatt hour  |de|Gigawattstunde  |fr|Gigawattheure  |it|Gigawattora  |es|Gigavatio hora"},
    {1178, "MWH", "Megawatt hour  |de|Megawattstunde  |fr|Mégawattheure  |it|Megawattora  |es|Megavatio hora"},
    {1179, "KWH", "Kilowatt hour  |de|Kilowattstunde  |fr|Kilowattheure  |it|Chilowattora  |es|Kilovatio hora"},
    {1180, "cal",
     "Calorie; 1 cal = 4.1868 J  |de|Kalorie; 1 cal = 4,1868 J  |fr|Calorie ; 1 cal = 4,1868 J  "
     "|it|Caloria; 1 cal = 4,1868 J  |es|Caloría; 1 cal = 4,1868 J"},
    {1181, "kcal", "Kilocalorie  |de|Kilokalorie  |fr|Kilocalorie  |it|Chilocaloria  |es|Kilocaloría"},
    {1182, "Mcal", "Megacalorie  |de|Megakalorie  |fr|Mégacalorie  |it|Megacaloria  |es|Megacaloría"},
    {1183, "Btu",
     "British thermal unit; 1 Btu = 1055.06 J  |fr|Unité thermique britannique ; 1 Btu = 1055,06 J  "
     "|it|Unità termica britannica; 1 Btu = 1055,06 J  |es|Unidad térmica británica; 1 Btu = 1055,06 J"},
    {1184, "decatherm"},
    {1185, "ft-lb",
     "Foot pound; 1 ft-lb = 1.3558 J  |de|Fuß-Pfund; 1 ft-lb = 1,3558 J  |fr|Pied-livre ; 1 ft-lb = 1,3558 J  "
     "|it|Piede-libbra; 1 ft-lb = 1,3558 J  |es|Pie-libra; 1 ft-lb = 1,3558 J"},

    // power
    {1186, "W", "Watt; 1 W = 1 J/s"},
    {1187, "TW", "Terawatt"},
    {1188, "GW", "Gigawatt"},
    {1189, "MW", "Megawatt"},
    {1190, "KW", "Kilowatt  |de|Kilowatt  |fr|Kilowatt  |it|Chilowatt  |es|Kilovatio"},
    {1191, "mW", "Milliwatt"},
    {1192, "µW", "Microwatt"},
    {1193, "nW", "Nanowatt"},
    {1194, "pW", "Picowatt"},
    {1195, "Mcal/h",
     "Megacalorie per hour  |de|Megakalorien pro Stunde  |fr|Mégacalories par heure  |it|Megacalorie all'ora  "
     "|es|Megacalorías por hora"},
    {1196, "MJ/h",
     "Megajoule per hour  |de|Megajoule pro Stunde  |fr|Mégajoules par heure  |it|Megajoule all'ora  "
     "|es|Megajulios por hora"},
    {1197, "Btu/h",
     "British thermal unit per hour  |de|British Thermal Units pro Stunde  "
     "|fr|Unités thermiques britanniques par heure  |it|Unità termiche britanniche all'ora  "
     "|es|Unidades térmicas británicas por hora"},
    {1198, "hp",
     "Horsepower; 1 hp = 745.7 W  |de|Britische Pferdestärke; 1 hp = 745,7 W  "
     "|fr|Cheval-vapeur britannique ; 1 hp = 745,7 W  |it|Cavallo vapore britannico; 1 hp = 745,7 W  "
     "|es|Caballo de fuerza; 1 hp = 745,7 W"},

    // heat
    {1199, "W/(m-K)",
     "Watt per meter kelvin  |de|Watt pro Meter Kelvin  |fr|Watts par mètre kelvin  |it|Watt per metro kelvin  "
     "|es|Vatios por metro kelvin"},
    {1200, "W/(m²-K)",
     "Watt per square meter kelvin  |de|Watt pro Quadratmeter Kelvin  |fr|Watts par mètre carré kelvin  "
     "|it|Watt per metro quadrato kelvin  |es|Vatios por metro cuadrado kelvin"},
    {1201, "m²-K/W",
     "Square meter kelvin per watt  |de|Quadratmeter Kelvin pro Watt  |fr|Mètres carrés kelvins par watt  "
     "|it|Metri quadrati kelvin per watt  |es|Metros cuadrados kelvin por vatio"},
    {1202, "J/K",
     "Joule per kelvin  |de|Joule pro Kelvin  |fr|Joules par kelvin  |it|Joule per kelvin  |es|Julios por kelvin"},
    {1203, "kJ/K",
     "Kilojoule per kelvin  |de|Kilojoule pro Kelvin  |fr|Kilojoules par kelvin  |it|Chilojoule per kelvin  "
     "|es|Kilojulios por kelvin"},
    {1204, "J/(kg-K)",
     "Joule per kilogram kelvin  |de|Joule pro Kilogramm Kelvin  |fr|Joules par kilogramme kelvin  "
     "|it|Joule per chilogrammo kelvin  |es|Julios por kilogramo kelvin"},
    {1205, "kJ/(kg-K)",
     "Kilojoule per kilogram kelvin  |de|Kilojoule pro Kilogramm Kelvin  |fr|Kilojoules par kilogramme kelvin  "
     "|it|Chilojoule per chilogrammo kelvin  |es|Kilojulios por kilogramo kelvin"},
    {1206, "J/kg",
     "Joule per kilogram  |de|Joule pro Kilogramm  |fr|Joules par kilogramme  |it|Joule per chilogrammo  "
     "|es|Julios por kilogramo"},
    {1207, "MJ/kg",
     "Megajoule per kilogram  |de|Megajoule pro Kilogramm  |fr|Mégajoules par kilogramme  "
     "|it|Megajoule per chilogrammo  |es|Megajulios por kilogramo"},
    {1208, "kJ/kg",
     "Kilojoule per kilogram  |de|Kilojoule pro Kilogramm  |fr|Kilojoules par kilogramme  "
     "|it|Chilojoule per chilogrammo  |es|Kilojulios por kilogramo"},

    // current, charge
    {1209, "A", "Ampere; SI  |fr|Ampère ; SI  |it|Ampere; SI  |es|Amperio; SI"},
    {1210, "kA", "Kiloampere  |de|Kiloampere  |fr|Kiloampère  |it|Chiloampere  |es|Kiloamperio"},
    {1211, "mA", "Milliampere  |fr|Milliampère  |it|Milliampere  |es|Miliamperio"},
    {1212, "µA", "Microampere  |fr|Microampère  |it|Microampere  |es|Microamperio"},
    {1213, "nA", "Nanoampere  |fr|Nanoampère  |it|Nanoampere  |es|Nanoamperio"},
    {1214, "pA", "Picoampere  |fr|Picoampère  |it|Picoampere  |es|Picoamperio"},
    {1215, "C", "Coulomb; 1 C = 1 As"},
    {1216, "MC", "Megacoulomb  |fr|Mégacoulomb  |it|Megacoulomb  |es|Megaculombio"},
    {1217, "kC", "Kilocoulomb  |fr|Kilocoulomb  |it|Chilocoulomb  |es|Kiloculombio"},
    {1218, "µC", "Microcoulomb"},
    {1219, "nC", "Nanocoulomb"},
    {1220, "pC", "Picocoulomb"},
    {1221, "Ah",
     "Ampere hour; 1 Ah = 3600 C  |de|Amperestunde; 1 Ah = 3600 C  |fr|Ampère-heure ; 1 Ah = 3600 C  "
     "|it|Amperora; 1 Ah = 3600 C  |es|Amperio hora; 1 Ah = 3600 C"},
    {1222, "C/m³",
     "Coulomb per cubic meter  |de|Coulomb pro Kubikmeter  |fr|Coulombs par mètre cube  |it|Coulomb per metro cubo  "
     "|es|Culombios por metro cúbico"},
    {1223, "C/mm³",
     "Coulomb per cubic millimeter  |de|Coulomb pro Kubikmillimeter  |fr|Coulombs par millimètre cube  "
     "|it|Coulomb per millimetro cubo  |es|Culombios por milímetro cúbico"},
    {1224, "C/cm³",
     "Coulomb per cubic centimeter  |de|Coulomb pro Kubikzentimeter  |fr|Coulombs par centimètre cube  "
     "|it|Coulomb per centimetro cubo  |es|Culombios por centímetro cúbico"},
    {1225, "kC/m³",
     "Kilocoulomb per cubic meter  |de|Kilocoulomb pro Kubikmeter  |fr|Kilocoulombs par mètre cube  "
     "|it|Chilocoulomb per metro cubo  |es|Kiloculombios por metro cúbico"},
    {1226, "mC/m³",
     "Millicoulomb per cubic meter  |de|Millicoulomb pro Kubikmeter  |fr|Millicoulombs par mètre cube  "
     "|it|Millicoulomb per metro cubo  |es|Miliculombios por metro cúbico"},
    {1227, "µC/m³",
     "Microcoulomb per cubic meter  |de|Mikrocoulomb pro Kubikmeter  |fr|Microcoulombs par mètre cube  "
     "|it|Microcoulomb per metro cubo  |es|Microculombios por metro cúbico"},
    {1228, "C/m²",
     "Coulomb per square meter  |de|Coulomb pro Quadratmeter  |fr|Coulombs par mètre carré  "
     "|it|Coulomb per metro quadrato  |es|Culombios por metro cuadrado"},
    {1229, "C/mm²",
     "Coulomb per square millimeter  |de|Coulomb pro Quadratmillimeter  |fr|Coulombs par millimètre carré  "
     "|it|Coulomb per millimetro quadrato  |es|Culombios por milímetro cuadrado"},
    {1230, "C/cm²",
     "Coulomb per square centimeter  |de|Coulomb pro Quadratzentimeter  |fr|Coulombs par centimètre carré  "
     "|it|Coulomb per centimetro quadrato  |es|Culombios por centímetro cuadrado"},
    {1231, "kC/m²",
     "Kilocoulomb per square meter  |de|Kilocoulomb pro Quadratmeter  |fr|Kilocoulombs par mètre carré  "
     "|it|Chilocoulomb per metro quadrato  |es|Kiloculombios por metro cuadrado"},
    {1232, "mC/m²",
     "Millicoulomb per square meter  |de|Millicoulomb pro Quadratmeter  |fr|Millicoulombs par mètre carré  "
     "|it|Millicoulomb per metro quadrato  |es|Miliculombios por metro cuadrado"},
    {1233, "µC/m²",
     "Microcoulomb per square meter  |de|Mikrocoulomb pro Quadratmeter  |fr|Microcoulombs par mètre carré  "
     "|it|Microcoulomb per metro quadrato  |es|Microculombios por metro cuadrado"},

    // electric field, voltage, capacitance, current density
    {1234, "V/m", "Volt per meter  |de|Volt pro Meter  |fr|Volts par mètre  |it|Volt per metro  |es|Voltios por metro"},
    {1235, "MV/m",
     "Megavolt per meter  |de|Megavolt pro Meter  |fr|Mégavolts par mètre  |it|Megavolt per metro  "
     "|es|Megavoltios por metro"},
    {1236, "KV/m",
     "Kilovolt per meter  |de|Kilovolt pro Meter  |fr|Kilovolts par mètre  |it|Chilovolt per metro  "
     "|es|Kilovoltios por metro"},
    {1237, "V/cm",
     "Volt per centimeter  |de|Volt pro Zentimeter  |fr|Volts par centimètre  |it|Volt per centimetro  "
     "|es|Voltios por centímetro"},
    {1238, "mV/m",
     "Millivolt per meter  |de|Millivolt pro Meter  |fr|Millivolts par mètre  |it|Millivolt per metro  "
     "|es|Milivoltios por metro"},
    {1239, "µV/m",
     "Microvolt per meter  |de|Mikrovolt pro Meter  |fr|Microvolts par mètre  |it|Microvolt per metro  "
     "|es|Microvoltios por metro"},
    {1240, "V",
     "Volt; 1 V = 1 W/A  |de|Volt; 1 V = 1 W/A  |fr|Volt ; 1 V = 1 W/A  |it|Volt; 1 V = 1 W/A  "
     "|es|Voltio; 1 V = 1 W/A"},
    {1241, "MV", "Megavolt  |de|Megavolt  |fr|Mégavolt  |it|Megavolt  |es|Megavoltio"},
    {1242, "KV", "Kilovolt  |de|Kilovolt  |fr|Kilovolt  |it|Chilovolt  |es|Kilovoltio"},
    {1243, "mV", "Millivolt"},
    {1244, "µV", "Microvolt"},
    {1245, "F", "Farad; 1 F = 1 C/V"},
    {1246, "mF", "Millifarad"},
    {1247, "µF", "Microfarad"},
    {1248, "nF", "Nanofarad"},
    {1249, "pF", "Picofarad"},
    {1250, "F/m",
     "Farad per meter  |de|Farad pro Meter  |fr|Farads par mètre  |it|Farad per metro  |es|Faradios por metro"},
    {1251, "µF/m",
     "Microfarad per meter  |de|Mikrofarad pro Meter  |fr|Microfarads par mètre  |it|Microfarad per metro  "
     "|es|Microfaradios por metro"},
    {1252, "nF/m",
     "Nanofarad per meter  |de|Nanofarad pro Meter  |fr|Nanofarads par mètre  |it|Nanofarad per metro  "
     "|es|Nanofaradios por metro"},
    {1253, "pF/m",
     "Picofarad per meter  |de|Picofarad pro Meter  |fr|Picofarads par mètre  |it|Picofarad per metro  "
     "|es|Picofaradios por metro"},
    {1254, "C-m", "Coulomb meter  |de|Coulombmeter  |fr|Coulomb-mètre  |it|Coulomb metro  |es|Culombio metro"},
    {1255, "A/m²",
     "Ampere per square meter  |de|Ampere pro Quadratmeter  |fr|Ampères par mètre carré  "
     "|it|Ampere per metro quadrato  |es|Amperios por metro cuadrado"},
    {1256, "MA/m²",
     "Megaampere per square meter  |de|Megaampere pro Quadratmeter  |fr|Mégaampères par mètre carré  "
     "|it|Megaampere per metro quadrato  |es|Megaamperios por metro cuadrado"},
    {1257, "A/cm²",
     "Ampere per square centimeter  |de|Ampere pro Quadratzentimeter  |fr|Ampères par centimètre carré  "
     "|it|Ampere per centimetro quadrato  |es|Amperios por centímetro cuadrado"},
    {1258, "kA/m²",
     "Kiloampere per square meter  |de|Kiloampere pro Quadratmeter  |fr|Kiloampères par mètre carré  "
     "|it|Chiloampere per metro quadrato  |es|Kiloamperios por metro cuadrado"},
    {1259, "A/m",
     "Ampere per meter  |de|Ampere pro Meter  |fr|Ampères par mètre  |it|Ampere per metro  |es|Amperios por metro"},
    {1260, "KA/m",
     "Kiloampere per meter  |de|Kiloampere pro Meter  |fr|Kiloampères par mètre  |it|Chiloampere per metro  "
     "|es|Kiloamperios por metro"},
    {1261, "A/cm",
     "Ampere per centimeter  |de|Ampere pro Zentimeter  |fr|Ampères par centimètre  |it|Ampere per centimetro  "
     "|es|Amperios por centímetro"},

    // magnetism
    {1262, "T", "Tesla; 1 T = 1 Wb/m²  |fr|Tesla ; 1 T = 1 Wb/m²  |it|Tesla; 1 T = 1 Wb/m²  |es|Tesla; 1 T = 1 Wb/m²"},
    {1263, "mT", "Millitesla  |fr|Millitesla  |it|Millitesla  |es|Militesla"},
    {1264, "µT", "Microtesla  |fr|Microtesla  |it|Microtesla  |es|Microtesla"},
    {1265, "nT", "Nanotesla  |fr|Nanotesla  |it|Nanotesla  |es|Nanotesla"},
    {1266, "Wb", "Weber; 1 Wb = 1 Vs  |fr|Weber ; 1 Wb = 1 Vs  |it|Weber; 1 Wb = 1 Vs  |es|Weber; 1 Wb = 1 Vs"},
    {1267, "mWb", "Milliweber  |fr|Milliweber  |it|Milliweber  |es|Miliweber"},
    {1268, "Wb/m",
     "Weber per meter  |de|Weber pro Meter  |fr|Webers par mètre  |it|Weber per metro  |es|Webers por metro"},
    {1269, "KWb/m",
     "Kiloweber per meter  |de|Kiloweber pro Meter  |fr|Kilowebers par mètre  |it|Chiloweber per metro  "
     "|es|Kilowebers por metro"},
    {1270, "H", "Henry; 1 H = 1 Wb/A  |fr|Henry ; 1 H = 1 Wb/A  |it|Henry; 1 H = 1 Wb/A  |es|Henrio; 1 H = 1 Wb/A"},
    {1271, "mH", "Millihenry  |de|Millihenry  |fr|Millihenry  |it|Millihenry  |es|Milihenrio"},
    {1272, "µH", "Microhenry  |fr|Microhenry  |it|Microhenry  |es|Microhenrio"},
    {1273, "nH", "Nanohenry  |fr|Nanohenry  |it|Nanohenry  |es|Nanohenrio"},
    {1274, "pH", "Picohenry  |fr|Picohenry  |it|Picohenry  |es|Picohenry"},
    {1275, "H/m",
     "Henry per meter  |de|Henry pro Meter  |fr|Henrys par mètre  |it|Henry per metro  |es|Henrios por metro"},
    {1276, "µH/m",
     "Microhenry per meter  |de|Mikrohenry pro Meter  |fr|Microhenrys par mètre  |it|Microhenry per metro  "
     "|es|Microhenrios por metro"},
    {1277, "nH/m",
     "Nanohenry per meter  |de|Nanohenry pro Meter  |fr|Nanohenrys par mètre  |it|Nanohenry per metro  "
     "|es|Nanohenrios por metro"},
    {1278, "Am²",
     "Ampere square meter  |de|Amperequadratmeter  |fr|Ampère-mètre carré  |it|Ampere metro quadrato  "
     "|es|Amperio metro cuadrado"},
    {1279, "Nm²/A",
     "Newton square meter per ampere  |de|Newton-Quadratmeter pro Ampere  |fr|Newtons mètres carrés par ampère  "
     "|it|Newton metro quadrato per ampere  |es|Newton metro cuadrado por amperio"},
    {1280, "Wb-m", "Weber meter  |de|Webermeter  |fr|Weber-mètre  |it|Weber metro  |es|Weber metro"},

    // resistance, conductance
    {1281, "Ohm",
     "Ohm; 1 Ohm = 1 V/A  |de|Ohm; 1 Ohm = 1 V/A  |fr|Ohm ; 1 Ohm = 1 V/A  |it|Ohm; 1 Ohm = 1 V/A  "
     "|es|Ohmio; 1 Ohm = 1 V/A"},
    {1282, "GOhm", "Gigaohm  |de|Gigaohm  |fr|Gigaohm  |it|Gigaohm  |es|Gigaohmio"},
    {1283, "MOhm", "Megaohm  |de|Megaohm  |fr|Mégaohm  |it|Megaohm  |es|Megaohmio"},
    {1284, "kOhm", "Kiloohm  |de|Kiloohm  |fr|Kiloohm  |it|Chiloohm  |es|Kiloohmio"},
    {1285, "mOhm", "Milliohm  |de|Milliohm  |fr|Milliohm  |it|Milliohm  |es|Miliohmio"},
    {1286, "µOhm", "Microohm  |de|Mikroohm  |fr|Microohm  |it|Microohm  |es|Microohmio"},
    {1287, "S", "Siemens; 1 S = 1/Ohm  |fr|Siemens ; 1 S = 1/Ohm  |it|Siemens; 1 S = 1/Ohm  |es|Siemens; 1 S = 1/Ohm"},
    {1288, "kS", "Kilosiemens  |de|Kilosiemens  |fr|Kilosiemens  |it|Chilosiemens  |es|Kilosiemens"},
    {1289, "mS", "Millisiemens  |de|Millisiemens  |fr|Millisiemens  |it|Millisiemens  |es|Milisiemens"},
    {1290, "µS", "Microsiemens  |fr|Microsiemens  |it|Microsiemens  |es|Microsiemens"},
    {1291, "Ohm-m", "Ohm meter  |de|Ohmmeter  |fr|Ohm-mètre  |it|Ohm metro  |es|Ohmio metro"},
    {1292, "GOhm-m", "Gigaohm meter  |de|Gigaohmmeter  |fr|Gigaohm-mètre  |it|Gigaohm metro  |es|Gigaohmio metro"},
    {1293, "MOhm-m", "Megaohm meter  |de|Megaohmmeter  |fr|Mégaohm-mètre  |it|Megaohm metro  |es|Megaohmio metro"},
    {1294, "kOhm-m", "Kiloohm meter  |de|Kiloohmmeter  |fr|Kiloohm-mètre  |it|Chiloohm metro  |es|Kiloohmio metro"},
    {1295, "Ohm-cm", "Ohm centimeter  |de|Ohmzentimeter  |fr|Ohm-centimètre  |it|Ohm centimetro  |es|Ohmio centímetro"},
    {1296, "mOhm-m", "Milliohm meter  |de|Milliohmmeter  |fr|Milliohm-mètre  |it|Milliohm metro  |es|Miliohmio metro"},
    {1297, "µOhm m", "Microohm meter  |de|Mikroohmmeter  |fr|Microohm-mètre  |it|Microohm metro  |es|Microohmio metro"},
    {1298, "nOhm m", "Nanoohm meter  |de|Nanoohmmeter  |fr|Nanoohm-mètre  |it|Nanoohm metro  |es|Nanoohmio metro"},
    {1299, "S/m",
     "Siemens per meter  |de|Siemens pro Meter  |fr|Siemens par mètre  |it|Siemens per metro  |es|Siemens por metro"},
    {1300, "MS/m",
     "Megasiemens per meter  |de|Megasiemens pro Meter  |fr|Mégasiemens par mètre  |it|Megasiemens per metro  "
     "|es|Megasiemens por metro"},
    {1301, "kS/m",
     "Kilosiemens per meter  |de|Kilosiemens pro Meter  |fr|Kilosiemens par mètre  |it|Chilosiemens per metro  "
     "|es|Kilosiemens por metro"},
    {1302, "mS/cm",
     "Millisiemens per centimeter  |de|Millisiemens pro Zentimeter  |fr|Millisiemens par centimètre  "
     "|it|Millisiemens per centimetro  |es|Milisiemens por centímetro"},
    {1303, "mS/mm",
     "Millisiemens per millimeter  |de|Millisiemens pro Millimeter  |fr|Millisiemens par millimètre  "
     "|it|Millisiemens per millimetro  |es|Milisiemens por milímetro"},
    {1304, "1/H", "Per henry  |de|Pro Henry  |fr|Par henry  |it|Per henry  |es|Por henrio"},

    // radiation, light
    {1305, "sr", "Steradian; SI  |fr|Stéradian ; SI  |it|Steradiante; SI  |es|Estereorradián; SI"},
    {1306, "W/sr",
     "Watt per steradian  |de|Watt pro Steradiant  |fr|Watts par stéradian  |it|Watt per steradiante  "
     "|es|Vatios por estereorradián"},
    {1307, "W/(sr-m²)",
     "Watt per steradian square meter  |de|Watt pro Steradiant Quadratmeter  |fr|Watts par stéradian mètre carré  "
     "|it|Watt per steradiante metro quadrato  |es|Vatios por estereorradián metro cuadrado"},
    {1308, "W/(m²)",
     "Watt per square meter (radiation)  |de|Watt pro Quadratmeter (Strahlung)  "
     "|fr|Watts par mètre carré (rayonnement)  |it|Watt per metro quadrato (radiazione)  "
     "|es|Vatios por metro cuadrado (radiación)"},
    {1309, "lm", "Lumen  |fr|Lumen  |it|Lumen  |es|Lumen"},
    {1310, "lm-s", "Lumen second  |de|Lumensekunde  |fr|Lumen-seconde  |it|Lumen secondo  |es|Lumen segundo"},
    {1311, "lm-h", "Lumen hour  |de|Lumenstunde  |fr|Lumen-heure  |it|Lumen ora  |es|Lumen hora"},
    {1312, "lm/m²",
     "Lumen per square meter  |de|Lumen pro Quadratmeter  |fr|Lumens par mètre carré  |it|Lumen per metro quadrato  "
     "|es|Lúmenes por metro cuadrado"},
    {1313, "lm/W",
     "Lumen per watt  |de|Lumen pro Watt  |fr|Lumens par watt  |it|Lumen per watt  |es|Lúmenes por vatio"},
    {1314, "lx", "Lux  |fr|Lux  |it|Lux  |es|Lux"},
    {1315, "lx-s", "Lux second  |de|Luxsekunde  |fr|Lux-seconde  |it|Lux secondo  |es|Lux segundo"},
    {1316, "cd", "Candela  |fr|Candela  |it|Candela  |es|Candela"},
    {1317, "cd/m²",
     "Candela per square meter  |de|Candela pro Quadratmeter  |fr|Candelas par mètre carré  "
     "|it|Candele per metro quadrato  |es|Candelas por metro cuadrado"},

    // mass flow
    {1318, "g/s",
     "Gram per second  |de|Gramm pro Sekunde  |fr|Grammes par seconde  |it|Grammi al secondo  |es|Gramos por segundo"},
    {1319, "g/min",
     "Gram per minute  |de|Gramm pro Minute  |fr|Grammes par minute  |it|Grammi al minuto  |es|Gramos por minuto"},
    {1320, "g/h",
     "Gram per hour  |de|Gramm pro Stunde  |fr|Grammes par heure  |it|Grammi all'ora  |es|Gramos por hora"},
    {1321, "g/d", "Gram per day  |de|Gramm pro Tag  |fr|Grammes par jour  |it|Grammi al giorno  |es|Gramos por día"},
    {1322, "kg/s",
     "Kilogram per second  |de|Kilogramm pro Sekunde  |fr|Kilogrammes par seconde  |it|Chilogrammi al secondo  "
     "|es|Kilogramos por segundo"},
    {1323, "kg/min",
     "Kilogram per minute  |de|Kilogramm pro Minute  |fr|Kilogrammes par minute  |it|Chilogrammi al minuto  "
     "|es|Kilogramos por minuto"},
    {1324, "kg/h",
     "Kilogram per hour  |de|Kilogramm pro Stunde  |fr|Kilogrammes par heure  |it|Chilogrammi all'ora  "
     "|es|Kilogramos por hora"},
    {1325, "kg/d",
     "Kilogram per day  |de|Kilogramm pro Tag  |fr|Kilogrammes par jour  |it|Chilogrammi al giorno  "
     "|es|Kilogramos por día"},
    {1326, "t/s",
     "Metric ton per second  |de|Tonnen pro Sekunde  |fr|Tonnes par seconde  |it|Tonnellate al secondo  "
     "|es|Toneladas métricas por segundo"},
    {1327, "t/min",
     "Metric ton per minute; 1 t = 1000 kg  |de|Tonnen pro Minute; 1 t = 1000 kg  "
     "|fr|Tonnes par minute ; 1 t = 1000 kg  |it|Tonnellate al minuto; 1 t = 1000 kg  "
     "|es|Toneladas métricas por minuto; 1 t = 1000 kg"},
    {1328, "t/h",
     "Metric ton per hour; 1 t = 1000 kg  |de|Tonnen pro Stunde; 1 t = 1000 kg  "
     "|fr|Tonnes par heure ; 1 t = 1000 kg  |it|Tonnellate all'ora; 1 t = 1000 kg  "
     "|es|Toneladas métricas por hora; 1 t = 1000 kg"},
    {1329, "t/d",
     "Metric ton per day  |de|Tonnen pro Tag  |fr|Tonnes par jour  |it|Tonnellate al giorno  "
     "|es|Toneladas métricas por día"},
    {1330, "lb/s",
     "Pound per second  |de|Pfund pro Sekunde  |fr|Livres par seconde  |it|Libbre al secondo  |es|Libras por segundo"},
    {1331, "lb/min",
     "Pound per minute  |de|Pfund pro Minute  |fr|Livres par minute  |it|Libbre al minuto  |es|Libras por minuto"},
    {1332, "lb/h",
     "Pound per hour  |de|Pfund pro Stunde  |fr|Livres par heure  |it|Libbre all'ora  |es|Libras por hora"},
    {1333, "lb/d", "Pound per day  |de|Pfund pro Tag  |fr|Livres par jour  |it|Libbre al giorno  |es|Libras por día"},
    {1334, "STon/s",
     "Short ton per second  |de|Short Tons pro Sekunde  |fr|Tonnes courtes par seconde  "
     "|it|Tonnellate corte al secondo  |es|Toneladas cortas por segundo"},
    {1335, "STon/min",
     "Short ton per minute  |de|Short Tons pro Minute  |fr|Tonnes courtes par minute  "
     "|it|Tonnellate corte al minuto  |es|Toneladas cortas por minuto"},
    {1336, "STon/h",
     "Short ton per hour  |de|Short Tons pro Stunde  |fr|Tonnes courtes par heure  |it|Tonnellate corte all'ora  "
     "|es|Toneladas cortas por hora"},
    {1337, "STon/d",
     "Short ton per day  |de|Short Tons pro Tag  |fr|Tonnes courtes par jour  |it|Tonnellate corte al giorno  "
     "|es|Toneladas cortas por día"},
    {1338, "LTon/s",
     "Long ton per second  |de|Long Tons pro Sekunde  |fr|Tonnes longues par seconde  "
     "|it|Tonnellate lunghe al secondo  |es|Toneladas largas por segundo"},
    {1339, "LTon/min",
     "Long ton per minute  |de|Long Tons pro Minute  |fr|Tonnes longues par minute  |it|Tonnellate lunghe al minuto  "
     "|es|Toneladas largas por minuto"},
    {1340, "LTon/h",
     "Long ton per hour  |de|Long Tons pro Stunde  |fr|Tonnes longues par heure  |it|Tonnellate lunghe all'ora  "
     "|es|Toneladas largas por hora"},
    {1341, "LTon/d",
     "Long ton per day  |de|Long Tons pro Tag  |fr|Tonnes longues par jour  |it|Tonnellate lunghe al giorno  "
     "|es|Toneladas largas por día"},

    // percentages
    {1342, "%", "Percent  |de|Prozent  |fr|Pourcent  |it|Percento  |es|Por ciento"},
    {1343, "% sol/wt",
     "Percent solids per weight  |de|Prozent Feststoff nach Gewicht  |fr|Pourcentage de solides en poids  "
     "|it|Percentuale di solidi in peso  |es|Porcentaje de sólidos en peso"},
    {1344, "% sol/vol",
     "Percent solids per volume  |de|Prozent Feststoff nach Volumen  |fr|Pourcentage de solides en volume  "
     "|it|Percentuale di solidi in volume  |es|Porcentaje de sólidos en volumen"},
    {1345, "% stm qual",
     "Percent steam quality  |de|Prozent Dampfqualität  |fr|Pourcentage de qualité de vapeur  "
     "|it|Percentuale di qualità del vapore  |es|Porcentaje de calidad del vapor"},
    {1346, "% plato",
     "Percent plato  |de|Prozent Plato  |fr|Pourcentage Plato  |it|Percentuale Plato  |es|Porcentaje Plato"},

    // volume flow
    {1347, "m³/s",
     "Cubic meter per second  |de|Kubikmeter pro Sekunde  |fr|Mètres cubes par seconde  |it|Metri cubi al secondo  "
     "|es|Metros cúbicos por segundo"},
    {1348, "m³/min",
     "Cubic meter per minute  |de|Kubikmeter pro Minute  |fr|Mètres cubes par minute  |it|Metri cubi al minuto  "
     "|es|Metros cúbicos por minuto"},
    {1349, "m³/h",
     "Cubic meter per hour  |de|Kubikmeter pro Stunde  |fr|Mètres cubes par heure  |it|Metri cubi all'ora  "
     "|es|Metros cúbicos por hora"},
    {1350, "m³/d",
     "Cubic meter per day  |de|Kubikmeter pro Tag  |fr|Mètres cubes par jour  |it|Metri cubi al giorno  "
     "|es|Metros cúbicos por día"},
    {1351, "l/s",
     "Liter per second  |de|Liter pro Sekunde  |fr|Litres par seconde  |it|Litri al secondo  |es|Litros por segundo"},
    {1352, "l/min",
     "Liter per minute  |de|Liter pro Minute  |fr|Litres par minute  |it|Litri al minuto  |es|Litros por minuto"},
    {1353, "l/h", "Liter per hour  |de|Liter pro Stunde  |fr|Litres par heure  |it|Litri all'ora  |es|Litros por hora"},
    {1354, "l/d", "Liter per day  |de|Liter pro Tag  |fr|Litres par jour  |it|Litri al giorno  |es|Litros por día"},
    {1355, "Ml/d",
     "Megaliter per day  |de|Megaliter pro Tag  |fr|Mégalitres par jour  |it|Megalitri al giorno  "
     "|es|Megalitros por día"},
    {1356, "CFS",
     "Cubic feet per second   |de|Kubikfuß pro Sekunde  |fr|Pieds cubes par seconde  |it|Piedi cubi al secondo  "
     "|es|Pies cúbicos por segundo"},
    {1357, "CFM",
     "Cubic feet per minute  |de|Kubikfuß pro Minute  |fr|Pieds cubes par minute  |it|Piedi cubi al minuto  "
     "|es|Pies cúbicos por minuto"},
    {1358, "CFH",
     "Cubic feet per hour  |de|Kubikfuß pro Stunde  |fr|Pieds cubes par heure  |it|Piedi cubi all'ora  "
     "|es|Pies cúbicos por hora"},
    {1359, "ft³/d",
     "Cubic feet per day  |de|Kubikfuß pro Tag  |fr|Pieds cubes par jour  |it|Piedi cubi al giorno  "
     "|es|Pies cúbicos por día"},
    {1360, "SCFM",
     "Standard cubic feet per minute   |de|Norm-Kubikfuß pro Minute  |fr|Pieds cubes standard par minute  "
     "|it|Piedi cubi standard al minuto  |es|Pies cúbicos estándar por minuto"},
    {1361, "SCFH",
     "Standard cubic feet per hour  |de|Norm-Kubikfuß pro Stunde  |fr|Pieds cubes standard par heure  "
     "|it|Piedi cubi standard all'ora  |es|Pies cúbicos estándar por hora"},
    {1362, "gal/s",
     "US gallon per second  |de|US-Gallonen pro Sekunde  |fr|Gallons US par seconde  |it|Galloni USA al secondo  "
     "|es|Galones US por segundo"},
    {1363, "GPM",
     "US gallon per minute  |de|US-Gallonen pro Minute  |fr|Gallons US par minute  |it|Galloni USA al minuto  "
     "|es|Galones US por minuto"},
    {1364, "gal/h",
     "US gallon per hour  |de|US-Gallonen pro Stunde  |fr|Gallons US par heure  |it|Galloni USA all'ora  "
     "|es|Galones US por hora"},
    {1365, "gal/d",
     "US gallon per day  |de|US-Gallonen pro Tag  |fr|Gallons US par jour  |it|Galloni USA al giorno  "
     "|es|Galones US por día"},
    {1366, "Mgal/d",
     "Mega US gallon per day  |de|Mega-US-Gallonen pro Tag  |fr|Mégagallons US par jour  "
     "|it|Megagalloni USA al giorno  |es|Megagalones US por día"},
    {1367, "ImpGal/s",
     "Imperial gallon per second  |de|Imperial-Gallonen pro Sekunde  |fr|Gallons impériaux par seconde  "
     "|it|Galloni imperiali al secondo  |es|Galones imperiales por segundo"},
    {1368, "ImpGal/min",
     "Imperial gallon per minute  |de|Imperial-Gallonen pro Minute  |fr|Gallons impériaux par minute  "
     "|it|Galloni imperiali al minuto  |es|Galones imperiales por minuto"},
    {1369, "ImpGal/h",
     "Imperial gallon per hour  |de|Imperial-Gallonen pro Stunde  |fr|Gallons impériaux par heure  "
     "|it|Galloni imperiali all'ora  |es|Galones imperiales por hora"},
    {1370, "ImpGal/d",
     "Imperial gallon per day  |de|Imperial-Gallonen pro Tag  |fr|Gallons impériaux par jour  "
     "|it|Galloni imperiali al giorno  |es|Galones imperiales por día"},
    {1371, "bbl/s",
     "Barrel per second  |de|Barrel pro Sekunde  |fr|Barils par seconde  |it|Barili al secondo  "
     "|es|Barriles por segundo"},
    {1372, "bbl/min",
     "Barrel per minute  |de|Barrel pro Minute  |fr|Barils par minute  |it|Barili al minuto  |es|Barriles por minuto"},
    {1373, "bbl/h",
     "Barrel per hour  |de|Barrel pro Stunde  |fr|Barils par heure  |it|Barili all'ora  |es|Barriles por hora"},
    {1374, "bbl/d",
     "Barrel per day  |de|Barrel pro Tag  |fr|Barils par jour  |it|Barili al giorno  |es|Barriles por día"},

    // irradiance, acoustic impedance, level
    {1375, "W/m²",
     "Watt per square meter  |de|Watt pro Quadratmeter  |fr|Watts par mètre carré  |it|Watt per metro quadrato  "
     "|es|Vatios por metro cuadrado"},
    {1376, "mW/m²",
     "Milliwatt per square meter  |de|Milliwatt pro Quadratmeter  |fr|Milliwatts par mètre carré  "
     "|it|Milliwatt per metro quadrato  |es|Milivatios por metro cuadrado"},
    {1377, "µW/m²",
     "Microwatt per square meter  |de|Mikrowatt pro Quadratmeter  |fr|Microwatts par mètre carré  "
     "|it|Microwatt per metro quadrato  |es|Microvatios por metro cuadrado"},
    {1378, "pW/m²",
     "Picowatt per square meter  |de|Picowatt pro Quadratmeter  |fr|Picowatts par mètre carré  "
     "|it|Picowatt per metro quadrato  |es|Picovatios por metro cuadrado"},
    {1379, "Pa-s/m³",
     "Pascal second per cubic meter  |de|Pascalsekunden pro Kubikmeter  |fr|Pascals-secondes par mètre cube  "
     "|it|Pascal secondo per metro cubo  |es|Pascal segundo por metro cúbico"},
    {1380, "N-s/m",
     "Newton second per meter  |de|Newtonsekunden pro Meter  |fr|Newtons-secondes par mètre  "
     "|it|Newton secondo per metro  |es|Newton segundo por metro"},
    {1381, "Pa-s/m",
     "Pascal second per meter  |de|Pascalsekunden pro Meter  |fr|Pascals-secondes par mètre  "
     "|it|Pascal secondo per metro  |es|Pascal segundo por metro"},
    {1382, "B", "Bel  |de|Bel  |fr|Bel  |it|Bel  |es|Belio"},
    {1383, "dB", "Decibel  |de|Dezibel  |fr|Décibel  |it|Decibel  |es|Decibelio"},

    // amount of substance
    {1384, "mol", "Mole  |de|Mol  |fr|Mole  |it|Mole  |es|Mol"},
    {1385, "kmol", "Kilomole  |de|Kilomol  |fr|Kilomole  |it|Chilomole  |es|Kilomol"},
    {1386, "mmol", "Millimole  |de|Millimol  |fr|Millimole  |it|Millimole  |es|Milimol"},
    {1387, "µmol", "Micromole  |de|Mikromol  |fr|Micromole  |it|Micromole  |es|Micromol"},
    {1388, "kg/mol",
     "Kilogram per mole  |de|Kilogramm pro Mol  |fr|Kilogrammes par mole  |it|Chilogrammi per mole  "
     "|es|Kilogramos por mol"},
    {1389, "g/mol", "Gram per mole  |de|Gramm pro Mol  |fr|Grammes par mole  |it|Grammi per mole  |es|Gramos por mol"},
    {1390, "m³/mol",
     "Cubic meter per mole  |de|Kubikmeter pro Mol  |fr|Mètres cubes par mole  |it|Metri cubi per mole  "
     "|es|Metros cúbicos por mol"},
    {1391, "dm³/mol",
     "Cubic decimeter per mole  |de|Kubikdezimeter pro Mol  |fr|Décimètres cubes par mole  "
     "|it|Decimetri cubi per mole  |es|Decímetros cúbicos por mol"},
    {1392, "cm³/mol",
     "Cubic centimeter per mole  |de|Kubikzentimeter pro Mol  |fr|Centimètres cubes par mole  "
     "|it|Centimetri cubi per mole  |es|Centímetros cúbicos por mol"},
    {1393, "L/mol", "Liter per mole  |de|Liter pro Mol  |fr|Litres par mole  |it|Litri per mole  |es|Litros por mol"},
    {1394, "J/mol", "Joule per mole  |de|Joule pro Mol  |fr|Joules par mole  |it|Joule per mole  |es|Julios por mol"},
    {1395, "kJ/mol",
     "Kilojoule per mole  |de|Kilojoule pro Mol  |fr|Kilojoules par mole  |it|Chilojoule per mole  "
     "|es|Kilojulios por mol"},
    {1396, "J/(mol-K)",
     "Joule per mole kelvin  |de|Joule pro Mol Kelvin  |fr|Joules par mole kelvin  |it|Joule per mole kelvin  "
     "|es|Julios por mol kelvin"},
    {1397, "mol/m³",
     "Mole per cubic meter  |de|Mol pro Kubikmeter  |fr|Moles par mètre cube  |it|Moli per metro cubo  "
     "|es|Moles por metro cúbico"},
    {1398, "mol/dm³",
     "Mole per cubic decimeter  |de|Mol pro Kubikdezimeter  |fr|Moles par décimètre cube  "
     "|it|Moli per decimetro cubo  |es|Moles por decímetro cúbico"},
    {1399, "mol/l", "Mole per liter  |de|Mol pro Liter  |fr|Moles par litre  |it|Moli per litro  |es|Moles por litro"},
    {1400, "mol/kg",
     "Mole per kilogram  |de|Mol pro Kilogramm  |fr|Moles par kilogramme  |it|Moli per chilogrammo  "
     "|es|Moles por kilogramo"},
    {1401, "mmol/kg",
     "Millimole per kilogram  |de|Millimol pro Kilogramm  |fr|Millimoles par kilogramme  "
     "|it|Millimoli per chilogrammo  |es|Milimoles por kilogramo"},

    // radioactivity, dose
    {1402, "Bq", "Becquerel  |fr|Becquerel  |it|Becquerel  |es|Becquerelio"},
    {1403, "MBq", "Megabecquerel  |fr|Mégabecquerel  |it|Megabecquerel  |es|Megabecquerelio"},
    {1404, "kBq", "Kilobecquerel  |de|Kilobecquerel  |fr|Kilobecquerel  |it|Chilobecquerel  |es|Kilobecquerelio"},
    {1405, "Bq/kg",
     "Becquerel per kilogram  |de|Becquerel pro Kilogramm  |fr|Becquerels par kilogramme  "
     "|it|Becquerel per chilogrammo  |es|Becquerelios por kilogramo"},
    {1406, "kBq/kg",
     "Kilobecquerel per kilogram  |de|Kilobecquerel pro Kilogramm  |fr|Kilobecquerels par kilogramme  "
     "|it|Chilobecquerel per chilogrammo  |es|Kilobecquerelios por kilogramo"},
    {1407, "MBq/kg",
     "Megabecquerel per kilogram  |de|Megabecquerel pro Kilogramm  |fr|Mégabecquerels par kilogramme  "
     "|it|Megabecquerel per chilogrammo  |es|Megabecquerelios por kilogramo"},
    {1408, "Gy", "Gray  |fr|Gray  |it|Gray  |es|Gray"},
    {1409, "mGy", "Milligray  |de|Milligray  |fr|Milligray  |it|Milligray  |es|Miligray"},
    {1410, "rad", "Rad  |fr|Rad  |it|Rad  |es|Rad"},
    {1411, "Sv", "Sievert  |fr|Sievert  |it|Sievert  |es|Sievert"},
    {1412, "mSv", "Millisievert  |fr|Millisievert  |it|Millisievert  |es|Milisievert"},
    {1413, "rem", "Rem  |fr|Rem  |it|Rem  |es|Rem"},
    {1414, "C/kg",
     "Coulomb per kilogram  |de|Coulomb pro Kilogramm  |fr|Coulombs par kilogramme  |it|Coulomb per chilogrammo  "
     "|es|Culombios por kilogramo"},
    {1415, "mC/kg",
     "Millicoulomb per kilogram  |de|Millicoulomb pro Kilogramm  |fr|Millicoulombs par kilogramme  "
     "|it|Millicoulomb per chilogrammo  |es|Miliculombios por kilogramo"},
    {1416, "R", "Roentgen  |fr|Röntgen  |it|Röntgen  |es|Roentgen"},
    {1417, "1/J-m³"},
    {1418, "e/V-m³"},

    // charge-related, thermoelectric, concentration, sugar and alcohol content
    {1419, "m³/C",
     "Cubic meter per coulomb  |de|Kubikmeter pro Coulomb  |fr|Mètres cubes par coulomb  |it|Metri cubi per coulomb  "
     "|es|Metros cúbicos por culombio"},
    {1420, "V/K",
     "Volt per kelvin  |de|Volt pro Kelvin  |fr|Volts par kelvin  |it|Volt per kelvin  |es|Voltios por kelvin"},
    {1421, "mV/K",
     "Millivolt per kelvin  |de|Millivolt pro Kelvin  |fr|Millivolts par kelvin  |it|Millivolt per kelvin  "
     "|es|Milivoltios por kelvin"},
    {1422, "pH", "PH-Value  |de|pH-Wert  |fr|Valeur PH  |it|Valore PH  |es|Valor PH"},
    {1423, "ppm", "Parts per million  |fr|Parties par million  |it|Parti per milione  |es|Partes por millón"},
    {1424, "ppb", "Parts per billion  |fr|Parties par milliard  |it|Parti per miliardo  |es|Partes por mil millones"},
    {1425, "ppt", "Parts per thousand  |fr|Parties par millier  |it|Parti per migliaio  |es|Partes por millar"},
    {1426, "degBrix", "Degree Brix  |de|Grad Brix  |fr|Degré Brix  |it|Grado Brix  |es|Grado Brix"},
    {1427, "degBall", "Degree Balling  |de|Grad Balling  |fr|Degré Balling  |it|Grado Balling  |es|Grado Balling"},
    {1428, "proof/vol",
     "Proof per volume  |de|Proof nach Volumen  |fr|Proof en volume  |it|Proof in volume  |es|Proof en volumen"},
    {1429, "proof/mass",
     "Proof per mass  |de|Proof nach Masse  |fr|Proof en masse  |it|Proof in massa  |es|Proof en masa"},

    // density, energy flow
    {1430, "lb/ImpGal",
     "Pound per imperial gallon  |de|Pfund pro Imperial-Gallone  |fr|Livres par gallon impérial  "
     "|it|Libbre per gallone imperiale  |es|Libras por galón imperial"},
    {1431, "kcal/s",
     "Kilocalorie per second  |de|Kilokalorien pro Sekunde  |fr|Kilocalories par seconde  "
     "|it|Chilocalorie al secondo  |es|Kilocalorías por segundo"},
    {1432, "kcal/min",
     "Kilocalorie per minute  |de|Kilokalorien pro Minute  |fr|Kilocalories par minute  |it|Chilocalorie al minuto  "
     "|es|Kilocalorías por minuto"},
    {1433, "kcal/h",
     "Kilocalorie per hour  |de|Kilokalorien pro Stunde  |fr|Kilocalories par heure  |it|Chilocalorie all'ora  "
     "|es|Kilocalorías por hora"},
    {1434, "kcal/d",
     "Kilocalorie per day  |de|Kilokalorien pro Tag  |fr|Kilocalories par jour  |it|Chilocalorie al giorno  "
     "|es|Kilocalorías por día"},
    {1435, "Mcal/s",
     "Megacalorie per second  |de|Megakalorien pro Sekunde  |fr|Mégacalories par seconde  "
     "|it|Megacalorie al secondo  |es|Megacalorías por segundo"},
    {1436, "Mcal/min",
     "Megacalorie per minute  |de|Megakalorien pro Minute  |fr|Mégacalories par minute  |it|Megacalorie al minuto  "
     "|es|Megacalorías por minuto"},
    {1437, "Mcal/d",
     "Megacalorie per day  |de|Megakalorien pro Tag  |fr|Mégacalories par jour  |it|Megacalorie al giorno  "
     "|es|Megacalorías por día"},
    {1438, "kJ/s",
     "Kilojoule per second  |de|Kilojoule pro Sekunde  |fr|Kilojoules par seconde  |it|Chilojoule al secondo  "
     "|es|Kilojulios por segundo"},
    {1439, "kJ/min",
     "Kilojoule per minute  |de|Kilojoule pro Minute  |fr|Kilojoules par minute  |it|Chilojoule al minuto  "
     "|es|Kilojulios por minuto"},
    {1440, "kJ/h",
     "Kilojoule per hour  |de|Kilojoule pro Stunde  |fr|Kilojoules par heure  |it|Chilojoule all'ora  "
     "|es|Kilojulios por hora"},
    {1441, "kJ/d",
     "Kilojoule per day  |de|Kilojoule pro Tag  |fr|Kilojoules par jour  |it|Chilojoule al giorno  "
     "|es|Kilojulios por día"},
    {1442, "MJ/s",
     "Megajoule per second  |de|Megajoule pro Sekunde  |fr|Mégajoules par seconde  |it|Megajoule al secondo  "
     "|es|Megajulios por segundo"},
    {1443, "MJ/min",
     "Megajoule per minute  |de|Megajoule pro Minute  |fr|Mégajoules par minute  |it|Megajoule al minuto  "
     "|es|Megajulios por minuto"},
    {1444, "MJ/d",
     "Megajoule per day  |de|Megajoule pro Tag  |fr|Mégajoules par jour  |it|Megajoule al giorno  "
     "|es|Megajulios por día"},
    {1445, "Btu/s",
     "British thermal unit per second  |de|British Thermal Units pro Sekunde  "
     "|fr|Unités thermiques britanniques par seconde  |it|Unità termiche britanniche al secondo  "
     "|es|Unidades térmicas británicas por segundo"},
    {1446, "Btu/min",
     "British thermal unit per minute  |de|British Thermal Units pro Minute  "
     "|fr|Unités thermiques britanniques par minute  |it|Unità termiche britanniche al minuto  "
     "|es|Unidades térmicas británicas por minuto"},
    {1447, "Btu/day",
     "British thermal unit per day  |de|British Thermal Units pro Tag  |fr|Unités thermiques britanniques par jour  "
     "|it|Unità termiche britanniche al giorno  |es|Unidades térmicas británicas por día"},

    // volume flow with prefixes
    {1448, "µgal/s",
     "Micro US gallon per second  |de|Mikro-US-Gallonen pro Sekunde  |fr|Microgallons US par seconde  "
     "|it|Microgalloni USA al secondo  |es|Microgalones US por segundo"},
    {1449, "mgal/s",
     "Milli US gallon per second  |de|Milli-US-Gallonen pro Sekunde  |fr|Milligallons US par seconde  "
     "|it|Milligalloni USA al secondo  |es|Miligalones US por segundo"},
    {1450, "kgal/s",
     "Kilo US gallon per second  |de|Kilo-US-Gallonen pro Sekunde  |fr|Kilogallons US par seconde  "
     "|it|Chilogalloni USA al secondo  |es|Kilogalones US por segundo"},
    {1451, "Mgal/s",
     "Mega US gallon per second  |de|Mega-US-Gallonen pro Sekunde  |fr|Mégagallons US par seconde  "
     "|it|Megagalloni USA al secondo  |es|Megagalones US por segundo"},
    {1452, "µgal/min",
     "Micro US gallon per minute  |de|Mikro-US-Gallonen pro Minute  |fr|Microgallons US par minute  "
     "|it|Microgalloni USA al minuto  |es|Microgalones US por minuto"},
    {1453, "mgal/min",
     "Milli US gallon per minute  |de|Milli-US-Gallonen pro Minute  |fr|Milligallons US par minute  "
     "|it|Milligalloni USA al minuto  |es|Miligalones US por minuto"},
    {1454, "kgal/min",
     "Kilo US gallon per minute  |de|Kilo-US-Gallonen pro Minute  |fr|Kilogallons US par minute  "
     "|it|Chilogalloni USA al minuto  |es|Kilogalones US por minuto"},
    {1455, "Mgal/min",
     "Mega US gallon per minute  |de|Mega-US-Gallonen pro Minute  |fr|Mégagallons US par minute  "
     "|it|Megagalloni USA al minuto  |es|Megagalones US por minuto"},
    {1456, "µgal/h",
     "Micro US gallon per hour  |de|Mikro-US-Gallonen pro Stunde  |fr|Microgallons US par heure  "
     "|it|Microgalloni USA all'ora  |es|Microgalones US por hora"},
    {1457, "mgal/h",
     "Milli US gallon per hour  |de|Milli-US-Gallonen pro Stunde  |fr|Milligallons US par heure  "
     "|it|Milligalloni USA all'ora  |es|Miligalones US por hora"},
    {1458, "kgal/h",
     "Kilo US gallon per hour  |de|Kilo-US-Gallonen pro Stunde  |fr|Kilogallons US par heure  "
     "|it|Chilogalloni USA all'ora  |es|Kilogalones US por hora"},
    {1459, "Mgal/h",
     "Mega US gallon per hour  |de|Mega-US-Gallonen pro Stunde  |fr|Mégagallons US par heure  "
     "|it|Megagalloni USA all'ora  |es|Megagalones US por hora"},
    {1460, "µgal/d",
     "Micro US gallon per day  |de|Mikro-US-Gallonen pro Tag  |fr|Microgallons US par jour  "
     "|it|Microgalloni USA al giorno  |es|Microgalones US por día"},
    {1461, "mgal/d",
     "Milli US gallon per day  |de|Milli-US-Gallonen pro Tag  |fr|Milligallons US par jour  "
     "|it|Milligalloni USA al giorno  |es|Miligalones US por día"},
    {1462, "kgal/d",
     "Kilo US gallon per day  |de|Kilo-US-Gallonen pro Tag  |fr|Kilogallons US par jour  "
     "|it|Chilogalloni USA al giorno  |es|Kilogalones US por día"},
    {1463, "µImpGal/s",
     "Micro imperial gallon per second  |de|Mikro-Imperial-Gallonen pro Sekunde  "
     "|fr|Microgallons impériaux par seconde  |it|Microgalloni imperiali al secondo  "
     "|es|Microgalones imperiales/segundo"},
    {1464, "mImpGal/s",
     "Milli imperial gallon per second  |fr|Milligallons impériaux par seconde  "
     "|it|Milligalloni imperiali al secondo  |es|Miligalones imperiales/segundo"},
    {1465, "KImpGal/s  |fr|kImpGal/s  |it|kImpGal/s  |es|KImpGal/s",
     "Kilo imperial gallon per second  |fr|Kilogallons impériaux par seconde  |it|Chilogalloni imperiali al secondo  "
     "|es|Kilogalones imperiales/segundo"},
    {1466, "MImpGal/s",
     "Mega imperial gallon per second  |fr|Mégagallons impériaux par seconde  |it|Megagalloni imperiali al secondo  "
     "|es|Megagalones imperiales/segundo"},
    {1467, "µImpGal/min",
     "Micro imperial gallon per minute  |fr|Microgallons impériaux par minute  |it|Microgalloni imperiali al minuto  "
     "|es|Microgalones imperiales/minuto"},
    {1468, "mImpGal/min",
     "Milli imperial gallon per minute  |fr|Milligallons impériaux par minute  |it|Milligalloni imperiali al minuto  "
     "|es|Miligalones imperiales/minuto"},
    {1469, "kImpGal/min",
     "Kilo imperial gallon per minute  |fr|Kilogallons impériaux par minute  |it|Chilogalloni imperiali al minuto  "
     "|es|Kilogalones imperiales/minuto"},
    {1470, "MImpGal/min",
     "Mega imperial gallon per minute  |fr|Mégagallons impériaux par minute  |it|Megagalloni imperiali al minuto  "
     "|es|Megagalones imperiales/minuto"},
    {1471, "µImpGal/h",
     "Micro imperial gallon per hour  |de|Mikro-Imperial-Gallonen pro Stunde  |fr|Microgallons impériaux par heure  "
     "|it|Microgalloni imperiali all'ora  |es|Microgalones imperiales/hora"},
    {1472, "mImpGal/h",
     "Milli imperial gallon per hour  |de|Milli-Imperial-Gallonen pro Stunde  |fr|Milligallons impériaux par heure  "
     "|it|Milligalloni imperiali all'ora  |es|Miligalones imperiales/hora"},
    {1473, "kImpGal/h",
     "Kilo imperial gallon per hour  |fr|Kilogallons impériaux par heure  |it|Chilogalloni imperiali all'ora  "
     "|es|Kilogalones imperiales/hora"},
    {1474, "MImpGal/h",
     "Mega imperial gallon per hour  |fr|Mégagallons impériaux par heure  |it|Megagalloni imperiali all'ora  "
     "|es|Megagalones imperiales/hora"},
    {1475, "µImpGal/d",
     "Micro imperial gallon per day  |fr|Microgallons impériaux par jour  |it|Microgalloni imperiali al giorno  "
     "|es|Microgalones imperiales/día"},
    {1476, "mImpGal/d",
     "Milli imperial gallon per day  |de|Milli-Imperial-Gallonen pro Tag  |fr|Milligallons impériaux par jour  "
     "|it|Milligalloni imperiali al giorno  |es|Miligalones imperiales/día"},
    {1477, "kImpGal/d",
     "Kilo imperial gallon per day  |de|Kilo-Imperial-Gallonen pro Tag  |fr|Kilogallons impériaux par jour  "
     "|it|Chilogalloni imperiali al giorno  |es|Kilogalones imperiales/día"},
    {1478, "MImpGal/d",
     "Mega imperial gallon per day  |fr|Mégagallons impériaux par jour  |it|Megagalloni imperiali al giorno  "
     "|es|Megagalones imperiales/día"},
    {1479, "µbbl/s",
     "Micro barrel per second  |de|Mikrobarrel pro Sekunde  |fr|Microbarils par seconde  |it|Microbarili al secondo  "
     "|es|Microbarriles por segundo"},
    {1480, "mbbl/s",
     "Milli barrel per second  |de|Millibarrel pro Sekunde  |fr|Millibarils par seconde  |it|Millibarili al secondo  "
     "|es|Milibarriles por segundo"},
    {1481, "kbbl/s",
     "Kilo barrel per second  |de|Kilobarrel pro Sekunde  |fr|Kilobarils par seconde  |it|Chilobarili al secondo  "
     "|es|Kilobarriles por segundo"},
    {1482, "Mbbl/s",
     "Mega barrel per second  |de|Megabarrel pro Sekunde  |fr|Mégabarils par seconde  |it|Megabarili al secondo  "
     "|es|Megabarriles por segundo"},
    {1483, "µbbl/min",
     "Micro barrel per minute  |de|Mikrobarrel pro Minute  |fr|Microbarils par minute  |it|Microbarili al minuto  "
     "|es|Microbarriles por minuto"},
    {1484, "mbbl/min",
     "Milli barrel per minute  |de|Millibarrel pro Minute  |fr|Millibarils par minute  |it|Millibarili al minuto  "
     "|es|Milibarriles por minuto"},
    {1485, "kbbl/min",
     "Kilo barrel per minute  |de|Kilobarrel pro Minute  |fr|Kilobarils par minute  |it|Chilobarili al minuto  "
     "|es|Kilobarriles por minuto"},
    {1486, "Mbbl/min",
     "Mega barrel per minute  |de|Megabarrel pro Minute  |fr|Mégabarils par minute  |it|Megabarili al minuto  "
     "|es|Megabarriles por minuto"},
    {1487, "µbbl/h",
     "Micro barrel per hour  |de|Mikrobarrel pro Stunde  |fr|Microbarils par heure  |it|Microbarili all'ora  "
     "|es|Microbarriles por hora"},
    {1488, "mbbl/h",
     "Milli barrel per hour  |de|Millibarrel pro Stunde  |fr|Millibarils par heure  |it|Millibarili all'ora  "
     "|es|Milibarriles por hora"},
    {1489, "kbbl/h",
     "Kilo barrel per hour  |de|Kilobarrel pro Stunde  |fr|Kilobarils par heure  |it|Chilobarili all'ora  "
     "|es|Kilobarriles por hora"},
    {1490, "Mbbl/h",
     "Mega barrel per hour  |de|Megabarrel pro Stunde  |fr|Mégabarils par heure  |it|Megabarili all'ora  "
     "|es|Megabarriles por hora"},
    {1491, "µbbl/d",
     "Micro barrel per day  |de|Mikrobarrel pro Tag  |fr|Microbarils par jour  |it|Microbarili al giorno  "
     "|es|Microbarriles por día"},
    {1492, "mbbl/d",
     "Milli barrel per day  |de|Millibarrel pro Tag  |fr|Millibarils par jour  |it|Millibarili al giorno  "
     "|es|Milibarriles por día"},
    {1493, "kbbl/d",
     "Kilo barrel per day  |de|Kilobarrel pro Tag  |fr|Kilobarils par jour  |it|Chilobarili al giorno  "
     "|es|Kilobarriles por día"},
    {1494, "Mbbl/d",
     "Mega barrel per day  |de|Megabarrel pro Tag  |fr|Mégabarils par jour  |it|Megabarili al giorno  "
     "|es|Megabarriles por día"},
    {1495, "µm³/s",
     "Micro cubic meter per second  |de|Mikro-Kubikmeter pro Sekunde  |fr|Millionièmes de mètre cube par seconde  "
     "|it|Milionesimi di metro cubo al secondo  |es|Millonésimas de metro cúbico por segundo"},
    {1496, "mm³/s",
     "Milli cubic meter per second  |de|Milli-Kubikmeter pro Sekunde  |fr|Millièmes de mètre cube par seconde  "
     "|it|Millesimi di metro cubo al secondo  |es|Milésimas de metro cúbico por segundo"},
    {1497, "km³/s",
     "Kilo cubic meter per second  |de|Kilo-Kubikmeter pro Sekunde  |fr|Milliers de mètres cubes par seconde  "
     "|it|Migliaia di metri cubi al secondo  |es|Miles de metros cúbicos por segundo"},
    {1498, "Mm³/s",
     "Mega cubic meter per second  |de|Mega-Kubikmeter pro Sekunde  |fr|Millions de mètres cubes par seconde  "
     "|it|Milioni di metri cubi al secondo  |es|Millones de metros cúbicos por segundo"},
    {1499, "µm³/min ",
     "Micro cubic meter per minute  |de|Mikro-Kubikmeter pro Minute  |fr|Millionièmes de mètre cube par minute  "
     "|it|Milionesimi di metro cubo al minuto  |es|Millonésimas de metro cúbico por minuto"},
    {1500, "mm³/min",
     "Milli cubic meter per minute  |de|Milli-Kubikmeter pro Minute  |fr|Millièmes de mètre cube par minute  "
     "|it|Millesimi di metro cubo al minuto  |es|Milésimas de metro cúbico por minuto"},
    {1501, "km³/min",
     "Kilo cubic meter per minute  |de|Kilo-Kubikmeter pro Minute  |fr|Milliers de mètres cubes par minute  "
     "|it|Migliaia di metri cubi al minuto  |es|Miles de metros cúbicos por minuto"},
    {1502, "Mm³/min",
     "Mega cubic meter per minute  |de|Mega-Kubikmeter pro Minute  |fr|Millions de mètres cubes par minute  "
     "|it|Milioni di metri cubi al minuto  |es|Millones de metros cúbicos por minuto"},
    {1503, "µm³/h",
     "Micro cubic meter per hour  |de|Mikro-Kubikmeter pro Stunde  |fr|Millionièmes de mètre cube par heure  "
     "|it|Milionesimi di metro cubo all'ora  |es|Millonésimas de metro cúbico por hora"},
    {1504, "mm³/h",
     "Milli cubic meter per hour  |de|Milli-Kubikmeter pro Stunde  |fr|Millièmes de mètre cube par heure  "
     "|it|Millesimi di metro cubo all'ora  |es|Milésimas de metro cúbico por hora"},
    {1505, "km³/h",
     "Kilo cubic meter per hour  |de|Kilo-Kubikmeter pro Stunde  |fr|Milliers de mètres cubes par heure  "
     "|it|Migliaia di metri cubi all'ora  |es|Miles de metros cúbicos por hora"},
    {1506, "Mm³/h",
     "Mega cubic meter per hour  |de|Mega-Kubikmeter pro Stunde  |fr|Millions de mètres cubes par heure  "
     "|it|Milioni di metri cubi all'ora  |es|Millones de metros cúbicos por hora"},
    {1507, "µm³/d",
     "Micro cubic meter per day  |de|Mikro-Kubikmeter pro Tag  |fr|Millionièmes de mètre cube par jour  "
     "|it|Milionesimi di metro cubo al giorno  |es|Millonésimas de metro cúbico por día"},
    {1508, "mm³/d",
     "Milli cubic meter per day  |de|Milli-Kubikmeter pro Tag  |fr|Millièmes de mètre cube par jour  "
     "|it|Millesimi di metro cubo al giorno  |es|Milésimas de metro cúbico por día"},
    {1509, "km³/d",
     "Kilo cubic meter per day  |de|Kilo-Kubikmeter pro Tag  |fr|Milliers de mètres cubes par jour  "
     "|it|Migliaia di metri cubi al giorno  |es|Miles de metros cúbicos por día"},
    {1510, "Mm³/d",
     "Mega cubic meter per day  |de|Mega-Kubikmeter pro Tag  |fr|Millions de mètres cubes par jour  "
     "|it|Milioni di metri cubi al giorno  |es|Millones de metros cúbicos por día"},
    {1511, "cm³/s",
     "Cubic centimeter per second  |de|Kubikzentimeter pro Sekunde  |fr|Centimètres cubes par seconde  "
     "|it|Centimetri cubi al secondo  |es|Centímetros cúbicos por segundo"},
    {1512, "cm³/min",
     "Cubic centimeter per minute  |de|Kubikzentimeter pro Minute  |fr|Centimètres cubes par minute  "
     "|it|Centimetri cubi al minuto  |es|Centímetros cúbicos por minuto"},
    {1513, "cm³/h",
     "Cubic centimeter per hour  |de|Kubikzentimeter pro Stunde  |fr|Centimètres cubes par heure  "
     "|it|Centimetri cubi all'ora  |es|Centímetros cúbicos por hora"},
    {1514, "cm³/d",
     "Cubic centimeter per day  |de|Kubikzentimeter pro Tag  |fr|Centimètres cubes par jour  "
     "|it|Centimetri cubi al giorno  |es|Centímetros cúbicos por día"},

    // specific energy, kiloliter
    {1515, "kcal/kg",
     "Kilocalorie per kilogram  |de|Kilokalorien pro Kilogramm  |fr|Kilocalories par kilogramme  "
     "|it|Chilocalorie per chilogrammo  |es|Kilocalorías por kilogramo"},
    {1516, "Btu/lb",
     "British thermal unit per pound  |de|British Thermal Units pro Pfund  "
     "|fr|Unités thermiques britanniques par livre  |it|Unità termiche britanniche per libbra  "
     "|es|Unidades térmicas británicas por libra"},
    {1517, "kl", "Kiloliter  |de|Kiloliter  |fr|Kilolitre  |it|Chilolitro  |es|Kilolitro"},
    {1518, "kl/min",
     "Kiloliter per minute  |de|Kiloliter pro Minute  |fr|Kilolitres par minute  |it|Chilolitri al minuto  "
     "|es|Kilolitros por minuto"},
    {1519, "kl/h",
     "Kiloliter per hour  |de|Kiloliter pro Stunde  |fr|Kilolitres par heure  |it|Chilolitri all'ora  "
     "|es|Kilolitros por hora"},
    {1520, "kl/d",
     "Kiloliter per day  |de|Kiloliter pro Tag  |fr|Kilolitres par jour  |it|Chilolitri al giorno  "
     "|es|Kilolitros por día"},

    // conductivity, analysis
    {1551, "S/cm",
     "Siemens per centimeter  |de|Siemens pro Zentimeter  |fr|Siemens par centimètre  |it|Siemens per centimetro  "
     "|es|Siemens por centímetro"},
    {1552, "µS/cm",
     "Microsiemens per centimeter  |de|Mikrosiemens pro Zentimeter  |fr|Microsiemens par centimètre  "
     "|it|Microsiemens per centimetro  |es|Microsiemens por centímetro"},
    {1553, "mS/m",
     "Millisiemens per meter  |de|Millisiemens pro Meter  |fr|Millisiemens par mètre  |it|Millisiemens per metro  "
     "|es|Milisiemens por metro"},
    {1554, "µS/m",
     "Microsiemens per meter  |de|Mikrosiemens pro Meter  |fr|Microsiemens par mètre  |it|Microsiemens per metro  "
     "|es|Microsiemens por metro"},
    {1555, "MOHM*cm",
     "Mega Ohm times centimeter  |de|Mega Ohm mal Zentimeter  |fr|Mégaohms par centimètre  |it|Megaohm per centimetri"},
    {1556, "kOHM*cm",
     "Kilo Ohm times centimeter  |de|Kilo Ohm mal Zentimeter  |fr|Kiloohms-centimètres  |it|Chiloohm centimetro"},
    {1557, "Gew%", "Percent by weight  |de|Gewichtsprozent  |fr|Pourcentage en poids  |it|Percentuale in peso"},
    {1558, "mg/l",
     "Milligram per liter  |de|Milligramm pro Liter  |fr|Milligrammes par litre  |it|Milligrammi per litro"},
    {1559, "µg/l",
     "Microgram per liter  |de|Mikrogramm pro Liter  |fr|Microgrammes par litre  |it|Microgrammi per litro"},
    {1560, "%Sät  |de|%Sät  |fr|%Saturation  |it|% Saturazione",
     "Percent saturation  |de|Prozent Sättigung  |fr|Pourcentage de saturation  |it|Saturazione in percentuale"},
    {1561, "vpm"},
    {1562, "%vol", "Percent by volume  |de|Volumenprozent  |fr|Pourcentage en volume  |it|Percentuale in volume"},
    {1563, "ml/min",
     "Milliliter per minute  |de|Milliliter pro Minute  |fr|Millilitres par minute  |it|Millilitri al minuto"},
    {1564, "mg/dm3",
     "Milligram per cubic decimeter  |de|Milligramm pro Kubikdezimeter  |fr|Milligrammes par décimètre cube  "
     "|it|Milligrammi per decimetro cubo"},
    {1565, "mg/l",
     "Milligram per Liter  |de|Milligramm pro Liter  |fr|Milligramme par litre  |it|Milligrammi per litro"},
    {1566, "mg/m³",
     "Milligram per cubic meter  |de|Milligramm pro Kubikmeter  |fr|Milligrammes par mètre cube  "
     "|it|Milligrammi per metro cubo"},

    // codes without a fixed unit
    {1996, pa::kCodeNotUsed.description},
    {1998, pa::kCodeUnknown.description},
    {1999, pa::kCodeSpecial.description},
    {1997, " "},
    {1995, "Out unit text  |de|Benutzerspezifische Einheit  |fr|Unité spécifique à l'utilisateur  "
     "|it|Unità specificata dall'utente  |es|Unidad personalizada"},
};

// The sum of the three runs in the table: 1000 to 1520 gives 521 rows, 1551 to 1566 gives 16, and
// the closing codes 1996, 1998, 1999, 1997 and 1995 give 5, so 521 + 16 + 5 = 542. By index, 1551
// is at 521, 1566 at 536 and 1995 at 541. The nine maker's codes are in a table of their own and
// do not count here. Adding or removing a row means changing this number as well.
inline constexpr std::size_t kUnitCodeCount = 542;
// The array takes its length from its rows, so a row lost or doubled during an edit would
// otherwise compile unnoticed. The check sees only the number of rows: two rows swapped, or one
// code replaced by another, still give 542. Since func1_AI_out_unit offers the whole table in this
// order, such a change would reach the user's list without stopping the build here.
static_assert(std::size(g_unitCodeTable) == kUnitCodeCount);

// The maker's own codes, 1521 to 1529: not in the PA table, symbol only.
inline constexpr Enumerator kMakerUnitCodes[] = {
    {1521, "mH2O"},    {1522, "lb/ft²"},   {1523, "kgf/cm²"},  {1524, "Nm³/h"},     {1525, "dm"},
    {1526, "m³ * 10"}, {1527, "m³ * 100"}, {1528, "ft³ * 10"}, {1529, "ft³ * 100"},
};

// The same for a list written as constants: a code without texts does not
// compile. Code 1997 is the one exception a list may need: where it means
// "None" it carries pa::kCodeNone's text, not this table's blank. (No address
// is compared here: instrumented builds cannot do that at compile time.)
consteval Enumerator unitCode(DDLong code)
{
    // Searches by code and does not compute an index, because the codes jump from 1520 to 1551 and
    // the last five are not in ascending order. The first match wins, so a code entered twice
    // would always give its earlier row. unitCode(1138), for example, passes 138 rows and returns
    // the one at index 138, "mbar". The row is returned by value, so a list holds its own entry,
    // with the texts written only once. The search is linear, but it costs time only while
    // compiling.
    for (const Enumerator& row : g_unitCodeTable)
        if (row.value == code) return row;
    // Reached only when the main table lacks the code. The maker's codes 1521 to 1529 lie in the
    // gap between 1520 and 1551, so no code is in both tables and the order of the two searches
    // does not change any result. unitCode(1523), for example, passes all 542 rows above and then
    // matches the third row here, "kgf/cm²". Keeping these rows apart also keeps them out of the
    // output unit's list, which offers the whole main table; a code moved there would appear in
    // that list and change the row count.
    for (const Enumerator& row : kMakerUnitCodes)
        if (row.value == code) return row;
    // The function is consteval, so each call is evaluated while compiling, and an evaluation that
    // reaches a throw is not a constant expression: the build stops at the list that asked for the
    // code, and no exception can occur at run time. unitCode(1530), for example, matches neither
    // table and ends here. Only absent codes are caught. A mistyped code that exists, such as 1173
    // for 1137, compiles and puts "kJ" in a pressure list, and 1997 compiles with its blank text,
    // which is why kNoUnitList writes its row by hand.
    throw "unit code without texts";
}

// The label of a unit variable.
inline constexpr const char* kUnitLabel = "Unit  |de|Einheit  |fr|Unité  |it|Unità  |es|Unidad";

}  // namespace units
