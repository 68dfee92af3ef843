// PA enumerations of the identification and diagnosis parameters, shared by
// the blocks:
//   - the special codes 250 to 253, whose texts are the same in every
//     enumeration that has them;
//   - the manufacturer identification codes (DEVICE_MAN_ID);
//   - the DIAGNOSIS bits;
//   - Disabled / Enabled.
// Every enumerator here has the empty help unless it gives one.
#pragma once

#include <span>

#include "items/common/item_data.h"

namespace items::pa {

// ---------------------------------------------------------------- special codes

inline constexpr Enumerator kCodeNotUsed{
    250, "Not used  |de|Nicht verwendet  |fr|Non utilisé  |it|Non utilizzato  |es|No utilizado"};
inline constexpr Enumerator kCodeNone{251, "None  |de|Kein  |fr|Aucun  |it|Non previsto  |es|Sin"};
inline constexpr Enumerator kCodeUnknown{
    252, "Unknown  |de|Unbekannt  |fr|Inconnu  |it|Sconosciuto  |es|Desconocido"};
inline constexpr Enumerator kCodeSpecial{253, "Special  |de|Sonder  |fr|Spécial  |it|Speciale  |es|Especial"};

inline constexpr Enumerator kCommonSpecialCodes[] = {kCodeNotUsed, kCodeNone, kCodeUnknown, kCodeSpecial};

// The text of a special code (250 to 253), for enumerations that give it to
// a code of their own; null for any other code.
constexpr const char* commonSpecialCodeText(DDLong code)
{
    for (const Enumerator& special : kCommonSpecialCodes)
        if (special.value == code) return special.description;
    return nullptr;
}

// ---------------------------------------------------------------- DEVICE_MAN_ID

// The codes 1 to 113 with their company names, then the special codes; no
// other code has an enumerator.
inline constexpr Enumerator kManufacturerIdCodes[] = {
#include "items/common/manufacturer_ids.inc"
    kCodeNotUsed,
    kCodeNone,
    kCodeUnknown,
    kCodeSpecial,
};

// ---------------------------------------------------------------- DIAGNOSIS

// The four DIAGNOSIS octets read as one unsigned 32-bit number, first octet
// most significant; a bit's value is its mask in that number.
constexpr DDLong diagnosisBit(int octet, int bit)
{
    return static_cast<DDLong>(static_cast<std::uint32_t>(1u << bit) << (8 * (4 - octet)));
}

// "Status OK" (no bit set) first, then the bits of octet 1, octet 2 and bit 7
// of octet 4. Octet 3 and bits 0 to 6 of octet 4 have no enumerator.
inline constexpr Enumerator kDiagnosisStates[] = {
    {0, "Status OK  |de|Zustand OK  |fr|Etat OK  |it|Stato OK.  |es|Estado OK"},
    {diagnosisBit(1, 0),
     "Hardware failure electronics.  |de|Hardware-Fehler Elektronik.  |fr|Erreur du matériel, électronique  "
     "|it|Errore elettronica hardware.  |es|Error electrónica del hardware."},
    {diagnosisBit(1, 1),
     "Hardware failure mechanics.  |de|Hardware-Fehler Mechanik.  |fr|Erreur du matériel, mécanique  "
     "|it|Errore meccanica hardware.   |es|Error mecánica del hardware."},
    {diagnosisBit(1, 2),
     "Motor temperature too high.  |de|Motortemperatur zu hoch.  |fr|Température moteur trop élevée  "
     "|it|Temperatura motore troppo elevata.  |es|Temperatura excesiva del motor."},
    {diagnosisBit(1, 3),
     "Electronics temperature too high.  |de|Elektroniktemperatur zu hoch.  "
     "|fr|Température électronique trop élevée  |it|Temperatura della parte elettronica troppo elevata.  "
     "|es|Temperatura excesiva del sistema electrónico."},
    {diagnosisBit(1, 4),
     "Memory checksum error.  |de|Speicher Prüfsummenfehler.  |fr|Erreur de total de contrôle mémoire.  "
     "|it|Errore cumulativo del controllo della memoria.  |es|Error de suma de control de la memoria."},
    {diagnosisBit(1, 5),
     "Failure in measurement.  |de|Fehler in Meßwerterfassung.  |fr|Erreur de mesure  "
     "|it|Errore di acquisizione valori di misura.  |es|Error de medición.",
     "  |es|Error de medición. "},
    {diagnosisBit(1, 6),
     "Device not initialized.  |de|Gerät nicht initialisiert.  |fr|Appareil non initialisé  "
     "|it|Apparecchio non inizializzato.  |es|Aparato no inicializado."},
    {diagnosisBit(1, 7),
     "Selfcalibration failed.  |de|Selbstabgleich fehlerhaft.  |fr|Autocalibrage erroné  "
     "|it|Autocompensazione errata.  |es|Error en la autocompensación. ",
     "  |it|Autocompensazione errata.  |es|Error en la autocompensación."},
    {diagnosisBit(2, 0),
     "Zero point error (limit position).  |de|Nullpunktfehler (Endlage).  "
     "|fr|Erreur de point zéro (fin de course)  |it|Errore punto zero (finecorsa).  "
     "|es|Error límite punto cero (posición final)."},
    {diagnosisBit(2, 1),
     "Power supply failed.  |de|Keine Hilfsenergie.  |fr|Pas d'énergie auxiliaire  "
     "|it|Nessuna energia ausiliaria.  |es|Fallo en la fuente de energía."},
    {diagnosisBit(2, 2),
     "Configuration not valid.  |de|Konfiguration ungültig.  |fr|Configuration non valide  "
     "|it|Configurazione non valida.  |es|Configuración no válida.",
     "  |es|Configuración no válida. "},
    {diagnosisBit(2, 3),
     "New start-up (warm startup) carried out.  |de|Wiederanlauf (Warmstart) ausgeführt.  "
     "|fr|Redémarrage (à chaud) effectué  |it|Riavviamento (avviamento a caldo) eseguito.  "
     "|es|Ejecutado reinicio (arranque en caliente) ",
     "  |es|Ejecutado reinicio (arranque en caliente)"},
    {diagnosisBit(2, 4),
     "Restart (cold startup) carried out.  |de|Neuanlauf (Kaltstart) ausgeführt.  "
     "|fr|Redémarrage (à froid) effectué  |it|Nuovo avviamento (avviamento a freddo) eseguito.  "
     "|es|Ejecutado reinicio (arranque en frío)"},
    {diagnosisBit(2, 5),
     "Maintenance required.  |de|Wartung erforderlich.  |fr|Maintenance nécessaire  "
     "|it|Manutenzione necessaria.  |es|Requiere mantenimiento."},
    {diagnosisBit(2, 6),
     "Characterization invalid.  |de|Kennlinie ungültig.  |fr|Caractéristique non valide  "
     "|it|Curva caratteristica non valida.  |es|Curva característica no válida. "},
    {diagnosisBit(2, 7),
     "Ident Number Violation.  |de|Verletzung der Identnummer.  |fr|Violation du numéro d'identification  "
     "|it|Violazione del numero ID.  |es|Violación del n° de identificación.",
     "Ident Number Violation: Message during cyclical operation, if the   ident number is changed acyclicly.  "
     "|de|Verletzung der Identnummer: Meldung im zyklischen Betrieb, wenn die Identnummer azyklisch "
     "geändert wurde.  "
     "|fr|Violation du numéro d'identification : message en fonctionnement cyclique, si le numéro "
     "d'identification a été modifié de façon acyclique.  "
     "|it|Violazione del numero ID: messaggio durante il funzionamento ciclico, se il numero ID è stato "
     "modificato in modo aciclico.  "
     "|es|Violación del n° de identificación: mensaje durante el funcionamiento cíclico, si el n° de "
     "identificación se ha modificado de forma acíclica."},
    {diagnosisBit(4, 7),
     "More information available.  |de|Weitere Informationen verfügbar.  "
     "|fr|Informations supplémentaires disponibles  |it|Ulteriori informazioni disponibili.  "
     "|es|Más información disponible."},
};

// The DIAGNOSIS value with "Status OK" for 0, and the bits alone (as the
// DIAGNOSIS_MASK carries them).
inline constexpr std::span<const Enumerator> kDiagnosis{kDiagnosisStates};
inline constexpr std::span<const Enumerator> kDiagnosisBits = kDiagnosis.subspan(1);

// The highest DIAGNOSIS bit, as the signed 32-bit number the library takes.
inline constexpr DDLong kHighestDiagnosisBit = diagnosisBit(1, 7);

// ---------------------------------------------------------------- Disabled / Enabled

inline constexpr Enumerator kDisabledEnabled[] = {
    {0, "Disabled  |de|Gesperrt  |fr|Inhibé  |it|Disabilitato  |es|Inhibido"},
    {1, "Enabled  |de|Freigegeben  |fr|Validé  |it|Abilitato  |es|Habilitado"},
};

}  // namespace items::pa
