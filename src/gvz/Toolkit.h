#pragma once

#include "gvzcore/Iterator.h"
#include "gvzcore/Memory.h"
#include "gvzcore/ansi/String.h"

/// The package toolkit speaks the core library's language throughout.
namespace GVZToolkit {
using namespace GVZCore;
}
