// libFuzzer target: the progress-file reader must reject bad input without crashing, looping or
// allocating beyond the input, and whatever it accepts must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/PlayerProgressFile.hpp"
#include "engine/nrbf/Reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    engine::nrbf::Reader reader(bytes);
    engine::nrbf::Message message;
    while (reader.Remaining() > 0 && reader.ReadMessage(message)) {
        (void)engine::nrbf::BoxedInt32(message);
    }

    PlayerProgressFile::Values values;
    if (PlayerProgressFile::Decode(bytes, values) == PlayerProgressFile::kMessages) {
        const std::string written = PlayerProgressFile::Encode(values);
        PlayerProgressFile::Values again;
        if (PlayerProgressFile::Decode(written, again) != PlayerProgressFile::kMessages) __builtin_trap();
        if (PlayerProgressFile::Encode(again) != written) __builtin_trap();
    }
    return 0;
}
