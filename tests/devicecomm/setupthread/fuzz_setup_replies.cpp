// Fuzz entry point of the set-up command thread's reply parsing: one command runs over a real pseudo-terminal
// against a responder that answers every request with the next reply of the input. The input: the command (byte),
// its flags (byte: bit 0 bFreeze, bit 1 the edition without QuentrixEdition), the measuring task mask (word), the
// serial number of the model (long), then the replies, each a control byte and 7 bytes: control 0xFF is no answer at
// all (a time-out; at most three per run), an odd control byte gets the correct CRC-8 as 8th byte, an even one the next
// input byte. When the replies run out the command is cancelled. Wake-ups and the restart request get no reply, as on
// the line.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "FuzzSupport.h"
#include "KeldaProtocol.h"
#include "KeldaRegSettings.h"
#include "KeldaT9.h"
#include "ProtocolClock.h"
#include "RS232c.h"
#include "SetupCommThreadKeldaT9.h"
#include "SimPty.h"

using namespace tz8;

namespace {

using TReply = std::optional<std::array<uint8_t, 8>>;  // empty: no answer

// Runs the command in the calling thread.
class TFuzzSetupThread : public TSetupCommThread_KeldaT9 {
 public:
  using TSetupCommThread_KeldaT9::TSetupCommThread_KeldaT9;
  void RunHere(int cmd) {
    FiCmd = cmd;
    Execute();
  }
};

// Answers the requests read from the terminal's master side until stopped.
void Respond(int master, const std::vector<TReply>& replies, const std::array<uint8_t, 7>& restart,
             TFuzzSetupThread& thread, const std::atomic<bool>& stop) {
  size_t next = 0;
  std::vector<uint8_t> pending;
  while (!stop) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 5) <= 0) continue;
    uint8_t buf[256];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) continue;
    pending.insert(pending.end(), buf, buf + n);
    while (pending.size() >= 8) {
      std::array<uint8_t, 8> frame{};
      std::copy_n(pending.begin(), 8, frame.begin());
      pending.erase(pending.begin(), pending.begin() + 8);
      const bool wakeUp = std::all_of(frame.begin(), frame.end(), [](uint8_t b) { return b == 0; });
      if (wakeUp || std::equal(restart.begin(), restart.end(), frame.begin())) continue;
      if (next >= replies.size()) {
        // Cancel, and end the wait for this reply at once: eight zeros count as no answer.
        thread.Terminate();
        const uint8_t zeros[8] = {};
        (void)!::write(master, zeros, sizeof zeros);
        continue;
      }
      const TReply& reply = replies[next++];
      if (reply) (void)!::write(master, reply->data(), reply->size());
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TFuzzInput in(data, size);
  const int cmd = in.Byte() % 24;
  const uint8_t flags = in.Byte();
  const uint16_t taskMask = in.Word();
  const uint32_t sn = in.Long();
  std::vector<TReply> replies;
  int silences = 0;
  while (!in.Empty() && replies.size() < 2000) {
    const uint8_t control = in.Byte();
    if (control == 0xFF && silences < 3) {
      ++silences;
      replies.emplace_back();
      continue;
    }
    std::array<uint8_t, 8> reply{};
    for (int i = 0; i < 7; ++i) reply[i] = in.Byte();
    reply[7] = (control & 1) ? CalcCrc8(reply.data(), 7) : in.Byte();
    replies.emplace_back(reply);
  }

  loggersim::TSimPty pty;
  if (!pty.Open(QString(), nullptr)) return 0;
  TComHandle port = OpenComPort(pty.PortName(), GetBaudRate(0), 1);
  if (port == INVALID_HANDLE_VALUE) return 0;

  // No fixed waits, short time-outs (the same every run; the previous wait scale and model are restored).
  const double previousScale = TProtocolClock::Scale();
  TProtocolClock::SetScale(0);
  TProtocolClock::SetTimeoutScale(0.02);
  TKelda model;
  model.SN = model.FM_SN = sn;
  TKelda* const previousModel = CurrentKelda;
  CurrentKelda = &model;
  const bool previousEdition = QuentrixEdition;
  QuentrixEdition = (flags & 2) == 0;
  {
    TFuzzSetupThread thread(
        nullptr, [](const QString&) {}, port);
    thread.SetFreeOnTerminate(false);
    thread.SetNowFunction([] { return 46000.5; });
    thread.TaskMask = taskMask;
    thread.bFreeze = (flags & 1) != 0;
    const TKeldaRequest restart = MakeGuardedRequest(cRQ_RESTART, cRESTART_GUARD);
    std::array<uint8_t, 7> restartFrame{};
    std::copy_n(BuildRequestFrame(restart.B[0], restart.B[1], restart.B[2], restart.B[3], restart.B[4], restart.B[5],
                                  restart.B[6])
                    .begin(),
                7, restartFrame.begin());
    std::atomic<bool> stop{false};
    std::thread responder(Respond, pty.MasterFd(), std::cref(replies), std::cref(restartFrame), std::ref(thread),
                          std::cref(stop));
    thread.RunHere(cmd);
    stop = true;
    responder.join();
  }
  CurrentKelda = previousModel;
  QuentrixEdition = previousEdition;
  TProtocolClock::SetScale(previousScale);
  CloseComPort(port);
  return 0;
}
