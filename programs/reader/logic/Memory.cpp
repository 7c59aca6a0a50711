#include "Memory.h"

namespace tz8::reader {

namespace {
std::unique_ptr<TMemory> CreateMemory2(uint16_t EndPage) { return std::make_unique<TMemory2>(EndPage); }
}  // namespace

TMemoryClass GetMemoryClass(uint16_t /*idClass*/, uint16_t /*idVer*/, int /*variant*/) { return &CreateMemory2; }

}  // namespace tz8::reader
