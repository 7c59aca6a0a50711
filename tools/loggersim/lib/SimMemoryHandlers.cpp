/*
 * Connects a TSimMemoryDevice to the handler table. 11/0 is answered from the flash or from the
 * recorder's RAM page. 2/1 and 6/1 are wrapped around the handlers registered for them before. The
 * lambdas capture the device by reference, so it must outlive their use.
 */
#include "SimMemoryHandlers.h"

#include "KeldaProtocol.h"
#include "KeldaT9.h"

#include <algorithm>

namespace tz8::loggersim {

namespace {

using loggersim::TSimHandler;
using loggersim::TSimLogger;
using loggersim::TSimReply;
using loggersim::TSimRequest;

// The handler registered before for func/sub, or none.
TSimHandler Previous(const loggersim::TSimHandlerTable& table, uint8_t func, uint8_t sub) {
  const auto* entry = table.Find(func, sub);
  return entry ? entry->Handler : TSimHandler();
}

void PutData(TSimReply& reply, std::span<const uint8_t> data, uint16_t length) {
  // The reply is the status, length bytes and the CRC-8, so length 16 makes 18 bytes. The data
  // bytes start erased, so a source shorter than length reads 0xFF past its end.
  reply.SetLength(size_t(length) + 2);
  std::fill(reply.Bytes.begin() + 1, reply.Bytes.end() - 1, cSIM_ERASED);
  std::copy_n(data.begin(), std::min<size_t>(data.size(), length), reply.Bytes.begin() + 1);
}

void MemoryRead(TSimMemoryDevice& device, const TSimRequest& request, TSimReply& reply) {
  const uint8_t source = request[cFLD_MEMORY_SOURCE.Pos];
  const uint16_t page = request.Word(cFLD_MEMORY_PAGE.Pos);
  const uint16_t length = request.Word(cFLD_MEMORY_LENGTH.Pos);
  const bool known = source == cMEMORY_RAM || (source == cMEMORY_FLASH && page <= cSIM_END_PAGE);
  // An unknown source, a flash page beyond 8191, a zero length or more than 1056 bytes get the
  // error status and no data.
  if (!known || length == 0 || length > cSIM_PAGE_SIZE) {
    reply.SetStatus(loggersim::cSIM_STATUS_ERROR);
    return;
  }
  if (source == cMEMORY_FLASH) {
    PutData(reply, device.Memory.Page(page), length);
    ++device.PageReads;
  } else {
    PutData(reply, device.Recorder.RamPage(), length);
    ++device.RamReads;
    // Runs after the reply is filled, so anything it changes shows only in later requests.
    if (device.OnRamRead) device.OnRamRead();
  }
}

// Keeps the logger's own status fields in step with the memory, for every request that reads them.
void SyncStatus(TSimLogger& logger, const TSimMemoryDevice& device) {
  // Only the recording bit is replaced; the other bits, such as waiting, are kept.
  logger.bRecCtrl = static_cast<uint8_t>((logger.bRecCtrl & ~cREC_CTRL_RECORDING) |
                                         (device.Recorder.Recording() ? cREC_CTRL_RECORDING : 0));
  logger.wRecPage = device.Memory.RecPage();
  logger.wRamFill = static_cast<uint16_t>(device.Recorder.RamFill() / 2);
}

}  // namespace

void RegisterMemoryHandlers(loggersim::TSimHandlerTable& table, TSimMemoryDevice& device) {
  table.Register(
      cRQ_MEMORY_READ.Func, cRQ_MEMORY_READ.Sub,
      [&device](TSimLogger&, const TSimRequest& request, TSimReply& reply) { MemoryRead(device, request, reply); });

  // Fetched before Register replaces the entry; the old handler is captured by value and called
  // inside the wrapper.
  const TSimHandler status = Previous(table, cRQ_REC_STATUS.Func, cRQ_REC_STATUS.Sub);
  table.Register(cRQ_REC_STATUS.Func, cRQ_REC_STATUS.Sub,
                 [&device, status](TSimLogger& logger, const TSimRequest& request, TSimReply& reply) {
                   SyncStatus(logger, device);
                   if (status) status(logger, request, reply);
                   // Written after the old handler has run, so these values replace whatever it
                   // put in those fields.
                   reply.Set(cRPL_REC_CTRL.Pos, logger.bRecCtrl);
                   reply.SetWord(cRPL_REC_PAGE.Pos, logger.wRecPage);
                   reply.SetWord(cRPL_RAM_FILL.Pos, logger.wRamFill);
                 });

  const TSimHandler stop = Previous(table, cRQ_STOP.Func, cRQ_STOP.Sub);
  table.Register(cRQ_STOP.Func, cRQ_STOP.Sub,
                 [&device, stop](TSimLogger& logger, const TSimRequest& request, TSimReply& reply) {
                   // Stops first, so the synced status already shows the recorder stopped, and the
                   // waiting bit is cleared before the old handler runs.
                   device.Recorder.Stop();
                   SyncStatus(logger, device);
                   logger.bRecCtrl &= static_cast<uint8_t>(~cREC_CTRL_WAITING);
                   if (stop) stop(logger, request, reply);
                 });
}

}  // namespace tz8::loggersim
