// The digest of one block of bytes in one call. Only the packer and the tests
// ask; in a file of its own so that the program does not link it (on i686
// the linker keeps every function of an object it takes that has an unwind
// table).
#include "core/sha256.h"

namespace core {

Sha256::Digest Sha256::Of(const void* data, std::size_t size) {
    Sha256 sha;
    sha.Update(data, size);
    return sha.Final();
}

}  // namespace core
