// Texts that several Physical Block items share.
#pragma once

namespace physical_block_text {

inline constexpr char kSoftwareRevisionLabel[] =
    "Software Revision  |de|Software-Revision  |fr|Révision logiciel  |it|Versione software  "
    "|es|Revisión de software";

// The device's write-locking parameter and its other views.
inline constexpr char kWriteLockingLabel[] =
    "Write Locking  |de|Schreibverriegelung  |fr|Verrouillage de sécurité  |it|Chiusura di sicurezza  "
    "|es|Cierre de seguridad";
inline constexpr char kWriteLockingHelp[] =
    "Storage location for a password used by the host software to check   if the device parameters are "
    "accessible.  "
    "|de|Speicherstelle für ein Paßwort zur Verwendung für den Host, dient   zur Überprüfung der Zugriffsrechte.  "
    "|fr|Emplacement de mémoire pour le mot de passe utilisé par le logiciel   hôte pour vérifier les droits "
    "d'accès.  "
    "|it|Luogo di memoria per una parola d'ordine per l'uso in un host, serve   per il controllo dei diritti di "
    "accesso.  "
    "|es|Posición de memoria para una contraseña destinada al host; sirve   para verificar los derechos de "
    "acceso. ";

// The PA profile's write-locking value of a device that is not locked: the
// default of the write-locking parameter and its two views, and what the
// upload unlocks the device with.
inline constexpr int kWriteLockingNotLocked = 2457;

}  // namespace physical_block_text
