// The service-key file among the resources. The first byte chooses what the
// rest is: the file itself (odd), or the plain text a key file is made of
// (even), encrypted here so that the fuzzer reaches the JSON behind the cipher.
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const FuzzSupport::Bytes rest(data + 1, data + size);
    const bool wholeFile = (data[0] & 1) != 0;
    (void)FuzzSupport::readServiceKey(wholeFile ? rest : FuzzSupport::keyFileHolding(rest));
    return 0;
}
