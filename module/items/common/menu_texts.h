// Menu labels and helps that menus of several subsystems share.
#pragma once

namespace menu_text {

// Shared menu texts, each one string with English first and the other languages behind tags such
// as |de|, two blanks ahead of each tag.
inline constexpr char kIdentification[] =
    "Identification  |de|Identifikation  |fr|Identification  |it|Identificazione  |es|Identificación";
inline constexpr char kOperationUnit[] =
    "Operation Unit  |de|Betriebseinheit  |fr|Unité de commande  |it|Unità operativa  |es|Unidad operativa";
inline constexpr char kDevice[] = "Device  |de|Gerät  |fr|Appareil  |it|Dispositivo  |es|Aparato";
// Has English and German parts only.
inline constexpr char kObserve[] = "Observe  |de| Beobachten";
inline constexpr char kMasterReset[] = "Master Reset  |de|Rücksetzen  |fr|Remise à zéro  |it|Reset  |es|Reset maestro";
// The pieces join into one string, so the two blanks ending a piece are the gap before the next
// tag.
inline constexpr char kMasterResetHelp[] =
    "Commands the field device electronics to reset.  "
    "|de|Bewirkt ein Rücksetzen der Feldgeräte-Elektronik.  "
    "|fr|Commande la remise à zéro du système électronique de l'appareil de terrain.  "
    "|it|Genera un reset della parte elettronica degli apparecchi di campo.  "
    "|es|Efectúa un reset de la electrónica del aparato de campo.";

}  // namespace menu_text
