// Texts that more than one method uses, each written once.
#pragma once

#include "items/common/matrix_labels.h"

namespace procedures {

// Label of both pointer resets, and the prompt of the device-specific reset.
inline constexpr const char* kResetText = "Reset  |de|Rücksetzen  |fr|Remise à zéro  |it|Reset  |es|Reset";

// Label of the three set-unit-to-bus methods.
inline constexpr const char* kSetUnitToBusLabel = matrix_position_label::std_V6H1;

inline constexpr const char* kTransferLabel =
    "Transfer  |de|Übertragen  |fr|Transférer  |it|Trasferisci  |es|Transferir";

// The message after a declined or failed procedure.
inline constexpr const char* kProcessAbortedText =
    "Process was aborted,\nsettings are possibly not completed.   |de|Vorgang wurde abgebrochen,\nEinstellungen sind "
    "möglicherweise nicht   vollständig.   |fr|Le procédé a été arrêté,\nles réglages sont probablement incomplets.   "
    "|it|Interruzione dell'operazione\nprobabilmente dovuta ad impostazioni   incomplete.  |es|Procedimiento "
    "interrumpido.\nEs posible que los ajustes no estén   completos.";

// The closing words of a procedure that went on past a failed step.
inline constexpr const char* kNotCompletedText =
    "Not every step could be carried out,\nsettings are possibly not completed.  |de|Nicht alle Schritte konnten "
    "ausgeführt werden,\nEinstellungen sind möglicherweise nicht vollständig.  |fr|Toutes les étapes n'ont pas pu "
    "être exécutées,\nles réglages sont probablement incomplets.  |it|Non è stato possibile eseguire tutti i "
    "passi,\nle impostazioni sono probabilmente incomplete.  |es|No se han podido ejecutar todos los pasos.\nEs "
    "posible que los ajustes no estén completos.";

// The message when a calculated value does not fit the variable or the device.
inline constexpr const char* kValueOutOfRangeText =
    "The calculated value lies outside the range the device can hold. Nothing has been changed or sent to the "
    "device.  |de|Der berechnete Wert liegt außerhalb des Bereichs, den das Gerät speichern kann. Es wurde nichts "
    "geändert oder zum Gerät gesendet.  |fr|La valeur calculée se situe hors de la plage que l'appareil peut "
    "enregistrer. Rien n'a été modifié ni envoyé à l'appareil.  |it|Il valore calcolato è al di fuori del campo che "
    "il dispositivo può memorizzare. Nulla è stato modificato né inviato al dispositivo.  |es|El valor calculado "
    "está fuera del rango que el aparato puede guardar. No se ha modificado ni enviado nada al aparato.";

// Options of a confirmation: index 0 No, 1 Yes.
inline constexpr const char* kNoYesChoice = "No;Yes  |de|Nein;Ja  |fr|Non;Oui  |it|No;Sì  |es|No;Sí";

}  // namespace procedures
