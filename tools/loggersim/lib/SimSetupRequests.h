#pragma once
// The simulated logger's answers to the set-up requests: live values, configuration read and write, sessions and
// restart, control, channel descriptions, calibration and limits, formatting, clock and service data. Requests
// are read and replies built with the protocol module's fields, the same the command threads use.
#include "KeldaProtocol.h"
#include "SimRequests.h"

namespace tz8::loggersim {

class TSimMemory;

enum class TSimAnswer {
  Reply,    // the reply bytes 1..6 are filled; the caller adds a good status byte and the CRC-8
  NoReply,  // the logger answers nothing (restart)
  Error,    // the logger refuses the request: a reply with an error status
  Unknown,  // not one of these requests
};

// Runs with the logger's lock held.
TSimAnswer HandleSetupRequest(TSimLogger& l, const TKeldaRequest& rq, TKeldaReply& reply);

// Formatting erases the pages of this memory: the erase of unit n clears pages 8n .. 8n + 7. Call before Start;
// the memory must outlive the simulator's run.
void ConnectFormatToMemory(TSimLogger& logger, TSimMemory& memory);

}  // namespace tz8::loggersim
