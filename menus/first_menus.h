// Texts shared by more than one menu of the device, procedure and profile
// trees.
#pragma once

#include "menus/second_menus.h"

namespace dtm_menus::text {

inline constexpr char kMainMenu[] =
    "&Main Menu  |de|&Hauptmenü  |fr|Menu &principal  |it|Menu P&rincipale  |es|&Menú principal";
inline constexpr char kDeviceMenu[] = "&Device  |de|&Gerät  |fr|&Appareil  |it|&Dispositivo  |es|&Aparato";
inline constexpr char kView[] = "View  |de|Ansicht  |fr|Affichage  |it|Visualizza  |es|Ver";
inline constexpr char kMechanicalConstruction[] =
    "Mechanical Construction  |de|Konstruktiver Aufbau  |fr|Construction  |it|Esecuzione  |es|Construcción";

}  // namespace dtm_menus::text
