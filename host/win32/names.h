// The names the Windows host shows and accepts (host/win32/names.cpp).
#pragma once

#include "frame/names.h"
#include "frame/records.h"

// The Windows module exports no name catalogue (only Linkage and
// ImportTable): the host carries the catalogue of the module sources it was
// built from, and answers it for a loaded module whose gauges are those, in
// that order, with as many elements and rectangles each. Null for another
// module.
const NameCatalogue* win32_built_in_names(const ModuleLinkage& linkage);
