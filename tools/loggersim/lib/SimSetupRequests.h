#pragma once
// The simulated logger's answers to the set-up, status, clock, channel, service and formatting requests, worked
// on a TSimSetupState.
#include "KeldaProtocol.h"
#include "SimSetupState.h"

namespace tz8::sim {

enum class TSimAnswer {
  Reply,    // the reply bytes 1..6 are filled; the caller adds a good status byte and the CRC-8
  NoReply,  // the logger answers nothing (restart)
  Error,    // the logger refuses the request: a reply with an error status
  Unknown,  // not one of these requests
};

TSimAnswer HandleSetupRequest(TSimSetupState& s, const TKeldaRequest& rq, TKeldaReply& reply);

}  // namespace tz8::sim
