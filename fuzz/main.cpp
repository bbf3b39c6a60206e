// A libFuzzer program for the target named by SL_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>

#include "targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const slfuzz::Target target = slfuzz::find(SL_FUZZ_TARGET);
    target(data, size);
    return 0;
}
