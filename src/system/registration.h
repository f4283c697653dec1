// The product's registry entries: the uninstall entry, the per-user product key that remembers
// the installation folder, and the application path of the program.
#pragma once

namespace vl {

// Writes every entry it can and shows nothing. 1 only when every key opened and every value
// was written with the program component selected; 0 otherwise (the run goes on regardless).
int RegisterProduct();

}  // namespace vl
