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

// Told when a value sent to a parameter did not reach the device and the
// data set could not be given back the value it held before
// (MethodRun::endTold fills in {parameter} and {value}).
inline constexpr const char* kNotSentNorSetBackText =
    "The new value of {parameter} could not be sent, and {parameter} could not be set back to {value}. Please enter "
    "{value} again.  |de|Der neue Wert von {parameter} konnte nicht gesendet werden, und {parameter} konnte nicht auf "
    "{value} zurückgesetzt werden. Bitte geben Sie {value} erneut ein.  |fr|La nouvelle valeur de {parameter} n'a pas "
    "pu être envoyée, et {parameter} n'a pas pu être remis à {value}. Veuillez saisir {value} à nouveau.  |it|Non è "
    "stato possibile inviare il nuovo valore di {parameter} né reimpostare {parameter} a {value}. Immettere di nuovo "
    "{value}.  |es|No se ha podido enviar el nuevo valor de {parameter} ni restablecer {parameter} a {value}. "
    "Introduzca de nuevo {value}.";

// Told when a value sent to a parameter did not reach the device and the
// value the data set held before could not be read, so that the data set
// keeps the unsent {value}; and when a preset {value} is not sent, as the
// limit it was to stand in for could not be read to be put back
// (MethodRun::endTold fills in {parameter} and {value}).
inline constexpr const char* kNotSentNorHeldReadText =
    "The new value {value} of {parameter} could not be sent, and the value {parameter} held before could not be "
    "read. Please read {parameter} from the device again.  |de|Der neue Wert {value} von {parameter} konnte nicht "
    "gesendet werden, und der vorherige Wert von {parameter} konnte nicht gelesen werden. Bitte lesen Sie "
    "{parameter} erneut aus dem Gerät.  |fr|La nouvelle valeur {value} de {parameter} n'a pas pu être envoyée, et "
    "la valeur précédente de {parameter} n'a pas pu être lue. Veuillez relire {parameter} depuis l'appareil.  "
    "|it|Non è stato possibile inviare il nuovo valore {value} di {parameter} né leggere il valore precedente di "
    "{parameter}. Rileggere {parameter} dal dispositivo.  |es|No se ha podido enviar el nuevo valor {value} de "
    "{parameter} ni leer el valor anterior de {parameter}. Vuelva a leer {parameter} del aparato.";

// Told when the host could not give a value the run needs, whereupon the run
// ends without it (MethodRun::endTold fills in {parameter}, the variable's
// label, or its name where it has none); the same for the value the device
// measures.
inline constexpr const char* kValueNotReadText =
    "The value of {parameter} could not be read. The procedure was stopped without using it; settings are possibly "
    "not completed.  |de|Der Wert von {parameter} konnte nicht gelesen werden. Der Vorgang wurde abgebrochen, ohne "
    "ihn zu verwenden; Einstellungen sind möglicherweise nicht vollständig.  |fr|La valeur de {parameter} n'a pas pu "
    "être lue. Le procédé a été arrêté sans l'utiliser ; les réglages sont probablement incomplets.  |it|Non è stato "
    "possibile leggere il valore di {parameter}. L'operazione è stata interrotta senza utilizzarlo; le impostazioni "
    "sono probabilmente incomplete.  |es|No se ha podido leer el valor de {parameter}. El procedimiento se ha "
    "interrumpido sin utilizarlo. Es posible que los ajustes no estén completos.";
inline constexpr const char* kMeasuredValueNotReadText =
    "The measured value could not be read. The procedure was stopped without using it; settings are possibly not "
    "completed.  |de|Der Messwert konnte nicht gelesen werden. Der Vorgang wurde abgebrochen, ohne ihn zu verwenden; "
    "Einstellungen sind möglicherweise nicht vollständig.  |fr|La valeur mesurée n'a pas pu être lue. Le procédé a "
    "été arrêté sans l'utiliser ; les réglages sont probablement incomplets.  |it|Non è stato possibile leggere il "
    "valore misurato. L'operazione è stata interrotta senza utilizzarlo; le impostazioni sono probabilmente "
    "incomplete.  |es|No se ha podido leer el valor medido. El procedimiento se ha interrumpido sin utilizarlo. Es "
    "posible que los ajustes no estén completos.";

// Options of a confirmation: index 0 No, 1 Yes.
inline constexpr const char* kNoYesChoice = "No;Yes  |de|Nein;Ja  |fr|Non;Oui  |it|No;Sì  |es|No;Sí";

}  // namespace procedures
