// The device's local operating matrix as the item texts show it:
//   - matrixLabel, the label of a maker's parameter, prefixed in each language
//     by its matrix position ("V2H0": row 2, column 0) and three blanks;
//   - the maker's diagnostic codes (MatrixErrorCode) and the help text that
//     lists them with their remedies.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "items/common/item_data.h"

namespace items::matrix {

// ---------------------------------------------------------------- labels

// A string literal as a template argument.
template <std::size_t N>
struct LabelText {
    // N counts the closing null, so "V2H0" gives N = 5 and fills V, 2, H, 0 and the null. The
    // array must stay public: a class type is accepted as a template argument only if its data
    // members are public and not mutable.
    char chars[N] = {};
    // The characters are copied because a pointer to a string literal is not allowed as a template
    // argument. Being implicit, the constructor lets a label be written with plain literals, and N
    // is deduced from each of them.
    consteval LabelText(const char (&text)[N]) { std::copy_n(text, N, chars); }  // NOLINT: implicit
    // Length without the closing null: 4 for "V2H0", 0 for "". composeLabel sizes its buffer with
    // it and takes 0 as the sign that there is no German text.
    static constexpr std::size_t length = N - 1;
};

namespace detail {

// "V<digits>H<digits>"; anything else stops the compilation.
template <LabelText Position>
consteval bool validPosition()
{
    // The one cursor of the check. The lambda below holds it by reference, so each step starts
    // where the last one stopped and the order of the tests is the grammar itself.
    std::size_t i = 0;
    // Skips a run of digits and tells whether there was at least one. For "V2H0" the first call
    // moves the cursor from 1 to 2 and the second from 3 to 4; for "VH0" the first call finds none
    // and the position is refused.
    auto digits = [&] {
        const std::size_t start = i;
        while (i < Position.length && Position.chars[i] >= '0' && Position.chars[i] <= '9') ++i;
        return i > start;
    };
    // No length test is needed for the first character: even an empty literal holds its closing
    // null, which is not 'V'. The short circuit matters too, as digits() may run only once the
    // letter has been passed.
    if (Position.chars[i++] != 'V' || !digits()) return false;
    // A position that ends after its row, such as "V2", has the cursor at 2, equal to the length,
    // and is refused here before another character is read.
    if (i >= Position.length || Position.chars[i++] != 'H' || !digits()) return false;
    // Refuses trailing characters: "V2H0x" stops at 4 with a length of 5. Numbers of several
    // digits pass, as in "V12H10", and their size is not compared with the extent of the matrix.
    return i == Position.length;
}

// Both pieces are arrays and not pointers, so that sizeof in composeLabel yields their length.
// Their text can change without a second number to keep in step.
inline constexpr char kSeparator[] = "   ";
// Opens the German part. The two blanks ahead of the mark belong to it, so an English-only label
// ends directly after its text. The diagnostic texts below write the same divider by hand.
inline constexpr char kGermanTag[] = "  |de|";

// Works in two passes: it first adds up the exact length, then writes the pieces in the same
// order. The return type is auto because the array's size, and with it its type, differs with the
// length of the texts.
template <LabelText Position, LabelText English, LabelText German>
consteval auto composeLabel()
{
    // Each label is built through this function, so a malformed position stops the build with this
    // message. The two texts are not checked.
    static_assert(validPosition<Position>(), "a matrix position reads V<row>H<column>");
    // The subtraction drops the closing null of each array, leaving 3 for the separator and 6 for
    // the tag.
    constexpr std::size_t separator = sizeof kSeparator - 1;
    constexpr std::size_t tag = sizeof kGermanTag - 1;
    // For "V2H0" and "Diagnostic Code" this is 4 + 3 + 15 = 22.
    constexpr std::size_t english = Position.length + separator + English.length;
    // With "Diagnose Code" this is 6 + 4 + 3 + 13 = 26. An empty German text brings the whole part
    // to 0, tag and position included, and must do so under the same condition as the appends
    // below.
    constexpr std::size_t german = German.length == 0 ? 0 : tag + Position.length + separator + German.length;
    // The braces fill the array with nulls and the extra element is left unwritten, which ends the
    // string: 22 + 26 + 1 = 49 elements, of which 48 are written. Readers get a bare const char*,
    // so they depend on that last null.
    std::array<char, english + german + 1> label{};
    char* out = label.data();
    // copy_n returns the place after the last character written, and storing it in out makes the
    // next call continue there. A piece added below without its share in the sums above would
    // write past the array, which a compile-time evaluation rejects.
    auto append = [&out](const char* text, std::size_t length) { out = std::copy_n(text, length, out); };
    append(Position.chars, Position.length);
    append(kSeparator, separator);
    append(English.chars, English.length);
    // Uses the same test as the length above. The position is written a second time so that each
    // language's part is complete by itself.
    if constexpr (German.length != 0) {
        append(kGermanTag, tag);
        append(Position.chars, Position.length);
        append(kSeparator, separator);
        append(German.chars, German.length);
    }
    return label;
}

// Gives the composed array static storage, which matrixLabel needs: its pointer must stay valid
// and be a constant, and the array returned by composeLabel is only a temporary. The same three
// texts name the same array, so they share one address.
template <LabelText Position, LabelText English, LabelText German>
inline constexpr auto kLabel = composeLabel<Position, English, German>();

}  // namespace detail

// The label "V2H0   Diagnostic Code  |de|V2H0   Diagnose Code" as
// matrixLabel<"V2H0", "Diagnostic Code", "Diagnose Code">; without a German
// text the label has the English part only.
template <LabelText Position, LabelText English, LabelText German = "">
inline constexpr const char* matrixLabel = detail::kLabel<Position, English, German>.data();

// ---------------------------------------------------------------- diagnostic codes

// The maker's diagnostic codes: the value is the code's number without the
// letter (E103 is 103); no other code has an enumerator.
inline constexpr Enumerator kMatrixErrorCodes[] = {
    {0, "No error, no warning  |de|Kein Fehler, keine Warnung",
     "Hilfe, No error, no warning  |de|Hilfe zu Kein Fehler, keine Warnung"},
    {101, "E101: Electronic instrument fault (Alarm).  |de|E101: Elektronischer Gerätefehler (Störung).",
     "E101: Electronic instrument fault (Alarm).\n  Contact Orvelline Service.  "
     "|de|E101: Elektronischer Gerätefehler (Störung).\n  Beseitigung durch Orvelline Service"},
    {102,
     "E102: Electronic fault in maximum pointer (Warning).  "
     "|de|E102: Elektronischer Gerätefehler bei der Schleppzeigeranzeige (Warnung).",
     "E102: Electronic fault in maximum pointer (Warning).\n  Reset (Code 5140), re-calibrate device.  "
     "|de|E102: Elektronischer Gerätefehler bei der Schleppzeigeranzeige (Warnung).\n"
     "  Schleppzeiger zurücksetzen (Code 5140), Gerät neu abgleichen."},
    {103, "E103: Initialisation in progress (Warning).  |de|E103: Initialisierung läuft (Warnung).",
     "E103: Initialisation in progress (Warning).\n  Lasts approx. 6 s. If fault persists contact Orvelline "
     "Service.  |de|E103: Initialisierung läuft (Warnung).\n  Dauer ca. 6 s. Bleibt Fehler länger bestehen, "
     "kann Initialisierung nicht gestartet werden."},
    {104, "E104: Sensor calibration fault (Warning).  |de|E104: Sensorabgleich - Fehler (Warnung)",
     "E104: Sensor calibration fault (Warning).\n  Re-calibrate sensor.  "
     "|de|E104: Sensorabgleich - Fehler (Warnung).\n  Sensor neu abgleichen."},
    {106, "E106: Up/download active (Alarm)..  |de|E106: UP-Download aktiv (Störung).",
     "E106: Up/download active (Alarm).\n  Wait until procedure completed.  "
     "|de|E106: UP-Download aktiv (Störung).\n  Warten Sie, bis der Vorgang abgeschlossen ist."},
    {110, "E110: Check sum error (Alarm).  |de|E110: Checksummenfehler (Störung).",
     "E110: Check sum error (Alarm).\n  Reset transmitter (Code 5410). If the fault remains please\n"
     "  contact Orvelline Service.  |de|E110: Checksummenfehler (Störung).\n"
     "  Reset durchführen (Code 5140), bleibt der Fehler bestehen,\n  dann Beseitigung durch Orvelline Service."},
    {111, "E111: Electronic instrument fault (Alarm).  |de|E111: Elektronischer Gerätefehler (Störung).",
     "E111: Electronic instrument fault (Alarm).\n  Contact Orvelline Service.  "
     "|de|E111: Elektronischer Gerätefehler (Störung).\n  Beseitigung durch Orvelline Service."},
    {114, "E114: Electronic instrument fault (Alarm).  |de|E114: Elektronischer Gerätefehler (Störung).",
     "E114: Electronic instrument fault (Alarm).\n  Contact Orvelline Service.  "
     "|de|E114: Elektronischer Gerätefehler (Störung).\n  Beseitigung durch Orvelline Service."},
    {115, "E115: Sensor overpressure (Alarm).  |de|E115: Sensor Überdruck (Störung).",
     "E115: Sensor overpressure (Alarm).\n  Remains until overpressure disappears.  "
     "|de|E115: Sensor Überdruck (Störung).\n  Der Fehler bleibt bestehen, bis der Überdruck verschwindet."},
    {116, "E116: Download error (Alarm).  |de|E116: Fehler beim Download (Störung).",
     "E116: Download error (Alarm).\n  Restart download with corrected data or reset transmitter.  "
     "|de|E116: Fehler beim Download (Störung).\n"
     "  Starten Sie einen neuen Download mit korrigierten Daten oder führen Sie ein Reset durch."},
    {120, "E120: Sensor underpressure (Alarm).  |de|E120: Sensor Unterdruck (Störung)",
     "E120: Sensor underpressure (Alarm).\n  Remains until underpressure disappears.  "
     "|de|E120: Sensor Unterdruck (Störung)\n  Der Fehler bleibt bestehen, bis der Unterdruck verschwindet."},
    {602,
     "E602: Linearisation curve does not rise continuously (Warning).  "
     "|de|E602: Nicht monoton steigende Behälterkennlinie (Warnung).",
     "E602: Linearisation curve does not rise continuously (Warning).\n  Check the values entered.\n"
     "  Does the volume always increase with level ?  "
     "|de|E602: Nicht monoton steigende Behälterkennlinie (Warnung).\n"
     "  Überprüfen Sie die Plausibilität Ihrer manuellen Kennlinie.\n  Steigt das Volumen mit der Füllhöhe an?"},
    {604,
     "E604: Less than two value pairs entered in linearisation curve (Warning).  "
     "|de|E604: Behälterkennlinie besteht aus weniger als 2 Stützpunkten (Warnung).",
     "E604: Less than two value pairs entered in linearisation curve (Warning).\n  Check the values entered.  "
     "|de|E604: Behälterkennlinie besteht aus weniger als 2 Stützpunkten (Warnung).\n"
     "  Überprüfen Sie Ihre manuelle Kennlinie."},
    {605,
     "E605: Incomplete manual linearisation table (Alarm).  "
     "|de|E605: Manuelle Linearisierungskurve unvollständig (Störung).",
     "E605: Incomplete manual linearisation table (Alarm).\n"
     "  Activate linearisation curve after entry of all value pairs.  "
     "|de|E605: Manuelle Linearisierungskurve unvollständig (Störung).\n"
     "  Aktivieren Sie nach Eingabe aller Punkte die Linearisierungskurve."},
};

// The help of the diagnostic-code variables: every code with its remedy,
// E121 and E610 included, which have no enumerator.
inline constexpr char kMatrixErrorCodeHelp[] =
    "E101: Electronic instrument fault (Alarm).\n  Contact Orvelline Service.\n\n"
    "  E102: Electronic fault in maximum pointer (Warning).\n  Reset (Code 5140), re-calibrate device.\n\n"
    "  E103: Initialisation in progress (Warning).\n"
    "  Lasts approx. 6 s. If fault persists contact Orvelline Service.\n\n"
    "  E104: Sensor calibration fault (Warning).\n  Re-calibrate sensor.\n\n"
    "  E106: Up/download active (Alarm).\n  Wait until procedure completed.\n\n"
    "  E110: Check sum error (Alarm).\n  Reset transmitter (Code 5410). If the fault remains please\n"
    "  contact Orvelline Service.\n\n"
    "  E111: Electronic instrument fault (Alarm).\n  Contact Orvelline Service.\n\n"
    "  E114: Electronic instrument fault (Alarm).\n  Contact Orvelline Service.\n\n"
    "  E115: Sensor overpressure (Alarm).\n  Remains until overpressure disappears."
    "  E116: Download error (Alarm).\n  Restart download with corrected data or reset transmitter.\n\n"
    "  E120: Sensor underpressure (Alarm).\n  Remains until underpressure disappears."
    "  E121: Check sum error.\n  Main electronics defective.\n  Replace main electronics.\n"
    "  E602: Linearisation curve does not rise continuously (Warning).\n  Check the values entered.\n"
    "  Does the volume always increase with level ?\n\n"
    "  E604: Less than two value pairs entered in linearisation curve (Warning).\n  Check the values entered.\n\n"
    "  E605: Incomplete manual linearisation table (Alarm).\n"
    "  Activate linearisation curve after entry of all value pairs.\n\n"
    "  E610: Calibration error, same pressure for V0H1 and V0H2 (Alarm).\n  Check calibration.\n\n"
    "  "
    "|de|E101: Elektronischer Gerätefehler (Störung).\n  Beseitigung durch Orvelline Service.\n\n"
    "  E102: Elektronischer Gerätefehler bei der Schleppzeigeranzeige (Warnung).\n"
    "  Schleppzeiger zurücksetzen (Code 5140), Gerät neu abgleichen.\n\n"
    "  E103: Initialisierung läuft (Warnung).\n"
    "  Dauer ca. 6 s. Bleibt der Fehler länger bestehen, Orvelline Service benachrichtigen.\n\n"
    "  E104: Sensorabgleich - Fehler (Warnung).\n  Sensor neu abgleichen.\n\n"
    "  E106: UP-Download aktiv (Störung).\n  Warten Sie, bis der Vorgang abgeschlossen ist.\n\n"
    "  E110: Checksummenfehler (Störung).\n  Reset durchführen (Code 5410), bleibt der Fehler bestehen,\n"
    "  dann Beseitigung durch Orvelline Service.\n\n"
    "  E111: Elektronischer Gerätefehler (Störung).\n  Beseitigung durch Orvelline Service.\n\n"
    "  E114: Elektronischer Gerätefehler (Störung).\n  Beseitigung durch Orvelline Service.\n\n"
    "  E115: Sensor Überdruck (Störung).\n  Der Fehler bleibt bestehen, bis der Überdruck verschwindet.\n\n"
    "  E116: Fehler beim Download (Störung).\n"
    "  Starten Sie einen neuen Download mit korrigierten Daten oder führen Sie ein Reset durch.\n\n"
    "  E120: Sensor Unterdruck (Störung).\n  Der Fehler bleibt bestehen, bis der Unterdruck verschwindet.\n\n"
    "  E121: Checksummenfehler.\n  Hauptelektronik defekt.\n  Hauptelektronik austauschen.\n\n"
    "  E602: Nicht monoton steigende Behälterkennlinie (Warnung).\n"
    "  Überprüfen Sie die Plausibilität Ihrer manuellen Kennlinie.\n  Steigt das Volumen mit der Füllhöhe an?\n\n"
    "  E604: Behälterkennlinie besteht aus weniger als 2 Stützpunkten (Warnung).\n"
    "  Überprüfen Sie Ihre manuelle Kennlinie.\n\n"
    "  E605: Manuelle Linearisierungskurve unvollständig (Störung).\n"
    "  Aktivieren Sie nach Eingabe aller Punkte die Linearisierungskurve.\n\n"
    "  E610: Abgleichfehler, gleicher Druck für V0H1 und V0H2 (Störung).\n  Abgleich überprüfen.";

}  // namespace items::matrix
