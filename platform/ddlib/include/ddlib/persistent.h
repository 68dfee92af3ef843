// CDDPersistent: base of every library object, with the live-object count.
#pragma once

#include "ddlib/types.h"

class DDLIB_API CDDPersistent {
public:
    CDDPersistent();
    CDDPersistent(const CDDPersistent&);
    CDDPersistent& operator=(const CDDPersistent&) = default;
    virtual ~CDDPersistent();

    // A deep copy of the most derived object.
    virtual CDDPersistent* clone() const = 0;

    // Number of library objects alive in this process.
    static long liveObjects();
};
