// The player's own voice through speech-dispatcher (libspeechd): a client
// named "pinorama" that says each phrase in Brazilian Portuguese with the
// voice and rate the player has configured there, and hears of each
// phrase's end and cancel.
#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include "platform/speech_service.h"

namespace pinorama::platform {

// Connects to the service at SPEECHD_ADDRESS or its usual place, starting
// it where it is installed and not yet running.  nullptr when there is no
// service to be had: one line on `diagnostics` says so.  `wake` is called
// from the service's own thread when a phrase has ended or been cancelled.
std::unique_ptr<SpeechService> OpenSpeechDispatcher(std::function<void()> wake,
                                                    std::ostream& diagnostics);

}  // namespace pinorama::platform
