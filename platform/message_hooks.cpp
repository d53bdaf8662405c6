/*
 * Sends message boxes and message pumping through two process-wide hooks, each replaced by its
 * install function. Without a hook, a box is printed to stderr and answered with its default
 * button, and pumping returns false. Access takes no lock, so installing a hook must not overlap
 * with its use on another thread.
 */
#include "message_hooks.h"

#include <array>
#include <cstdio>

namespace qxplatform {
namespace {

// Built on first use, so a hook can be installed even during static initialisation.
MessageBoxHook& messageBoxHook() {
    static MessageBoxHook hook;
    return hook;
}

MessagePumpHook& messagePumpHook() {
    static MessagePumpHook hook;
    return hook;
}

// The buttons of each button set, left to right.
std::array<int, 3> buttonsOf(unsigned flags) {
    // Shorter sets repeat their last button, so index 2 always holds a valid answer: kMbYesNo with
    // kMbDefaultButton3 gives kIdNo.
    switch (flags & kMbButtonsMask) {
    case kMbOkCancel: return {kIdOk, kIdCancel, kIdCancel};
    case kMbAbortRetryIgnore: return {kIdAbort, kIdRetry, kIdIgnore};
    case kMbYesNoCancel: return {kIdYes, kIdNo, kIdCancel};
    case kMbYesNo: return {kIdYes, kIdNo, kIdNo};
    case kMbRetryCancel: return {kIdRetry, kIdCancel, kIdCancel};
    case kMbYes: return {kIdYes, kIdYes, kIdYes};
    default: return {kIdOk, kIdOk, kIdOk};
    }
}

} // namespace

void installMessageBoxHook(MessageBoxHook hook) {
    messageBoxHook() = std::move(hook);
}

void installMessagePumpHook(MessagePumpHook hook) {
    messagePumpHook() = std::move(hook);
}

MessagePumpHook installedMessagePumpHook() {
    return messagePumpHook();
}

int defaultMessageBoxAnswer(unsigned flags) {
    const auto buttons = buttonsOf(flags);
    switch (flags & kMbDefaultButtonMask) {
    case kMbDefaultButton2: return buttons[1];
    case kMbDefaultButton3: return buttons[2];
    default: return buttons[0];
    }
}

int showMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    if (messageBoxHook()) {
        return messageBoxHook()(text, caption, flags);
    }
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return defaultMessageBoxAnswer(flags);
}

bool pumpMessages() {
    if (messagePumpHook()) {
        return messagePumpHook()();
    }
    return false;
}

} // namespace qxplatform
