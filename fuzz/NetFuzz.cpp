// libFuzzer target of the network decoders: any bytes, read as any sequence of wire values, never
// read past the end, and what decodes writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Utf8.hpp"
#include "engine/net/NetCodec.hpp"

using namespace engine::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t plan = data[0];
    NetReader r(data + 1, size - 1);
    NetWriter back;
    for (int step = 0; r.ok() && !r.atEnd() && step < 4096; ++step) {
        switch ((plan >> (step % 4 * 2)) & 3) {
            case 0: {
                auto s = r.ReadOptionalString();
                if (r.ok()) {
                    if (s && !engine::IsValidUtf8(*s)) std::abort();
                    back.WriteString(s);
                }
                break;
            }
            case 1: {
                uint32_t v = r.ReadUInt32();
                if (r.ok()) back.WriteUInt32(v);
                break;
            }
            case 2: {
                bool b = r.ReadBool();
                if (r.ok()) back.WriteBool(b);
                break;
            }
            default: {
                NetReader part = r.Sub(r.ReadUInt16());
                if (r.ok()) {
                    back.WriteUInt16(static_cast<uint16_t>(part.remaining()));
                    while (!part.atEnd()) back.WriteByte(part.ReadByte());
                }
            }
        }
    }
    if (r.ok()) {
        // A clean decode re-encodes to exactly its input.
        if (back.size() != size - 1) std::abort();
        for (size_t i = 0; i < back.size(); ++i)
            if (back.bytes()[i] != data[1 + i]) std::abort();
    }
    return 0;
}
