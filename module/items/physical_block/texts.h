// Texts that several Physical Block items share.
#pragma once

namespace physical_block_text {

inline constexpr char kSoftwareRevisionLabel[] =
    "Software Revision  |de|Software-Revision  |fr|Révision logiciel  |it|Versione software  "
    "|es|Revisión de software";

}  // namespace physical_block_text
