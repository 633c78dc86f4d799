#pragma once

#include "support/Files.h"

#include <cstdlib>

namespace TestSupport {

/// A temporary folder that is also the user's configuration folder while it lives, so the registry starts empty.
class TempSettings : public TempFolder
{
public:
    TempSettings() { setenv("XDG_CONFIG_HOME", path().c_str(), 1); }
    ~TempSettings() { unsetenv("XDG_CONFIG_HOME"); }
};

} // namespace TestSupport
