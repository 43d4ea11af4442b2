#pragma once
// CIfCreator: the factory of device interfaces. Given a long name, a short name or a device ID,
// NewInterface returns an object of the first family class that answers to it, in a fixed order,
// or a CUnknownIf.

#include "kit/GwString.h"

class CDevRepoIf;

class CIfCreator {
public:
    CIfCreator() = default;
    ~CIfCreator() = default;

    // Deletes `old` (may be null) and returns a new interface for the name; never null, owned by
    // the caller. The name is copied before `old` goes, so it may belong to `old`.
    CDevRepoIf* NewInterface(CDevRepoIf* old, const GwString& name);

protected:
    // Names compare case-insensitively; the device ID exactly.
    bool MatchInterface(CDevRepoIf* candidate, const GwString& name);
};
