// The metadata index as the file tools ask it: one query under one folder, with a cap on answers and
// on waiting. The index and its escaping rule are the platform's.
#pragma once

#include "Platform/MetadataIndex.h"

namespace orvane::tools {
namespace spotlight = platform::metadataIndex;
}
