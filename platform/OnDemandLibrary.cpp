/*
 * Opens the library at construction and never closes it; after a failed load, symbol lookups give
 * null.
 */
#include "platform/OnDemandLibrary.h"

#include <dlfcn.h>

namespace orvane {

OnDemandLibrary::OnDemandLibrary(const char* soname)
    : library_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)), complete_(library_ != nullptr) {}

void* OnDemandLibrary::Symbol(const char* name) const {
    return library_ ? ::dlsym(library_, name) : nullptr;
}

}  // namespace orvane
