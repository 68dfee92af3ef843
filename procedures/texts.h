// Texts that more than one method uses, each written once.
#pragma once

namespace procedures {

// Label of both pointer resets, and the prompt of the device-specific reset.
inline constexpr const char* kResetText = "Reset  |de|Rücksetzen  |fr|Remise à zéro  |it|Reset  |es|Reset";

// Label of the three set-unit-to-bus methods.
inline constexpr const char* kSetUnitToBusLabel = "V6H1   Set Unit to Bus  |de|V6H1   Setze Einheit";

inline constexpr const char* kTransferLabel =
    "Transfer  |de|Übertragen  |fr|Transférer  |it|Trasferisci  |es|Transferir";

// The message after a declined or failed procedure.
inline constexpr const char* kProcessAbortedText =
    "Process was aborted,\nsettings are possibly not completed.   |de|Vorgang wurde abgebrochen,\nEinstellungen sind "
    "möglicherweise nicht   vollständig.   |fr|Le procédé a été arrêté,\nles réglages sont probablement incomplets.   "
    "|it|Interruzione dell'operazione\nprobabilmente dovuta ad impostazioni   incomplete.  |es|Procedimiento "
    "interrumpido.\nEs posible que los ajustes no estén   completos.";

// Options of a confirmation: index 0 No, 1 Yes.
inline constexpr const char* kNoYesChoice = "No;Yes  |de|Nein;Ja  |fr|Non;Oui  |it|No;Sì  |es|No;Sí";

}  // namespace procedures
