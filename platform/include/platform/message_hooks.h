// Message boxes and message pumping, installed by the host program. The libraries show
// their boxes and let waiting messages through only via these hooks, never a toolkit.
#pragma once

#include "platform/export.h"

#include <functional>
#include <string>

namespace qxplatform {

// Button sets, icons and default buttons, with the Windows values that callers combine.
enum MessageBoxFlags : unsigned {
    kMbOk = 0x0,
    kMbOkCancel = 0x1,
    kMbAbortRetryIgnore = 0x2,
    kMbYesNoCancel = 0x3,
    kMbYesNo = 0x4,
    kMbRetryCancel = 0x5,
    // A single Yes button (no Windows value of its own; warnings that offer only "Yes").
    kMbYes = 0x8,
    kMbButtonsMask = 0xF,
    kMbIconError = 0x10,
    kMbIconQuestion = 0x20,
    kMbIconWarning = 0x30,
    kMbIconInformation = 0x40,
    kMbIconMask = 0xF0,
    kMbDefaultButton2 = 0x100,
    kMbDefaultButton3 = 0x200,
    kMbDefaultButtonMask = 0xF00,
};

// The button that closed a box.
enum MessageBoxAnswer : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
};

using MessageBoxHook =
    std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;
// Dispatches every waiting message of the calling thread; true when the wait that pumps must
// give up: a quit message was taken, or the operator stopped or closed what is waited for.
using MessagePumpHook = std::function<bool()>;

// Installs the hooks; an empty function restores the default.
QXPLATFORM_API void installMessageBoxHook(MessageBoxHook hook);
QXPLATFORM_API void installMessagePumpHook(MessagePumpHook hook);
// The pump hook installed now (empty: none), so that a caller can wrap it for a while.
QXPLATFORM_API MessagePumpHook installedMessagePumpHook();

// Shows a modal box and returns the answer. Without a host the text goes to standard error
// and the answer is the box's default button.
QXPLATFORM_API int showMessageBox(const std::string& text, const std::string& caption,
                                  unsigned flags);
// Lets waiting messages through; without a host it does nothing and returns false.
QXPLATFORM_API bool pumpMessages();

// The answer a box with these flags gives when nobody is there to click it.
QXPLATFORM_API int defaultMessageBoxAnswer(unsigned flags);

} // namespace qxplatform
